// The application host: a window with a GL view (or an offscreen one when
// headless), the frame loop, input turned into touches, window events turned
// into the application's life, and the test-script driver.
#pragma once

#include "engine/base/Math.h"
#include "platform/host/ApplicationDelegate.h"
#include "platform/ui/ModalInput.h"
#include "platform/host/ScriptTarget.h"

#include <memory>
#include <string>

namespace engine {
class NullRenderer;
class Renderer;
}

namespace platform {

struct HostConfig {
    engine::Size points{1024, 768};  // the device profile's screen
    float contentScale = 1;
    bool headless = false;
    bool fullscreen = false;
    int frames = -1;                 // -1: until quit (headless: one frame)
    std::string scriptPath;          // "-": standard input
    std::string screenshotPath;      // written after the last frame
    std::string dumpScenePath;       // written after the last frame
    std::string launchUrl;
    std::string title = "Plandrel 3D";
};

class MouseFingers;

class Application final : public ScriptTarget {
public:
    explicit Application(HostConfig config);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running host, if any.
    static Application* current();

    // Opens the view, launches the delegate and runs until quit. Returns the
    // process exit code (0, or 2 for a failed script, 1 when no view opened).
    int run(ApplicationDelegate& delegate);

    const HostConfig& config() const { return m_config; }
    bool isHeadless() const { return m_config.headless; }
    engine::Renderer* renderer();
    // Where alerts and forms take their input; cleared with nullptr.
    void setModalInput(ModalInput* modal) { m_modal = modal; }
    // Ends the loop after the current frame, terminating as the platform would.
    void requestQuit() { m_quitRequested = true; }

    // ScriptTarget
    void advanceFrames(int count) override;
    void touchDown(int id, float x, float y) override;
    void touchMove(int id, float x, float y) override;
    void touchUp(int id, float x, float y) override;
    void touchCancel(int id) override;
    bool pressAlertButton(int index) override;
    bool typeText(const std::string& text) override;
    bool pressKey(const std::string& name) override;
    void lifecycleEvent(const std::string& name) override;
    void openURL(const std::string& url) override;
    void dropFile(const std::string& path) override;
    bool screenshot(const std::string& path) override;
    bool dump(const std::string& path, std::ostream& out) override;
    void quit() override { requestQuit(); }

    // The surface drawn on: a window or an offscreen framebuffer.
    class View;

private:
    bool openView();
    void frame();
    void pumpEvents();
    void terminate();
    int runHeadless();
    int runWindowed();
    int finish(int code);
    engine::NullRenderer& nullRenderer();

    HostConfig m_config;
    std::unique_ptr<View> m_view;
    std::unique_ptr<engine::NullRenderer> m_nullRenderer;
    std::unique_ptr<MouseFingers> m_mouse;
    ApplicationDelegate* m_delegate = nullptr;
    ModalInput* m_modal = nullptr;
    bool m_quitRequested = false;
    bool m_terminated = false;
    bool m_background = false;
};

} // namespace platform
