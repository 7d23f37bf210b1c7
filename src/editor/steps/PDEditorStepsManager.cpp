/*
 * Moves the editor between steps in two phases: showStepNumber hides the current step, then calls
 * itself after the time hide() returned to show the requested one. In between, m_currentStep is
 * kNoStep and m_changing is true, which makes next and back refuse. Requests arrive as
 * notifications or direct calls; showNextStep and showPreviousStep apply the exceptions to the
 * stored order and end in showStepNumber. The loading step lives outside the list under its own
 * negative index, so tag lookup never finds it.
 */
#include "editor/steps/PDEditorStepsManager.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

#include <nlohmann/json.hpp>

#include <algorithm>

PDEditorStepsManagerRef PDEditorStepsManager::stepsManagerWithSteps(std::vector<PDEditorStepRef> steps)
{
    auto manager = std::make_shared<PDEditorStepsManager>();
    manager->initWithSteps(std::move(steps));
    return manager;
}

PDEditorStepsManager::~PDEditorStepsManager() { platform::NotificationCenter::shared().removeObserver(this); }

void PDEditorStepsManager::initWithSteps(std::vector<PDEditorStepRef> steps)
{
    // Registering here as well as in onEnter lets the manager answer notifications before it is in
    // a scene.
    observe();
    m_currentStep = kNoStep;
    m_steps = std::move(steps);
    for (const auto& step : m_steps) {
        step->hideInstantly();
        addChild(step);
    }
    m_loadingStep = PDEditorStep::step<PDEditorStepLoading>();
    m_loadingStep->hideInstantly();
    addChild(m_loadingStep);
}

void PDEditorStepsManager::observe()
{
    // Both initWithSteps and onEnter call this; without the flag one notification would be handled
    // twice. onExit clears the flag, so entering again registers again.
    if (m_observing) return;
    m_observing = true;
    auto& centre = platform::NotificationCenter::shared();
    // These handlers capture a bare this, so onExit and the destructor must remove the observer
    // before the manager goes away.
    centre.addObserver(this, PDEditorStep::kShowNextStep, [this](const platform::Notification&) { showNextStep(); });
    centre.addObserver(this, PDEditorStep::kShowPreviousStep,
                       [this](const platform::Notification&) { showPreviousStep(); });
    centre.addObserver(this, PDEditorStep::kShowSpecificStep,
                       [this](const platform::Notification& n) { showSpecificStepByNotification(n); });
}

PDEditorStepRef PDEditorStepsManager::stepAt(int index) const
{
    // The loading index is negative and has to be tested before the range check, which would
    // reject it.
    if (index == kLoadingStepIndex) return m_loadingStep;
    if (index < 0 || index >= static_cast<int>(m_steps.size())) return nullptr;
    return m_steps[static_cast<std::size_t>(index)];
}

void PDEditorStepsManager::showStepNumber(int index)
{
    // A delayed show still pending is dropped.
    stopAllActions();
    // Second phase, or the very first show: nothing is displayed, so the step appears at once.
    if (m_currentStep == kNoStep) {
        m_changing = false;
        auto step = stepAt(index);
        if (!step) return;
        m_currentStep = index;
        step->show();
        return;
    }
    auto current = stepAt(m_currentStep);
    float wait = current ? current->hide() : 0;
    // Going from step 2 to step 5, the first call hides 2 and leaves kNoStep here; after the wait
    // the same call with 5 takes the branch above and shows it.
    m_currentStep = kNoStep;
    m_changing = true;
    // The action holds a weak pointer, so a pending change does not keep the manager alive.
    std::weak_ptr<Node> weak = weak_from_this();
    runAction(engine::Sequence::create({engine::DelayTime::create(wait), engine::CallFunc::create([weak, index] {
                                            if (auto m = std::static_pointer_cast<PDEditorStepsManager>(weak.lock()))
                                                m->showStepNumber(index);
                                        })}));
}

void PDEditorStepsManager::showStepWithTag(int tag)
{
    int index = getStepIndexByTag(tag);
    // An unknown tag gives -1 and leaves the current step as it is.
    if (index >= 0) showStepNumber(index);
}

