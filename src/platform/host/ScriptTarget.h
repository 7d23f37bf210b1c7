// What a test script drives: the running application, or a fake in tests.
#pragma once

#include <ostream>
#include <string>

namespace platform {

class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;

    virtual void advanceFrames(int count) = 0;
    // Window points, origin top-left.
    virtual void touchDown(int id, float x, float y) = 0;
    virtual void touchMove(int id, float x, float y) = 0;
    virtual void touchUp(int id, float x, float y) = 0;
    virtual void touchCancel(int id) = 0;
    virtual bool pressAlertButton(int index) = 0;
    virtual bool typeText(const std::string& text) = 0;
    virtual bool pressKey(const std::string& name) = 0;
    virtual void lifecycleEvent(const std::string& name) = 0;
    virtual void openURL(const std::string& url) = 0;
    // A file dropped on the window.
    virtual void dropFile(const std::string& path) { (void)path; }
    virtual bool screenshot(const std::string& path) = 0;
    // Writes the scene dump to `path`, or as one line to `out` when empty.
    virtual bool dump(const std::string& path, std::ostream& out) = 0;
    virtual void quit() = 0;
};

} // namespace platform
