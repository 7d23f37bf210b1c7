/*
 * Builds a new step for each call from the tag it is given. PDEditorStep::step() makes the object
 * with a shared owner and runs its init(); the tag is set after that and the step goes back as a
 * base pointer. Nothing is cached, and the delegate is left for others to set.
 */
#include "editor/steps/PDEditorStepFactory.h"

#include "editor/saving/PDEditorStepActionSelection.h"
#include "editor/saving/PDEditorStepSaving.h"
#include "editor/saving/PDEditorStepSavingInfo.h"
#include "editor/steps/PDEditorStepErasing.h"
#include "editor/steps/PDEditorStepFilterAdjusting.h"
#include "editor/steps/PDEditorStepImageSelection.h"
#include "editor/sharing/PDEditorStepSharing.h"
#include "editor/sharing/PDEditorStepSharingInfo.h"
#include "editor/sharing/PDEditorStepSharingSocial.h"
#include "editor/steps/PDEditorStepThemeSelection.h"
#include "editor/testplay/PDEditorStepTesting.h"
#include "editor/steps/PDEditorStepsManager.h"

PDEditorStepRef PDEditorStepFactory::stepWithTag(int tag)
{
    PDEditorStepRef step;
    switch (tag) {
    case PDEditorStepsManager::kImageSelection: step = PDEditorStep::step<PDEditorStepImageSelection>(); break;
    case PDEditorStepsManager::kFilterAdjusting: step = PDEditorStep::step<PDEditorStepFilterAdjusting>(); break;
    case PDEditorStepsManager::kErasing: step = PDEditorStep::step<PDEditorStepErasing>(); break;
    case PDEditorStepsManager::kThemeSelection: step = PDEditorStep::step<PDEditorStepThemeSelection>(); break;
    case PDEditorStepsManager::kTesting: step = PDEditorStep::step<PDEditorStepTesting>(); break;
    case PDEditorStepsManager::kActionSelection: step = PDEditorStep::step<PDEditorStepActionSelection>(); break;
    case PDEditorStepsManager::kSaving: step = PDEditorStep::step<PDEditorStepSaving>(); break;
    case PDEditorStepsManager::kSavingInfo: step = PDEditorStep::step<PDEditorStepSavingInfo>(); break;
    case PDEditorStepsManager::kSharing: step = PDEditorStep::step<PDEditorStepSharing>(); break;
    case PDEditorStepsManager::kSharingInfo: step = PDEditorStep::step<PDEditorStepSharingInfo>(); break;
    case PDEditorStepsManager::kSharingSocial: step = PDEditorStep::step<PDEditorStepSharingSocial>(); break;
    // Leaves before setTag(), which a null step could not take. A tag added to
    // PDEditorStepsManager ends up here until it gets its own case.
    default: return nullptr;
    }
    // init() has already run, so a step can't read this tag while it builds its children.
    step->setTag(tag);
    return step;
}
