/*
 * Reuses the saving form to confirm the names before a level is shared. setupView fills it from
 * the saved file, and confirming passes the names to the editor and goes on through
 * nextButtonClicked, which records whether a save must come first. Cancelling returns to the
 * previous step and leaves the names alone.
 */
#include "editor/sharing/PDEditorStepSharingInfo.h"

#include "editor/level/PDEditorLevelData.h"
#include "editor/saving/PDEditorStepSaving.h"
#include "frame/analytics/LogAPIHelper.h"

#include <nlohmann/json.hpp>

void PDEditorStepSharingInfo::setupView()
{
    PDEditorStepSavingInfo::setupView();
    const auto& form = saveUI();
    form->switchToSharingUI();
    auto editor = delegate();
    const auto path = PDEditorStepSaving::getFullPathToLevelFileWithID(editor ? editor->getLevelFilenameID() : 0);
    const auto record = path ? PDEditorLevelData::getSavedLevelShortInfo(*path) : nullptr;
    if (record)
        form->setLevelInfoName(record->levelName, record->authorName);
    else
        form->setLevelInfoName("", "");
}

void PDEditorStepSharingInfo::didFinishEnteringLevelName(const std::string& levelName, const std::string& authorName,
                                                         PDEditorSaveLevelHDViewController& form)
{
    auto editor = delegate();
    // Compared before setLevelName below overwrites the old names, and marked before
    // nextButtonClicked asks levelIsSaved, so a changed name leads to a save.
    if (editor && (levelName != editor->getLevelNameForSharing() || authorName != editor->getAuthorNameForSharing()))
        editor->markAsEdited();
    LogAPIHelper::editorClickShareConfirmButton();
    // The delegate is detached first, so dismissing the form cannot report back to this step.
    form.setDelegate({});
    form.dismiss();
    if (editor) editor->setLevelName(levelName, authorName);
    nextButtonClicked();
}

void PDEditorStepSharingInfo::canceledEnteringLevelNameInController(PDEditorSaveLevelHDViewController& form)
{
    LogAPIHelper::editorClickShareCancelButton();
    form.setDelegate({});
    form.dismiss();
    postShowPreviousStep();
}

void PDEditorStepSharingInfo::nextButtonClicked()
{
    auto editor = delegate();
    // Without an editor the flag is set, as for an unsaved level.
    m_useSaveBeforeSharing = !editor || !editor->levelIsSaved();
    postShowNextStep();
}

void PDEditorStepSharingInfo::dumpState(nlohmann::json& state) const
{
    state["saveBeforeSharing"] = m_useSaveBeforeSharing;
    const auto& form = saveUI();
    state["formPresented"] = form && form->isPresented();
}
