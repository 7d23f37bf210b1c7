// The desktop's image picker. The library is an in-game browser of the
// picture folder ("picker.folder", default the Pictures folder) with
// thumbnails read on workers; the camera exists only when
// "picker.cameraImage" names a picture, which stands for the shot. A picture
// dropped on the window while a screen accepts drops counts as a library
// pick. Answers arrive on the main thread, never after dismiss().
#pragma once

#include "engine/base/Math.h"
#include "platform/host/Workers.h"
#include "platform/picker/PickResult.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class PickerBrowser;

class ImagePicker final {
public:
    using Done = std::function<void(PickResult)>;

    enum class Presentation {
        Modal,    // the whole screen (phones)
        Popover,  // a panel over the scene; a touch outside dismisses it (tablets)
    };
    // Texts the game gives, in its language.
    struct Texts {
        std::string title;
        std::string cancel;
        std::string empty;   // shown over an empty folder, above the folder's path
        std::string folder;  // the folder the library shows
        std::string previous = "<";
        std::string next = ">";
        // The page line, from 1-based page and page count ("1 / 3" without it).
        std::function<std::string(int page, int pages)> pageOf;
    };
    struct Request {
        PickSource source = PickSource::Library;
        Presentation presentation = Presentation::Modal;
        Texts texts;
        Done done;
    };

    static constexpr int kThumbnailWorkers = 3;
    static constexpr int kZOrder = 90;  // under alerts

    static ImagePicker& shared();
    ImagePicker();
    ~ImagePicker();
    ImagePicker(const ImagePicker&) = delete;
    ImagePicker& operator=(const ImagePicker&) = delete;

    bool isSourceAvailable(PickSource source) const;
    // Shows the browser; false (and no answer) when the source is missing.
    bool present(Request request);
    bool isPresented() const;
    // Closes what is shown without an answer.
    void dismiss();

    // While set, a dropped file is read and answered to `handler` as a
    // library pick (an open browser closes: the drop is the choice).
    void setDropHandler(Done handler);
    bool acceptsDrops() const { return static_cast<bool>(m_dropHandler); }
    void fileDropped(const std::filesystem::path& path);

    // The entries the library shows: the folder's files, not hidden ones,
    // sorted by name.
    static std::vector<std::filesystem::path> libraryFiles(const std::filesystem::path& folder);

    // The browser asks for these; both answer on the main thread.
    Workers& thumbnailWorkers() { return m_thumbnails; }
    void pickFile(const std::filesystem::path& path, PickSource source);
    void finish(PickResult result);

    // Tests: wait until every read started so far has answered.
    void waitIdle();

private:
    struct Session;
    void readForSession(const std::filesystem::path& path, PickSource source, std::shared_ptr<Session> session);
    void closeBrowser();

    Workers m_thumbnails{kThumbnailWorkers};
    Workers m_reads{1};
    std::shared_ptr<Session> m_session;      // the browser's request, while shown
    std::shared_ptr<Session> m_pendingRelay; // the picked file being read
    std::shared_ptr<PickerBrowser> m_browser;
    Done m_dropHandler;
    std::shared_ptr<Session> m_dropSession;  // changes with every handler
};

} // namespace platform
