// The editor's step machine: holds the steps in a fixed order, shows exactly
// one at a time (the old one hides completely before the next shows) and
// decides which step follows which when a step posts next, back or a
// particular step.
#pragma once

#include "editor/steps/PDEditorStep.h"
#include "editor/steps/PDEditorStepLoading.h"
#include "engine/nodes/Node.h"
#include "platform/host/NotificationCenter.h"

#include <memory>
#include <vector>

class PDEditorStepsManager;
using PDEditorStepsManagerRef = std::shared_ptr<PDEditorStepsManager>;

class PDEditorStepsManager final : public engine::Node {
public:
    // Step tags, the steps' identities in the machine.
    static constexpr int kImageSelection = 101;
    static constexpr int kTesting = 102;
    static constexpr int kActionSelection = 103;
    static constexpr int kSaving = 104;
    static constexpr int kSavingInfo = 105;
    static constexpr int kSharingInfo = 106;
    static constexpr int kSharing = 107;
    static constexpr int kSharingSocial = 108;
    static constexpr int kFilterAdjusting = 109;
    static constexpr int kThemeSelection = 110;
    static constexpr int kErasing = 111;
    // The order the editor hands the steps over in.
    static constexpr int kStepOrder[] = {kImageSelection, kTesting,        kActionSelection, kSavingInfo,
                                         kSaving,         kSharingInfo,    kSharing,         kSharingSocial,
                                         kFilterAdjusting, kThemeSelection, kErasing};
    static constexpr int kNoStep = -1;
    static constexpr int kLoadingStepIndex = -2;
    static constexpr float kTestingAfterLoadingSeconds = 1.8f;

    static PDEditorStepsManagerRef stepsManagerWithSteps(std::vector<PDEditorStepRef> steps);
    PDEditorStepsManager() = default;
    ~PDEditorStepsManager() override;
    void initWithSteps(std::vector<PDEditorStepRef> steps);

    void showFirstStep() { showStepNumber(0); }
    void showLastStep() { showStepNumber(static_cast<int>(m_steps.size()) - 1); }
    void showStepWithTag(int tag);
    void showStepNumber(int index);
    // Each answers whether it started a change; while a change is under way
    // both are ignored.
    bool showNextStep();
    bool showPreviousStep();
    void showSpecificStepByNotification(const platform::Notification& notification);

    int currentStep() const { return m_currentStep; }
    bool isChangingStep() const { return m_changing; }
    int getCurrentStepTag() const;
    int getStepIndexByTag(int tag) const;
    PDEditorStepRef getStepWithTag(int tag) const;
    PDEditorStepRef getTestingStep() const { return getStepWithTag(kTesting); }
    PDEditorStepRef getSharingInfoStep() const { return getStepWithTag(kSharingInfo); }
    const std::vector<PDEditorStepRef>& steps() const { return m_steps; }

    std::shared_ptr<PDEditorStepLoading> loadingStep() const { return m_loadingStep; }
    void showLoadingStep() { showStepNumber(kLoadingStepIndex); }
    bool loadingStepIsDisplayed() const;
    void hideLoadingStepAndShowTestingStep();
    void showTestingStep();

    // The steps hold the editor; clearing them ends that cycle.
    void removeAllStepsDelegates();

    void onEnter() override;
    void onExit() override;
    std::string className() const override { return "PDEditorStepsManager"; }
    void dumpState(nlohmann::json& state) const override;

private:
    PDEditorStepRef stepAt(int index) const;
    void observe();

    std::vector<PDEditorStepRef> m_steps;
    std::shared_ptr<PDEditorStepLoading> m_loadingStep;
    int m_currentStep = kNoStep;
    bool m_changing = false;
    bool m_observing = false;
};
