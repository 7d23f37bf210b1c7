// Base of every editing step: a full-screen element whose menus are touchable
// only while it shows. Steps reach the level only through their delegate,
// the editor, which the step machine clears when the editor leaves.
#pragma once

#include "editor/steps/PDEditorStepDelegate.h"
#include "frame/ui/PDUIElement.h"

#include <memory>

class PDEditorStep;
using PDEditorStepRef = std::shared_ptr<PDEditorStep>;

class PDEditorStep : public PDUIElement {
public:
    // Notifications the step machine listens to.
    static constexpr const char* kShowNextStep = "eventEditorShowNextStep";
    static constexpr const char* kShowPreviousStep = "eventEditorShowPreviousStep";
    static constexpr const char* kShowSpecificStep = "eventEditorShowSpecificStep";
    static constexpr const char* kStepTagKey = "stepTag";

    // A new step of the asking class, built by its init().
    template <class T>
    static std::shared_ptr<T> step()
    {
        auto s = std::make_shared<T>();
        s->init();
        return s;
    }
    PDEditorStep() = default;
    virtual void init() {}

    // Menus visible, then the element's fade in.
    float showWithDuration(float duration) override;
    // Menus invisible (a hidden step's buttons take no touches), then the
    // element's end of hiding.
    void completeHidingAnimation() override;
    void changeVisibleStateForAllMenusTo(bool visible);

    std::shared_ptr<PDEditorStepDelegate> delegate() const { return m_delegate.lock(); }
    bool hasDelegate() const { return !m_delegate.expired(); }
    virtual void setDelegate(std::weak_ptr<PDEditorStepDelegate> delegate) { m_delegate = std::move(delegate); }

    // What the step machine asks of particular steps; nothing by default.
    // The test play: play the editor's line art as it is (no canvas read-back).
    virtual void useFilteredImageDirectly() {}
    // The sharing information: a save is due on the way to sharing.
    virtual bool saveBeforeSharing() const { return false; }
    virtual void resetSaveBeforeSharingState() {}

    // Posted to the step machine.
    static void postShowNextStep();
    static void postShowPreviousStep();
    static void postShowSpecificStep(int tag);

    std::string className() const override { return "PDEditorStep"; }

protected:
    // A done popup and a processing popup in the window's centre, hidden,
    // left out of the step's own show and hide.
    void addProcessingAndDonePopups(int processingTag, int doneTag);

private:
    std::weak_ptr<PDEditorStepDelegate> m_delegate;
};
