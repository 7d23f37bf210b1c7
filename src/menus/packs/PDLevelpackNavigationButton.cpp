/*
 * Makes the two page arrows from sheet frames and fades them in and out. hide() and show() share
 * the m_hidden flag, which changes as soon as a fade starts, not when it ends. Repeated calls in
 * the same direction therefore do nothing and cannot restart the fade.
 */
#include "menus/packs/PDLevelpackNavigationButton.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

#include <nlohmann/json.hpp>

PDLevelpackNavigationButtonRef PDLevelpackNavigationButton::nextPageButtonWithTarget(Callback callback)
{
    return buttonWithImage(kNextImage, std::move(callback));
}

PDLevelpackNavigationButtonRef PDLevelpackNavigationButton::previousPageButtonWithTarget(Callback callback)
{
    return buttonWithImage(kPreviousImage, std::move(callback));
}

PDLevelpackNavigationButtonRef PDLevelpackNavigationButton::buttonWithImage(const std::string& image, Callback callback)
{
    std::string frame = image + ".png";
    auto normal = MenuArt::sheetSprite(frame);
    auto selected = MenuArt::sheetSprite(frame);
    MenuButton::createRolloverHighlightFromImage(PDHelper::convertImageFilenameForCurrentDevice(frame, true), *selected,
                                                 true);
    return std::make_shared<PDLevelpackNavigationButton>(normal, selected, nullptr, std::move(callback));
}

void PDLevelpackNavigationButton::hide()
{
    if (m_hidden) return;
    // Ends a fade-in that may still be running, so the two do not fight over the opacity.
    stopAllActions();
    runAction(engine::Sequence::create({engine::FadeOut::create(kFadeSeconds), engine::Hide::create()}));
    m_hidden = true;
    setEnabled(false);
}

void PDLevelpackNavigationButton::show()
{
    if (!m_hidden) return;
    // Also drops the Hide step of an unfinished hide(), which would otherwise make the arrow
    // vanish after it was shown again.
    stopAllActions();
    setOpacity(0);
    // A completed hide() leaves the node invisible, so fading in alone would show nothing. Opacity
    // is zeroed first to avoid a flash at full strength.
    setVisible(true);
    runAction(engine::FadeIn::create(kFadeSeconds));
    m_hidden = false;
    setEnabled(true);
}

void PDLevelpackNavigationButton::dumpState(nlohmann::json& state) const
{
    MenuButton::dumpState(state);
    // Reports the wanted state: true already while the arrow is still fading out.
    state["hidden"] = m_hidden;
}
