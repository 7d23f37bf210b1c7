/*
 * Runs a sprite button that registers itself with the touch dispatcher and flashes an overlay when
 * clicked. It starts blocked, is opened by onEnter and closed by onExit; in between, block and
 * unblock switch it. The blocked flag and the dispatcher registration change together, so the flag
 * tells whether the button is registered.
 */
#include "menus/options/OptionsButton.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"

#include <nlohmann/json.hpp>

OptionsButtonRef OptionsButton::buttonWithImage(const std::string& image, const std::string& rollover)
{
    auto button = std::make_shared<OptionsButton>();
    return button->initWithFile(image, rollover) ? button : nullptr;
}

OptionsButtonRef OptionsButton::buttonwithImage(const std::string& image)
{
    auto button = std::make_shared<OptionsButton>();
    // The qualified call goes past this class's own two-argument initWithFile, so no overlay is
    // made and click does nothing.
    return button->engine::Sprite::initWithFile(image) ? button : nullptr;
}

bool OptionsButton::initWithFile(const std::string& image, const std::string& rollover)
{
    if (!UIElementSharp::initWithFile(image)) return false;
    m_overlayButton = UIElementSharp::create(rollover);
    if (m_overlayButton) {
        engine::Size s = m_overlayButton->getContentSize();
        // Half the overlay's own size: one of 80 by 40 is placed at (40, 20).
        m_overlayButton->setPosition(s.width / 2, s.height / 2);
        m_overlayButton->setOpacity(0);
        addChild(m_overlayButton);
    }
    m_isBlocked = true;
    m_buttonWasClicked = false;
    return true;
}

void OptionsButton::listenToTouches()
{
    engine::Director::shared().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

void OptionsButton::stopListeningToTouches()
{
    if (auto* director = engine::Director::current()) director->getTouchDispatcher().removeDelegate(this);
}

void OptionsButton::onEnter()
{
    UIElementSharp::onEnter();
    listenToTouches();
    // Entering the stage opens the button even if block was called before.
    m_isBlocked = false;
    m_buttonWasClicked = false;
}

void OptionsButton::onExit()
{
    m_isBlocked = true;
    stopListeningToTouches();
    UIElementSharp::onExit();
}

void OptionsButton::block()
{
    // The early return keeps a second call from removing the registration twice; unblock likewise
    // avoids adding it twice.
    if (m_isBlocked) return;
    m_isBlocked = true;
    stopListeningToTouches();
}

void OptionsButton::unblock()
{
    if (!m_isBlocked) return;
    listenToTouches();
    m_isBlocked = false;
    m_buttonWasClicked = false;
}

void OptionsButton::click()
{
    if (!m_overlayButton) return;
    // A quick second click restarts the flash, 0.12 s in and 0.36 s out, instead of running two
    // fades on one opacity.
    m_overlayButton->stopAllActions();
    m_overlayButton->runAction(engine::Sequence::create(
        {engine::FadeIn::create(kClickFadeInSeconds), engine::FadeOut::create(kClickFadeOutSeconds)}));
}

void OptionsButton::dumpState(nlohmann::json& state) const
{
    UIElementSharp::dumpState(state);
    state["isBlocked"] = m_isBlocked;
}
