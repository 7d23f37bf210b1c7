/*
 * Slides the button between its initial position and a point one button width to the right,
 * refusing presses once hidden. Call setInitialPosition before show or either hide, as all three
 * take their target from it.
 */
#include "play/hud/RestartButton.h"

#include "engine/actions/ActionInterval.h"
#include "play/hud/HUDArt.h"

namespace play {

RestartButtonRef RestartButton::buttonWithTarget(Callback callback)
{
    auto normal = HUDArt::frame("hud_button_restart.png");
    auto selected = HUDArt::frame("hud_button_restart.png");
    MenuButton::createRolloverHighlightFromImage(normal->pictureName(), *selected, true);
    HUDArt::sharp(*normal);
    HUDArt::sharp(*selected);
    return std::make_shared<RestartButton>(normal, selected, nullptr, std::move(callback));
}

void RestartButton::show()
{
    m_blocked = false;
    setEnabled(true);
    runAction(engine::MoveTo::create(kSlideTime, m_initialPosition));
}

void RestartButton::hide()
{
    m_blocked = true;
    setEnabled(false);
    // Measured from the stored position, not the current one, so hiding twice does not push the
    // button further out.
    runAction(engine::MoveTo::create(kSlideTime, {m_initialPosition.x + getContentSize().width, m_initialPosition.y}));
}

void RestartButton::hideInstanlty()
{
    m_blocked = true;
    setEnabled(false);
    setPosition(m_initialPosition.x + getContentSize().width, m_initialPosition.y);
}

void RestartButton::activate()
{
    if (m_blocked) return;
    MenuButton::activate();
}

} // namespace play
