/*
 * Slides the menu button out to the left by its own width and back again, and refuses presses
 * while it is away.
 */
#include "play/hud/BackToMenuButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"

namespace play {

BackToMenuButtonRef BackToMenuButton::backToMenuButtonWithTarget(Callback callback)
{
    return BackButton::createButtonWithTarget<BackToMenuButton>(std::move(callback), "hud_button_back",
                                                                LocalizationHelper::localizeString("hud_global_menu_button"));
}

void BackToMenuButton::show()
{
    m_blocked = false;
    setEnabled(true);
    // Returns to the position given to setInitialPosition, which must be set first or the button
    // slides to (0, 0).
    runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(kSlideTime, m_initialPosition)));
}

void BackToMenuButton::hide()
{
    m_blocked = true;
    setEnabled(false);
    // The target is worked out from the initial position, not the current one, so repeated calls
    // don't push it further: at x 50 and width 100 it goes to −50.
    runAction(engine::EaseOut::create(
        engine::MoveTo::create(kSlideTime, {m_initialPosition.x - getContentSize().width, m_initialPosition.y}),
        kHideEaseRate));
}

void BackToMenuButton::hideInstanlty()
{
    m_blocked = true;
    setEnabled(false);
    setPosition(m_initialPosition.x - getContentSize().width, m_initialPosition.y);
}

void BackToMenuButton::activate()
{
    // Checked besides the enabled flag, so a direct call also does nothing while the button is
    // hidden.
    if (m_blocked) return;
    MenuButton::activate();
}

} // namespace play