bool PDEditorStepsManager::showNextStep()
{
    // A second press while the old step is still hiding would otherwise
    // restart from the first step.
    if (m_changing) return false;
    switch (getCurrentStepTag()) {
    case kImageSelection:
        // The flag must be set before the testing step is shown, because it is read when the level
        // is prepared and cleared when that step hides. Coming from erasing it stays unset, so the
        // erased canvas is read instead.
        if (auto testing = getTestingStep()) testing->useFilteredImageDirectly();
        showStepWithTag(kTesting);
        return true;
    case kErasing:
        showStepWithTag(kTesting);
        return true;
    case kSaving: {
        auto info = getSharingInfoStep();
        if (info && info->saveBeforeSharing()) {
            // The save was a detour from the sharing info step. Resetting the flag makes the next
            // ordinary save lead to action selection again.
            info->resetSaveBeforeSharingState();
            showStepWithTag(kSharing);
        } else {
            showStepWithTag(kActionSelection);
        }
        return true;
    }
    case kSharingInfo: {
        auto info = getSharingInfoStep();
        // Sharing that needs a save first goes to saving, which then continues to sharing.
        // Otherwise the stored order applies: index 5 is followed by 6, kSharing.
        if (info && info->saveBeforeSharing()) {
            showStepWithTag(kSaving);
            return true;
        }
        break;
    }
    case kSharingSocial:
        showStepWithTag(kActionSelection);
        return true;
    default: break;
    }
    // With no step shown, -1 + 1 gives the first step. From the loading step, -2 + 1 is still
    // negative and the request is refused, as it is after the last step.
    int next = m_currentStep + 1;
    if (next < 0 || next >= static_cast<int>(m_steps.size())) return false;
    showStepNumber(next);
    return true;
}

bool PDEditorStepsManager::showPreviousStep()
{
    if (m_changing) return false;
    switch (getCurrentStepTag()) {
    case kSaving:
    case kSharingInfo:
    case kSharing:
    case kSharingSocial: showStepWithTag(kActionSelection); return true;
    default: break;
    }
    // Clamped at 0, so going back from the first step hides it and shows it again.
    showStepNumber(std::max(0, m_currentStep - 1));
    return true;
}

void PDEditorStepsManager::showSpecificStepByNotification(const platform::Notification& notification)
{
    if (!notification.userInfo.isDictionary()) return;
    showStepWithTag(notification.userInfo[PDEditorStep::kStepTagKey].asInt32());
}

int PDEditorStepsManager::getCurrentStepTag() const
{
    // No step and the loading step both answer 0, which matches none of the step tags, so the
    // switches above fall to their defaults.
    if (m_currentStep < 0) return 0;
    auto step = stepAt(m_currentStep);
    return step ? step->getTag() : 0;
}

int PDEditorStepsManager::getStepIndexByTag(int tag) const
{
    for (std::size_t i = 0; i < m_steps.size(); ++i)
        if (m_steps[i]->getTag() == tag) return static_cast<int>(i);
    // The same value as kNoStep, for which stepAt returns null; getStepWithTag relies on that for
    // unknown tags.
    return -1;
}

PDEditorStepRef PDEditorStepsManager::getStepWithTag(int tag) const { return stepAt(getStepIndexByTag(tag)); }

bool PDEditorStepsManager::loadingStepIsDisplayed() const
{
    return m_currentStep == kLoadingStepIndex && m_loadingStep && m_loadingStep->displayed();
}

void PDEditorStepsManager::hideLoadingStepAndShowTestingStep()
{
    // Drops a pending show, so it cannot replace the done popup during the delay.
    stopAllActions();
    if (m_loadingStep) m_loadingStep->showDonePopup();
    std::weak_ptr<Node> weak = weak_from_this();
    // The loading step is hidden by the later step change, not here, which leaves the popup 1.8 s
    // on screen.
    runAction(engine::Sequence::create({engine::DelayTime::create(kTestingAfterLoadingSeconds), engine::CallFunc::create([weak] {
                                            if (auto m = std::static_pointer_cast<PDEditorStepsManager>(weak.lock()))
                                                m->showTestingStep();
                                        })}));
}

void PDEditorStepsManager::showTestingStep() { showStepWithTag(kTesting); }

void PDEditorStepsManager::removeAllStepsDelegates()
{
    for (const auto& step : m_steps)
        if (step->hasDelegate()) step->setDelegate({});
    // The loading step is not in m_steps and needs its own call.
    if (m_loadingStep) m_loadingStep->setDelegate({});
}

void PDEditorStepsManager::onEnter()
{
    observe();
    engine::Node::onEnter();
}

void PDEditorStepsManager::onExit()
{
    platform::NotificationCenter::shared().removeObserver(this);
    m_observing = false;
    engine::Node::onExit();
}

void PDEditorStepsManager::dumpState(nlohmann::json& state) const
{
    // Reads -1 between two steps and -2 for the loading step; the tag is 0 in both cases.
    state["currentStep"] = m_currentStep;
    state["currentStepTag"] = getCurrentStepTag();
    state["changing"] = m_changing;
}
