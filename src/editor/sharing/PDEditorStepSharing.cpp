/*
 * Carries a saved level from its file to a short link held by the editor. Each showing starts a
 * worker that reads and re-encodes the file, then posts the bytes back to the main queue, where
 * the canvas stands in if the file gave nothing. The uploader's callbacks then move the progress
 * popup and end in either linkReceived or showUploadError. Worker and callbacks hold the step
 * weakly, and a token replaced by cancelRequests tells the worker's result whether its showing is
 * still the current one.
 */
#include "editor/sharing/PDEditorStepSharing.h"

#include "editor/level/PDLevelFile.h"
#include "editor/saving/PDEditorStepSaving.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/data/UserDefaults.h"
#include "platform/host/Log.h"
#include "platform/host/MainQueue.h"

#include <thread>

namespace {

std::string asString(const PDLevelFile::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace

PDEditorStepSharing::~PDEditorStepSharing() { cancelRequests(); }

void PDEditorStepSharing::init()
{
    auto loading = PDEditorLoadingPopup::downloadPopup();
    loading->placeInWindowCentre();
    loading->hideInstantly();
    addChild(loading, 0, kLoadingPopupTag);
    auto done = PDEditorDonePopup::donePopup();
    done->placeInWindowCentre();
    done->hideInstantly();
    addChild(done, 0, kDonePopupTag);
    // Both popups were hidden above and are shown by this class when their moment comes, so the
    // base step is told to leave these tags out of its own handling.
    setIgnoredObjects({kLoadingPopupTag, kDonePopupTag});
}

std::string PDEditorStepSharing::getEditorsUUID()
{
    auto& defaults = platform::UserDefaults::standard();
    auto id = defaults.getString(kEditorUUIDKey);
    // An empty string counts as no id yet. The new id is stored and synchronised before it is
    // returned, so later uploads find the same one.
    if (!id.empty()) return id;
    id = PDHelper::generateUUID();
    defaults.set(kEditorUUIDKey, platform::PlistValue(id));
    defaults.synchronize();
    return id;
}

std::optional<std::string> PDEditorStepSharing::repackLevel(const std::string& path, const std::string& levelName,
                                                            const std::string& authorName)
{
    // The thumbnail is in the first mask but not in the second, which is why it is tested for and
    // rebuilt below while filteredPng is dereferenced directly.
    auto read = PDLevelFile::read(path, PDLevelFile::kFiltered | PDLevelFile::kThumbnail | PDLevelFile::kLevelData,
                                  PDLevelFile::kFiltered | PDLevelFile::kLevelData);
    if (!read) return std::nullopt;
    PDLevelFile::Contents contents = std::move(read.value());
    // Cleared before encoding so that the photo cannot end up in the uploaded bytes.
    contents.originalPng.reset();
    if (!contents.thumbnailPng) {
        // A picture that does not decode leaves the thumbnail absent, and the level is still
        // encoded without it.
        if (auto line = PDLevelFile::decodePicture(*contents.filteredPng))
            contents.thumbnailPng =
                PDLevelFile::encodePicture(PDImageFilters::scale(PDLevelFile::kThumbnailScale, line.value(), false));
    }
    contents.levelName = levelName;
    contents.authorName = authorName;
    auto bytes = PDLevelFile::encode(contents);
    if (!bytes) return std::nullopt;
    return asString(bytes.value());
}

std::string PDEditorStepSharing::currentLevelPath() const
{
    auto editor = delegate();
    const int id = editor ? editor->getLevelFilenameID() : 0;
    // When the lookup finds no file, the path is composed from the id in the saved levels folder.
    // Reading it then fails in repackLevel, which leads to the canvas being used.
    return PDEditorStepSaving::getFullPathToLevelFileWithID(id).value_or(
        (PDLevelFile::savedLevelsFolder() / PDLevelFile::fileNameForLevel(id)).string());
}

// No saved file to read: the canvas as it is now, like a fresh save would.
std::string PDEditorStepSharing::canvasRepack()
{
    auto editor = delegate();
    if (!editor) return {};
    auto canvas = editor->getCurrentLevelImageFromCanvas();
    if (!canvas || canvas->empty()) return {};
    PDLevelFile::Contents contents;
    contents.filteredPng = PDLevelFile::encodePicture(*canvas);
    contents.thumbnailPng = PDLevelFile::encodePicture(PDImageFilters::scale(PDLevelFile::kThumbnailScale, *canvas, false));
    contents.levelName = editor->getLevelNameForSharing();
    contents.authorName = editor->getAuthorNameForSharing();
    contents.date = platform::Date::now();
    contents.theme = editor->getThemeID();
    auto bytes = PDLevelFile::encode(contents);
    return bytes ? asString(bytes.value()) : std::string();
}

float PDEditorStepSharing::showWithDuration(float duration)
{
    float d = PDEditorStep::showWithDuration(duration);
    // Must run before m_showing is copied below: it ends the previous upload and makes a new
    // token, and a copy taken earlier would already have expired.
    cancelRequests();
    if (auto popup = getLoadingPopup()) {
        popup->setLabelTextTo(LocalizationHelper::localizeString("editor_label_uploading"));
        popup->setProgress(0);
        popup->show();
    }
    auto editor = delegate();
    if (!editor) return d;
    const std::string path = currentLevelPath();
    const std::string name = editor->getLevelNameForSharing();
    const std::string author = editor->getAuthorNameForSharing();
    std::weak_ptr<PDEditorStepSharing> weak = std::static_pointer_cast<PDEditorStepSharing>(self());
    // Only a weak reference goes to the worker. The step holds the one lasting strong reference,
    // so replacing m_showing is enough to expire it.
    std::weak_ptr<int> showing = m_showing;
    // The file is read and re-encoded off the main thread; only the upload
    // itself starts there.
    std::thread([weak, showing, path, name, author] {
        auto data = repackLevel(path, name, author);
        platform::MainQueue::shared().post([weak, showing, data = std::move(data)]() mutable {
            auto step = weak.lock();
            // Drops the result when the step is gone or when a cancel or newer showing has
            // replaced the token while the file was being read.
            if (!step || showing.expired()) return;
            // canvasRepack asks the editor for its picture and names, so it is called here on the
            // main queue and not in the worker. An empty result is reported by the upload method.
            step->uploadLevelDataToServer(data ? std::move(*data) : step->canvasRepack());
        });
    }).detach();
    return d;
}

void PDEditorStepSharing::uploadLevelDataToServer(std::string data)
{
    if (data.empty()) {
        showUploadError("nothing to upload");
        return;
    }
    auto config = PDLevelUploader::configFromSettings(platform::Settings::shared());
    if (!config) {
        showUploadError("the storage and short-link settings are not complete");
        return;
    }
    const auto fileName = std::filesystem::path(currentLevelPath()).filename().string();
    // A fresh UUID goes into the key beside the editor id and the file name, so that sharing the
    // same level again asks for a different key.
    m_filenameOnServer = PDLevelUploader::objectKey(getEditorsUUID(), fileName, PDHelper::generateUUID());
    std::weak_ptr<PDEditorStepSharing> weak = std::static_pointer_cast<PDEditorStepSharing>(self());
    PDLevelUploader::Callbacks callbacks;
    // The step owns the uploader, which is given these callbacks. Capturing a shared pointer would
    // close an ownership cycle, so each callback locks a weak one.
    callbacks.onProgress = [weak](float f) {
        if (auto s = weak.lock()) s->setProgress(f);
    };
    callbacks.onShortLink = [weak](const std::string& link) {
        if (auto s = weak.lock()) s->linkReceived(link);
    };
    callbacks.onFailed = [weak](const std::string& reason) {
        if (auto s = weak.lock()) s->showUploadError(reason);
    };
    // Stored in the member before start, so that requestInProgress and cancelRequests can reach it
    // from the first moment of the upload.
    m_uploader = std::make_unique<PDLevelUploader>(std::move(*config), platform::HttpClient::shared(), callbacks);
    m_uploader->start(std::move(data), m_filenameOnServer);
}

void PDEditorStepSharing::setProgress(float fraction)
{
    if (auto popup = getLoadingPopup()) popup->setProgress(fraction);
}

void PDEditorStepSharing::linkReceived(const std::string& link)
{
    m_filenameOnServer.clear();
    if (auto popup = getLoadingPopup()) popup->hide();
    float shown = 0;
    if (auto done = getDonePopup()) {
        done->setLabelTextTo(LocalizationHelper::localizeString("editor_label_done"));
        shown = done->show();
    }
    // The link is handed over before the move to the next step is scheduled, because the social
    // step reads it back from the editor.
    if (auto editor = delegate()) editor->setLevelSharingLinkTo(link);
    PDLog("Level uploaded");
    std::weak_ptr<PDEditorStepSharing> weak = std::static_pointer_cast<PDEditorStepSharing>(self());
    // The wait scales with the popup's own show time: if show returns 0.5, the next step follows
    // after 0.5 * 5.1 = 2.55 seconds. Without a popup the wait is zero.
    runAction(engine::Sequence::create({engine::DelayTime::create(shown * kNextStepShare),
                                        engine::CallFunc::create([weak] {
                                            if (auto s = weak.lock()) s->gotoNextStep();
                                        })}));
}

void PDEditorStepSharing::showUploadError(const std::string& reason)
{
    PDLog("Upload failed: %s", reason.c_str());
    m_filenameOnServer.clear();
    if (auto popup = getLoadingPopup()) popup->hide();
    // The step makes itself the alert's delegate, as a weak pointer. Going back happens in
    // didDismissWithButtonIndex, so the step stays in place until the alert is dismissed.
    std::weak_ptr<platform::AlertViewDelegate> me =
        std::dynamic_pointer_cast<platform::AlertViewDelegate>(std::static_pointer_cast<PDEditorStepSharing>(self()));
    PDHelper::showAlertMessageWithTitle(LocalizationHelper::localizeString("editor_upload_error_title"),
                                        LocalizationHelper::localizeString("editor_upload_error_text"),
                                        LocalizationHelper::localizeString("editor_upload_error_button_ok"), me);
}

void PDEditorStepSharing::didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex)
{
    if (buttonIndex == alert.cancelButtonIndex()) gotoPreviousStep();
}

void PDEditorStepSharing::cancelRequests()
{
    // Replacing the token comes with every cancel, even when no uploader exists yet, since a
    // worker may still be repacking the file.
    m_showing = std::make_shared<int>(0);
    if (m_uploader) m_uploader->cancel();
    m_uploader.reset();
}

void PDEditorStepSharing::onExit()
{
    // The player left the editor: nothing more is sent or reported.
    cancelRequests();
    PDEditorStep::onExit();
}
