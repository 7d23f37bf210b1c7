/*
 * Lays out three equal choices in a row across the middle of the window and turns each click into
 * a jump to a fixed step number. A table in init pairs every button with its texts, its handler
 * and its place in the row. The handlers log the click first and then post the step.
 */
#include "editor/saving/PDEditorStepActionSelection.h"

#include "editor/widgets/PDEditorSharingSelectButton.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/text/LocalizationHelper.h"

namespace {

std::string tr(const char* key) { return LocalizationHelper::localizeString(key); }

} // namespace

void PDEditorStepActionSelection::init()
{
    const engine::Size window = engine::Director::shared().getWinSize();
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Turns a member function into a menu callback. The step owns the menu and, through it, the
    // buttons, so the callback holds the step weakly to avoid a cycle, and a click after the step
    // is gone does nothing.
    auto act = [weak](void (PDEditorStepActionSelection::*op)()) {
        return [weak, op](engine::MenuItem*) {
            if (auto self = std::static_pointer_cast<PDEditorStepActionSelection>(weak.lock())) (self.get()->*op)();
        };
    };
    struct Entry {
        int tag;
        const char* icon;
        const char* title;
        const char* description;
        void (PDEditorStepActionSelection::*action)();
        float offset;  // in button widths from the centre
    };
    const Entry entries[] = {
        {kSaveButtonTag, "editor_button_icon_save.png", "editor_action_save_button_title",
         "editor_action_save_button_description", &PDEditorStepActionSelection::saveButtonClicked, -1},
        {kShareButtonTag, "editor_button_icon_share.png", "editor_action_share_button_title",
         "editor_action_share_button_description", &PDEditorStepActionSelection::shareButtonClicked, 0},
        {kEditButtonTag, "editor_button_icon_edit.png", "editor_action_edit_button_title",
         "editor_action_edit_button_description", &PDEditorStepActionSelection::editButtonClicked, 1},
    };
    auto menu = engine::Menu::create();
    // With the menu at the origin, the button positions below are plain window coordinates.
    menu->setPosition(0, 0);
    for (const Entry& e : entries) {
        auto button = PDEditorSharingSelectButton::buttonWithIconImage(e.icon, tr(e.title), tr(e.description),
                                                                       act(e.action));
        const float width = button->getContentSize().width;
        // Offsets count in the button's own width: in a window 1000 wide, buttons 200 wide get x
        // positions 300, 500 and 700.
        button->setPosition(0.5f * window.width + e.offset * width, 0.5f * window.height);
        menu->addChild(button, 0, e.tag);
    }
    addChild(menu, 0, kMenuTag);
}

void PDEditorStepActionSelection::saveButtonClicked()
{
    LogAPIHelper::editorClickSaveButton();
    postShowSpecificStep(kSavingInfoStep);
}

void PDEditorStepActionSelection::shareButtonClicked()
{
    LogAPIHelper::editorClickShareButton();
    postShowSpecificStep(kSharingInfoStep);
}

void PDEditorStepActionSelection::editButtonClicked()
{
    LogAPIHelper::editorClickEditButton();
    postShowSpecificStep(kFilterAdjustingStep);
}
