#include "editor/steps/PDEditorStepFactory.h"

#include "editor/steps/PDEditorStepErasing.h"
#include "editor/steps/PDEditorStepFilterAdjusting.h"
#include "editor/steps/PDEditorStepImageSelection.h"
#include "editor/steps/PDEditorStepPlaceholder.h"
#include "editor/steps/PDEditorStepThemeSelection.h"
#include "editor/steps/PDEditorStepsManager.h"

namespace {
constexpr const char* kEditLabelKey = "editor_action_edit_button_title";
constexpr int kEditButtonTag = 3;
} // namespace

PDEditorStepRef PDEditorStepFactory::stepWithTag(int tag)
{
    PDEditorStepRef step;
    switch (tag) {
    case PDEditorStepsManager::kImageSelection: step = PDEditorStep::step<PDEditorStepImageSelection>(); break;
    case PDEditorStepsManager::kFilterAdjusting: step = PDEditorStep::step<PDEditorStepFilterAdjusting>(); break;
    case PDEditorStepsManager::kErasing: step = PDEditorStep::step<PDEditorStepErasing>(); break;
    case PDEditorStepsManager::kThemeSelection: step = PDEditorStep::step<PDEditorStepThemeSelection>(); break;
    case PDEditorStepsManager::kTesting:
    case PDEditorStepsManager::kActionSelection:
    case PDEditorStepsManager::kSaving:
    case PDEditorStepsManager::kSavingInfo:
    case PDEditorStepsManager::kSharingInfo:
    case PDEditorStepsManager::kSharing:
    case PDEditorStepsManager::kSharingSocial: step = PDEditorStep::step<PDEditorStepPlaceholder>(); break;
    default: return nullptr;
    }
    // The actions' edit button, so the editing steps can be reached.
    if (tag == PDEditorStepsManager::kActionSelection)
        if (auto placeholder = std::dynamic_pointer_cast<PDEditorStepPlaceholder>(step))
            placeholder->addSpecificStepButton(PDEditorStepsManager::kFilterAdjusting, kEditLabelKey, kEditButtonTag);
    step->setTag(tag);
    return step;
}
