#include "editor/steps/PDEditorStepFactory.h"

#include "editor/saving/PDEditorStepActionSelection.h"
#include "editor/saving/PDEditorStepSaving.h"
#include "editor/saving/PDEditorStepSavingInfo.h"
#include "editor/sharing/PDEditorStepSharing.h"
#include "editor/steps/PDEditorStepPlaceholder.h"
#include "editor/testplay/PDEditorStepTesting.h"
#include "editor/steps/PDEditorStepsManager.h"

PDEditorStepRef PDEditorStepFactory::stepWithTag(int tag)
{
    PDEditorStepRef step;
    switch (tag) {
    case PDEditorStepsManager::kTesting: step = PDEditorStep::step<PDEditorStepTesting>(); break;
    case PDEditorStepsManager::kActionSelection: step = PDEditorStep::step<PDEditorStepActionSelection>(); break;
    case PDEditorStepsManager::kSaving: step = PDEditorStep::step<PDEditorStepSaving>(); break;
    case PDEditorStepsManager::kSavingInfo: step = PDEditorStep::step<PDEditorStepSavingInfo>(); break;
    case PDEditorStepsManager::kSharing: step = PDEditorStep::step<PDEditorStepSharing>(); break;
    case PDEditorStepsManager::kImageSelection:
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
