/*
 * Slides the hint button between the bottom edge and a place just below it, and keeps its label in
 * step with the number of hints left. Its two vertical positions are 0 when shown and minus its
 * own height when hidden. Enabling goes with the direction of the move, not with its end.
 */
#include "play/hud/HintButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/text/BitmapLabelHelper.h"
#include "play/hud/HUDArt.h"

namespace play {

// The same picture is loaded into two separate sprites because the highlight is applied to the
// selected one and must not touch the normal one.
std::pair<engine::NodeRef, engine::NodeRef> HintButton::makeSprites()
{
    auto normal = HUDArt::frame("hud_button_hint.png");
    auto selected = HUDArt::frame("hud_button_hint.png");
    MenuButton::createRolloverHighlightFromImage(normal->pictureName(), *selected, true);
    for (auto* s : {normal.get(), selected.get()}) {
        if (HUDArt::tablet()) HUDArt::smooth(*s);
        else HUDArt::sharp(*s);
    }
    return {normal, selected};
}

void HintButton::initLabel()
{
    auto label = HUDArt::label("no text", HUDArt::kWhite24);
    label->setPosition(HUDArt::dv(160, 80), HUDArt::dv(28, 14));
    addChild(label, 0, kLabelTag);
}

void HintButton::show()
{
    setEnabled(true);
    stopAllActions();
    runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(kSlideTime, {getPositionX(), 0})));
}

void HintButton::hide()
{
    // Disabled before the slide starts, so a button on its way out no longer takes taps.
    setEnabled(false);
    stopAllActions();
    runAction(engine::MoveTo::create(kSlideTime, {getPositionX(), -getContentSize().height}));
}

void HintButton::hideQuick()
{
    setEnabled(false);
    // A slide still running would carry the button away from the position set next.
    stopAllActions();
    setPosition(getPositionX(), -getContentSize().height);
}

void HintButton::setText(const std::string& text)
{
    auto label = getChildByTag<engine::LabelBMFont>(kLabelTag);
    if (!label) return;
    label->setScale(1);
    label->setString(text);
    BitmapLabelHelper::resizeLabel(*label, kLabelWidthShare * getContentSize().width);
}

// With 3 hints the label reads "Solve (3)" in the current language; with 0 it offers to buy more.
void HintButton::setHintsNumber(unsigned n)
{
    setText(n > 0 ? LocalizationHelper::localizeFormat("Solve (%d)", {(long long)n})
                  : LocalizationHelper::localizeString("buy_more_autocompletions"));
}

// Gives an empty string when there is no label, as before initLabel() has run.
std::string HintButton::text() const
{
    auto label = getChildByTag<engine::LabelBMFont>(kLabelTag);
    return label ? label->getString() : std::string();
}

} // namespace play
