#include "play/hud/LevelNumberPanel.h"

#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"

#include <algorithm>

namespace play {

namespace {

// Room kept clear between the text and the panel's rim, in points.
constexpr float kTabletRim = 6, kPhoneRim = 3;

} // namespace

LevelNumberPanelRef LevelNumberPanel::panel()
{
    auto p = std::make_shared<LevelNumberPanel>();
    p->initWithHUDFrame("hud_panel_level.png");
    auto label = HUDArt::label("level_number", HUDArt::kWhite24);
    label->setPosition(HUDArt::dv(75, 38), HUDArt::dv(27, 14));
    p->addChild(label, 0, kLabelTag);
    return p;
}

void LevelNumberPanel::setCurrentLevelID(int level, int totalLevels)
{
    auto label = getChildByTag<engine::LabelBMFont>(kLabelTag);
    if (!label) return;
    label->setScale(1);
    label->setString(LocalizationHelper::localizeFormat("Level %d of %d", {(long long)level, (long long)totalLevels}));
    BitmapLabelHelper::resizeLabel(*label, textRoom(label->getPositionX()));
}

float LevelNumberPanel::textRoom(float centreX) const
{
    // The panel sits in the window's corner, so a text centred where it stands
    // may reach no further left than the panel's edge, nor further right.
    const float half = std::min(centreX, getContentSize().width - centreX);
    return std::max(0.0f, 2 * (half - HUDArt::dv(kTabletRim, kPhoneRim)));
}

} // namespace play
