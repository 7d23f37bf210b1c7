/*
 * Runs one pick at a time: present() opens a browser over a list of files, the browser calls
 * pickFile() or finish(), and the answer goes to the request's callback. Files are read on a
 * worker whose answer is tied weakly to a Session, so letting go of the session silences the
 * answer. Dropped files take the same read path, with a session that belongs to the drop handler
 * and outlives dismiss().
 */
#include "platform/picker/ImagePicker.h"

#include "platform/data/Settings.h"
#include "platform/host/Log.h"
#include "platform/picker/PickerBrowser.h"
#include "platform/picker/PictureFolders.h"
#include "platform/picker/PictureReader.h"
#include "platform/ui/OverlayRoot.h"

#include <algorithm>
#include <system_error>

namespace platform {

struct ImagePicker::Session {
    Done done;
};

ImagePicker& ImagePicker::shared()
{
    // The main queue outlives the picker's workers, which post into it.
    MainQueue::shared();
    static ImagePicker picker;
    return picker;
}

ImagePicker::ImagePicker() = default;

ImagePicker::~ImagePicker()
{
    m_thumbnails.cancelPending();
    m_reads.cancelPending();
}

bool ImagePicker::isSourceAvailable(PickSource source) const
{
    if (source == PickSource::Library) return true;
    const auto shot = PictureFolders::cameraImage(Settings::shared());
    return !shot.empty() && PictureReader::looksLikePicture(shot);
}

std::vector<std::filesystem::path> ImagePicker::libraryFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With error codes a missing or unreadable folder does not throw: the list is empty, or holds
    // what was found before the error.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        files.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the pages the same from one opening to the
    // next.
    std::sort(files.begin(), files.end());
    return files;
}

bool ImagePicker::present(Request request)
{
    if (!isSourceAvailable(request.source)) return false;
    // A browser still open is replaced, and its request gets no answer once m_session is
    // overwritten below.
    closeBrowser();
    m_session = std::make_shared<Session>(Session{std::move(request.done)});
    std::vector<std::filesystem::path> files;
    if (request.source == PickSource::Camera)
        files.push_back(PictureFolders::cameraImage(Settings::shared()));
    else
        files = libraryFiles(PictureFolders::pickerFolder(Settings::shared()));
    m_browser = PickerBrowser::create(*this, std::move(files), request.source,
                                      request.presentation == Presentation::Popover, request.texts);
    OverlayRoot::get()->addChild(m_browser, kZOrder);
    return true;
}

bool ImagePicker::isPresented() const { return m_browser != nullptr; }

void ImagePicker::closeBrowser()
{
    // Thumbnails serve only the open browser, so the queued ones go with it. Picture reads are
    // left alone here.
    m_thumbnails.cancelPending();
    if (m_browser) m_browser->removeFromParentAndCleanup(true);
    m_browser.reset();
}

void ImagePicker::dismiss()
{
    m_session.reset();
    m_pendingRelay.reset();
    closeBrowser();
}

void ImagePicker::finish(PickResult result)
{
    // Both members are emptied before the callback runs, so the callback may call present() again
    // and its new session is kept.
    auto session = std::move(m_session);
    auto relay = std::move(m_pendingRelay);  // may be the caller: kept until we return
    closeBrowser();
    if (session && session->done) session->done(std::move(result));
}

void ImagePicker::readForSession(const std::filesystem::path& path, PickSource source, std::shared_ptr<Session> session)
{
    // The worker gets only a weak pointer, so somebody must hold the session until the answer:
    // m_pendingRelay for a pick, m_dropSession for a drop.
    m_reads.submit(
        std::weak_ptr<Session>(session),
        [path] { return PictureReader::read(path); },
        [path, source](Session& live, Result<engine::Image> picture) {
            PickResult result;
            result.source = source;
            result.path = path;
            if (picture) {
                result.kind = PickResult::Kind::Image;
                result.image = std::make_shared<const engine::Image>(std::move(picture).value());
            } else {
                // A failed read is an answer too, so the screen can tell the player.
                PDLog("not a picture: %s", picture.error().c_str());
                result.kind = PickResult::Kind::NotImage;
            }
            if (live.done) live.done(std::move(result));
        });
}

void ImagePicker::pickFile(const std::filesystem::path& path, PickSource source)
{
    if (!m_session) return;
    auto session = m_session;
    // The browser closes once the picture is read, as the answer goes out.
    auto picker = this;
    // The read answers to this relay, not to the request itself. The relay compares the session it
    // captured with the current one, so a pick from a browser since replaced cannot answer the new
    // request.
    auto relay = std::make_shared<Session>(Session{[picker, session](PickResult result) {
        if (picker->m_session != session) return;  // dismissed meanwhile
        picker->finish(std::move(result));
    }});
    // This member keeps the relay alive while the file is read; clearing it drops the answer.
    m_pendingRelay = relay;
    readForSession(path, source, relay);
}

void ImagePicker::setDropHandler(Done handler)
{
    m_dropHandler = std::move(handler);
    // Each handler gets a fresh session, so a drop still being read for the previous handler is
    // not answered to the new one.
    m_dropSession = m_dropHandler ? std::make_shared<Session>(Session{m_dropHandler}) : nullptr;
}

void ImagePicker::fileDropped(const std::filesystem::path& path)
{
    if (!m_dropSession) {
        PDLog("dropped file ignored: nothing takes pictures now");
        return;
    }
    // The drop is the choice: a browser still open goes without an answer.
    dismiss();
    readForSession(path, PickSource::Library, m_dropSession);
}

void ImagePicker::waitIdle()
{
    m_thumbnails.waitIdle();
    m_reads.waitIdle();
}

} // namespace platform
