/*
 * Gathers everything a save needs from the editor on the calling thread, runs the file writing on
 * a worker, and brings back one integer that decides what the player sees. Success stores the
 * level number in the editor, shows the done popup and starts a delayed move to the next step.
 * Failure shows an alert whose first button leads to the previous step. The popups are made once
 * in init and found by tag afterwards.
 */
#include "editor/saving/PDEditorStepSaving.h"

#include "editor/level/PDEditorAchievementsHandler.h"
#include "editor/saving/PDLevelDataAsyncObject.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Workers.h"
#include "progress/catalogue/GameData.h"

namespace {

std::string tr(const char* key) { return LocalizationHelper::localizeString(key); }

} // namespace

void PDEditorStepSaving::init()
{
    addProcessingAndDonePopups(kProcessingPopupTag, kDonePopupTag);
}

float PDEditorStepSaving::showWithDuration(float duration)
{
    const float d = PDEditorStep::showWithDuration(duration);
    // Without an editor nothing is saved, and the step appears with no popup and no worker.
    auto editor = delegate();
    if (!editor) return d;
    auto job = std::make_shared<PDLevelDataAsyncObject>(editor->getLevelNameForSharing(), editor->getAuthorNameForSharing());
    // The canvas is read back here, on the thread that owns the picture;
    // encoding and writing, the slow part, go to the worker.
    EditorImageRef canvas = editor->getCurrentLevelImageFromCanvas();
    EditorImageRef original = editor->getOriginalLevelImage();
    const std::int64_t theme = editor->getThemeID();
    const auto folder = PDLevelFile::savedLevelsFolder();
    const platform::Date now = platform::Date::now();
    // Numbers this showing so its result can be recognised. If the step is shown a second time
    // while save 1 still runs, m_showing becomes 2, and the result carrying 1 is ignored, leaving
    // m_saving set for save 2.
    const unsigned showing = ++m_showing;
    m_saving = true;
    showProcessingPopup(tr("editor_label_saving"));
    auto self = std::static_pointer_cast<PDEditorStepSaving>(shared_from_this());
    platform::Workers::detach(
        self,
        [job, canvas, original, theme, folder, now]() -> int {
            // The canvas picture is required, so a missing or empty one counts as a failed save
            // before any file is written. The original picture may be absent, and the request then
            // goes without it.
            if (!canvas || canvas->empty()) return PDLevelFile::kSaveFailed;
            PDLevelFile::SaveRequest request;
            request.levelName = job->levelName();
            request.authorName = job->authorName();
            if (original) request.originalImage = *original;
            request.canvasImage = *canvas;
            request.theme = theme;
            request.date = now;
            return PDLevelFile::saveLevel(folder, request);
        },
        [showing](PDEditorStepSaving& step, int result) {
            if (step.m_showing == showing) step.handleResult(result);
        });
    return d;
}

// The integer is either one of two failure codes or the number of the saved level. A further code
// would have to be tested before the last branch, or it would be stored as a level number.
void PDEditorStepSaving::handleResult(int result)
{
    m_saving = false;
    if (result == PDLevelFile::kFolderFull) showSavingErrorForMaxLevels();
    else if (result == PDLevelFile::kSaveFailed) showSavingError();
    else levelSavedWithID(result);
}

float PDEditorStepSaving::hideWithDuration(float duration)
{
    // Cancels the delayed move started by levelSavedWithID. Left running, it could post a next
    // step up to three seconds later, after the player had already gone elsewhere.
    stopActionByTag(kNextStepActionTag);
    return PDEditorStep::hideWithDuration(duration);
}

// The editor gets the file number and the saved mark before the popups change, so its state is up
// to date well before the next step is posted.
void PDEditorStepSaving::levelSavedWithID(int levelNumber)
{
    LogAPIHelper::editorLevelSaved();
    PDEditorAchievementsHandler::sharedAchievementsHandler().levelSaved();
    if (auto editor = delegate()) {
        editor->setCurrentLevelDataFileID(levelNumber);
        editor->markLevelAsSaved();
    }
    hideProcessingPopup();
    showDonePopup(tr("editor_label_done"));
    // The step owns the running action, so the action refers back to it weakly.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    auto next = engine::Sequence::create({engine::DelayTime::create(kNextStepDelay), engine::CallFunc::create([weak] {
                                              if (auto self = std::static_pointer_cast<PDEditorStepSaving>(weak.lock()))
                                                  self->nextButtonClicked();
                                          })});
    next->setTag(kNextStepActionTag);
    runAction(next);
    progress::GameData::updateSpecialLevelPacksState();
}

void PDEditorStepSaving::showSavingError()
{
    // The alert says what happened; a spinner left under it would say the
    // save still runs.
    hideProcessingPopup();
    // AlertViewDelegate is a second base unrelated to the node type that shared_from_this returns,
    // hence the dynamic cast.
    PDHelper::showAlertMessageWithTitle(tr("editor_save_error_title"), tr("editor_save_error_text"),
                                        tr("editor_save_error_button_ok"),
                                        std::dynamic_pointer_cast<platform::AlertViewDelegate>(shared_from_this()));
}

void PDEditorStepSaving::showSavingErrorForMaxLevels()
{
    hideProcessingPopup();
    PDHelper::showAlertMessageWithTitle(
        tr("editor_save_maxlevels_error_title"),
        LocalizationHelper::localizeFormat("editor_save_maxlevels_error_text",
                                           {static_cast<long long>(PDLevelFile::kMaxSavedLevels)}),
        tr("editor_save_maxlevels_error_button_ok"),
        std::dynamic_pointer_cast<platform::AlertViewDelegate>(shared_from_this()));
}

// Both error alerts end here. The delegate is detached first, so the alert has no further link to
// this step once it moves back. Any index other than 0 leaves the player on the step.
void PDEditorStepSaving::didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex)
{
    alert.setDelegate({});
    if (buttonIndex == 0) backButtonClicked();
}

// The popup helpers look their popup up by tag and do nothing when it is absent.
void PDEditorStepSaving::showProcessingPopup(const std::string& text)
{
    if (auto p = getChildByTag<PDEditorProcessingPopup>(kProcessingPopupTag)) {
        p->setLabelTextTo(text);
        p->show();
    }
}

void PDEditorStepSaving::hideProcessingPopup()
{
    if (auto p = getChildByTag<PDEditorProcessingPopup>(kProcessingPopupTag)) p->hide();
}

void PDEditorStepSaving::showDonePopup(const std::string& text)
{
    if (auto p = getChildByTag<PDEditorDonePopup>(kDonePopupTag)) {
        p->setLabelTextTo(text);
        p->show();
    }
}

void PDEditorStepSaving::hideDonePopup()
{
    if (auto p = getChildByTag<PDEditorDonePopup>(kDonePopupTag)) p->hide();
}

// Only the folder is checked: the returned path can name a file that does not exist.
std::optional<std::string> PDEditorStepSaving::getFullPathToLevelFileWithID(int levelNumber)
{
    const auto folder = PDLevelFile::savedLevelsFolder();
    if (!platform::Files::isDirectory(folder)) return std::nullopt;
    return (folder / PDLevelFile::fileNameForLevel(levelNumber)).string();
}
