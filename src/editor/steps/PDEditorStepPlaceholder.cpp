/*
 * Fills the step with a back button near the left edge and a next button near the right, each
 * wired to the click method that posts the step change.
 */
#include "editor/steps/PDEditorStepPlaceholder.h"

#include "editor/steps/PDEditorStepNavigationButton.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"

void PDEditorStepPlaceholder::init()
{
    engine::Size win = engine::Director::shared().getWinSize();
    // The step owns the buttons through the menu and they hold these callbacks, so a strong
    // pointer would make an ownership cycle. A click after the step is gone does nothing.
    std::weak_ptr<Node> weak = weak_from_this();
    auto call = [weak](void (PDEditorStepPlaceholder::*method)()) {
        return [weak, method](engine::MenuItem*) {
            if (auto s = std::static_pointer_cast<PDEditorStepPlaceholder>(weak.lock())) ((*s).*method)();
        };
    };
    auto next = PDEditorStepNavigationButton::nextStepButtonWithTarget(call(&PDEditorStepPlaceholder::nextButtonClicked));
    next->setPosition(kNextX * win.width, kButtonsY * win.height);
    // Reads back the position just set, so it has to follow setPosition.
    next->setVisiblePosition(next->getPosition());
    auto back =
        PDEditorStepNavigationButton::previousStepButtonWithTarget(call(&PDEditorStepPlaceholder::backButtonClicked));
    back->setPosition(kBackX * win.width, kButtonsY * win.height);
    back->setVisiblePosition(back->getPosition());
    auto menu = engine::Menu::create({next, back});
    menu->setPosition(0, 0);
    next->setTag(kNextTag);
    back->setTag(kBackTag);
    addChild(menu, 0, kMenuTag);
}
