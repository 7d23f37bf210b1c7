/*
 * Builds the segmented strip as one toggle item per state, each state a full picture with every
 * segment's label on it. Two or three groups give three or four states, and the last one stands
 * for all groups. A touch becomes a state index by its share of the width, and the index is set
 * before the callback runs, so the callback can read it. Showing the strip resets the selection,
 * so a group must be chosen after the show call.
 */
#include "play/hud/HUDGroupSelector.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/MenuItemSprite.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/text/BitmapLabelHelper.h"
#include "play/hud/HUDArt.h"

namespace play {

namespace {

std::string stateFrame(int groups, int k) { return "hud_groupselect_" + std::to_string(groups + 1) + "_" + std::to_string(k) + ".png"; }

} // namespace

engine::NodeRef HUDGroupSelector::createLabelWithText(const std::string& text)
{
    auto label = HUDArt::label(text, HUDArt::kWhite24);
    BitmapLabelHelper::resizeLabel(*label, HUDArt::dv(80, 40));
    return label;
}

std::vector<engine::MenuItemRef> HUDGroupSelector::stateItems(int groups)
{
    std::vector<engine::MenuItemRef> items;
    // With 2 groups this makes three items from hud_groupselect_3_1.png to
    // hud_groupselect_3_3.png, and each gets three labels.
    for (int k = 1; k <= groups + 1; ++k) {
        auto normal = HUDArt::frame(stateFrame(groups, k));
        auto selected = HUDArt::frame(stateFrame(groups, k));
        HUDArt::sharp(*normal);
        HUDArt::sharp(*selected);
        auto item = engine::MenuItemSprite::create(normal, selected);
        for (int j = 0; j <= groups; ++j) {
            std::string text = j < groups
                                   ? LocalizationHelper::localizeFormat("game_mode_pro_group", {(long long)(j + 1)})
                                   : LocalizationHelper::localizeString("game_mode_pro_all_groups");
            auto label = createLabelWithText(text);
            // The first pair steps 98 and the second 49 per segment: 70, 168, 266 or 35, 84, 133.
            label->setPosition(HUDArt::dv(70 + 98.0f * j, 35 + 49.0f * j), HUDArt::dv(38, 19));
            item->addChild(label);
        }
        items.push_back(item);
    }
    return items;
}

void HUDGroupSelector::addBody(int groups)
{
    auto body = HUDArt::frame("hud_groupselect_" + std::to_string(groups + 1) + "_body.png");
    engine::Size s = body->getContentSize();
    body->setPosition(s.width / 2, s.height / 2);
    addChild(body, -20);
}

void HUDGroupSelector::selectGroupWithID(int id)
{
    // With three states, -1 gives index 2 and 5 gives index 0. The empty check comes first because
    // n - 1 would wrap around at zero.
    unsigned n = numberOfStates();
    if (n == 0) return;
    if (id < 0) setSelectedIndex(n - 1);
    else if (static_cast<unsigned>(id) >= n) setSelectedIndex(0);
    else setSelectedIndex(static_cast<unsigned>(id));
}

void HUDGroupSelector::showWithDelay(float seconds)
{
    stopAllActions();
    resetSelection();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds),
         engine::EaseBackOut::create(engine::MoveTo::create(kShowTime, {getPositionX(), HUDArt::dv(96, 48)}))}));
}

void HUDGroupSelector::hide()
{
    stopAllActions();
    runAction(engine::EaseOut::create(engine::MoveTo::create(kHideTime, {getPositionX(), kHiddenY}), 1.0f));
}

void HUDGroupSelector::activate()
{
    unsigned n = numberOfStates();
    if (n == 0) return;
    float w = getContentSize().width;
    float x = getActivationPoint().x;
    // Truncation toward zero, then the unsigned compare clamps a release past either edge to the last state.
    auto index = static_cast<unsigned>(static_cast<int>(w > 0 ? x / w * static_cast<float>(n) : 0));
    if (index >= n) index = n - 1;
    setSelectedIndex(index);
    // The segment changes even when the item is disabled; only the callback is held back. Calling
    // MenuItem's version by name passes over any override in MenuItemToggle.
    if (isEnabled()) engine::MenuItem::activate();
}

} // namespace play
