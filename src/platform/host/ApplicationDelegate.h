// What the game answers to the application's life: launch, focus, background,
// termination, memory pressure, clock changes and URLs handed to it.
#pragma once

#include <string>

namespace platform {

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Start-up; `launchUrl` is empty unless the game was started with one.
    // Answers whether the launch URL was opened.
    virtual bool didFinishLaunching(const std::string& launchUrl) = 0;
    virtual void willResignActive() {}
    virtual void didBecomeActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void willTerminate() {}
    virtual void didReceiveMemoryWarning() {}
    virtual void significantTimeChange() {}
    // A URL handed to the running game; answers whether it was handled.
    virtual bool openURL(const std::string& url) { return false; }
    // The Escape key: presses the screen's back or menu button; answers
    // whether there was one.
    virtual bool pressBackButton() { return false; }
};

} // namespace platform
