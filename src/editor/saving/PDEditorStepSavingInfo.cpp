/*
 * Keeps one name form for the life of the step, attaching itself as delegate on each showing and
 * detaching on each way out. The names reach the later save through the editor, not directly.
 */
#include "editor/saving/PDEditorStepSavingInfo.h"

#include "frame/analytics/LogAPIHelper.h"
#include "frame/ui/DeviceKind.h"

void PDEditorStepSavingInfo::init()
{
    createFormView();
}

void PDEditorStepSavingInfo::createFormView()
{
    m_saveUI = PDEditorSaveLevelHDViewController::controller(DeviceKind::isTablet());
}

float PDEditorStepSavingInfo::showWithDuration(float duration)
{
    setupView();
    return PDEditorStep::showWithDuration(duration);
}

float PDEditorStepSavingInfo::hideWithDuration(float duration)
{
    // Leaving the step some other way (the editor's menu) takes the form away too.
    if (m_saveUI) {
        m_saveUI->setDelegate({});
        m_saveUI->dismiss();
    }
    return PDEditorStep::hideWithDuration(duration);
}

void PDEditorStepSavingInfo::setupView()
{
    if (!m_saveUI) createFormView();
    m_saveUI->setDelegate(std::dynamic_pointer_cast<PDEditorSaveLevelHDViewControllerDelegate>(shared_from_this()));
    m_saveUI->present();
    // The form is reused, so names typed in an earlier showing are cleared here, which also turns
    // Save off until a level name is typed.
    m_saveUI->setLevelInfoName("", "");
}

void PDEditorStepSavingInfo::canceledEnteringLevelNameInController(PDEditorSaveLevelHDViewController& form)
{
    LogAPIHelper::editorClickSaveCancelButton();
    form.setDelegate({});
    form.dismiss();
    backButtonClicked();
}

void PDEditorStepSavingInfo::didFinishEnteringLevelName(const std::string& levelName, const std::string& authorName,
                                                        PDEditorSaveLevelHDViewController& form)
{
    LogAPIHelper::editorClickSaveConfirmButton();
    form.setDelegate({});
    form.dismiss();
    // The names must be stored before the move, because the saving step reads them from the editor
    // as soon as it is shown.
    if (auto editor = delegate()) editor->setLevelName(levelName, authorName);
    nextButtonClicked();
}
