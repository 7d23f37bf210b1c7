/*
 * Builds a column of buttons over a dimmed backdrop and fades the whole in and out. Initialising
 * adds the backdrop first, then the buttons inside one item menu, all invisible at opacity 0.
 * show() and hide() fade the parts and the buttons separately, and the end of a fade out runs
 * hideCompletely(), which clears the visible flag that isOpen() reads. Subclasses can start from
 * initBackground() alone and still use the fades, since the parts are found by tag and skipped
 * when absent.
 */
#include "editor/menus/PDEditorMenu.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/ui/PDUIElement.h"
#include "play/hud/HUDArt.h"
#include "play/pause/IngameMenuBackground.h"
#include "play/pause/IngameMenuItems.h"
#include "editor/level/PDEditorLevelData.h"

namespace {

engine::MenuItem::Callback fire(PDEditorMenu::Action a)
{
    // An empty action makes a button that does nothing when pressed, instead of throwing
    // bad_function_call.
    return [a = std::move(a)](engine::MenuItem*) {
        if (a) a();
    };
}

} // namespace

PDEditorMenuRef PDEditorMenu::menuTarget(Actions actions)
{
    auto menu = std::make_shared<PDEditorMenu>();
    menu->initWithTarget(std::move(actions));
    return menu;
}

void PDEditorMenu::initBackground()
{
    m_buttons.clear();
    auto background = play::IngameMenuBackground::background();
    background->setVisible(false);
    background->setOpacity(0);
    addChild(background, 0, kBackgroundTag);
}

PDEditorMenuButtonRef PDEditorMenu::createButtonWithLabel(const std::string& labelKey, Action action)
{
    auto button = PDEditorMenuButton::buttonWithLabel(labelKey, fire(std::move(action)));
    m_buttons.push_back(button);
    return button;
}

void PDEditorMenu::initWithTarget(Actions actions)
{
    initBackground();
    // Save and share are given to every menu but this one offers neither.
    auto cont = createButtonWithLabel("editor_menu_button_continue", std::move(actions.continueSelector));
    auto load = createButtonWithLabel("editor_menu_button_loadlevel", std::move(actions.loadSelector));
    load->setTag(kLoadButtonTag);
    createButtonWithLabel("editor_menu_button_newlevel", std::move(actions.newLevelSelector));
    createButtonWithLabel("editor_menu_button_mainmenu", std::move(actions.mainMenuSelector));
    const float d = play::HUDArt::dv(kTabletSpacing, kPhoneSpacing);
    const float n = static_cast<float>(m_buttons.size());
    std::vector<engine::MenuItemRef> items;
    for (std::size_t k = 0; k < m_buttons.size(); ++k) {
        auto& b = m_buttons[k];
        // Centres the column on the menu's origin, first button on top: four buttons 90 apart
        // stand at 135, 45, -45 and -135.
        b->setPosition(0, d * (n - 1) / 2 - d * static_cast<float>(k));
        b->setVisible(false);
        b->setOpacity(0);
        items.push_back(b);
    }
    auto menu = play::IngameMenuItems::create(items);
    engine::Size win = engine::Director::shared().getWinSize();
    menu->setPosition(win.width / 2, win.height / 2);
    menu->setVisible(false);
    menu->setOpacity(0);
    addChild(menu, 0, kMenuTag);
}

void PDEditorMenu::fadeOwnParts(bool in)
{
    for (const auto& part : {getBackground(), getMenu()}) {
        if (!part) continue;
        // A running fade is dropped first; otherwise showing again during a fade out would still
        // end in hideCompletely().
        part->stopAllActions();
        if (in) part->setVisible(true);
    }
    if (auto b = getBackground()) b->runAction(engine::FadeTo::create(kFadeSeconds, in ? 255 : 0));
    if (auto m = getMenu()) {
        if (in) {
            m->runAction(engine::FadeTo::create(kFadeSeconds, 255));
        } else {
            // Held weakly by the callback, so a menu destroyed during the fade is not touched.
            std::weak_ptr<Node> weak = weak_from_this();
            m->runAction(engine::Sequence::create({engine::FadeTo::create(kFadeSeconds, 0), engine::CallFunc::create([weak] {
                                                       if (auto self = std::static_pointer_cast<PDEditorMenu>(weak.lock()))
                                                           self->hideCompletely();
                                                   })}));
        }
    }
    // Subclass extras added directly to this layer join the fade here: UI elements through their
    // own show and hide, bare labels by opacity alone.
    for (const auto& child : getChildren()) {
        if (auto* element = dynamic_cast<PDUIElement*>(child.get())) {
            if (in) element->showWithDuration(kFadeSeconds);
            else element->hideWithDuration(kFadeSeconds);
        } else if (dynamic_cast<engine::LabelBMFont*>(child.get())) {
            child->stopAllActions();
            child->runAction(engine::FadeTo::create(kFadeSeconds, in ? 255 : 0));
        }
    }
}

void PDEditorMenu::show()
{
    fadeOwnParts(true);
    for (auto& b : m_buttons) {
        // Decided on each show, because levels may have been saved or deleted since the last one.
        // Overlays that return false from gatesLoadButton() skip it.
        if (b->getTag() == kLoadButtonTag && gatesLoadButton()) {
            if (PDEditorLevelData::getNumberOfSavedLevels() > 0) b->enable();
            else b->disable();
        }
        b->showWithDuration(kFadeSeconds);
    }
}

void PDEditorMenu::hide()
{
    fadeOwnParts(false);
    for (auto& b : m_buttons) b->hideWithDuration(kFadeSeconds);
}

void PDEditorMenu::hideCompletely()
{
    for (const auto& part : {getBackground(), getMenu()}) {
        if (!part) continue;
        part->stopAllActions();
        part->setVisible(false);
        part->setOpacity(0);
    }
    for (auto& b : m_buttons) b->hideInstantly();
}

void PDEditorMenu::showInstantly()
{
    for (const auto& part : {getBackground(), getMenu()}) {
        if (!part) continue;
        part->stopAllActions();
        part->setVisible(true);
        part->setOpacity(255);
    }
    for (auto& b : m_buttons) b->showInstantly();
}

bool PDEditorMenu::isOpen() const
{
    // hide() leaves the flag set until its fade ends, so this stays true for those 0.4 seconds.
    auto m = getMenu();
    return m && m->isVisible();
}
