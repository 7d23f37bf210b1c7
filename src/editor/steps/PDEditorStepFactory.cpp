#include "editor/steps/PDEditorStepFactory.h"

#include "editor/sharing/PDEditorStepSharing.h"
#include "editor/steps/PDEditorStepPlaceholder.h"
#include "editor/steps/PDEditorStepsManager.h"

PDEditorStepRef PDEditorStepFactory::stepWithTag(int tag)
{
    PDEditorStepRef step;
    switch (tag) {
    case PDEditorStepsManager::kSharing: step = PDEditorStep::step<PDEditorStepSharing>(); break;
    case PDEditorStepsManager::kImageSelection:
    case PDEditorStepsManager::kTesting:
    case PDEditorStepsManager::kActionSelection:
    case PDEditorStepsManager::kSaving:
    case PDEditorStepsManager::kSavingInfo:
    case PDEditorStepsManager::kSharingInfo:
    case PDEditorStepsManager::kSharingSocial:
    case PDEditorStepsManager::kFilterAdjusting:
    case PDEditorStepsManager::kThemeSelection:
    case PDEditorStepsManager::kErasing: step = PDEditorStep::step<PDEditorStepPlaceholder>(); break;
    default: return nullptr;
    }
    step->setTag(tag);
    return step;
}
