#include "play/hud/LevelNumberPanel.h"

#include "frame/text/LocalizationHelper.h"
#include "play/hud/HUDArt.h"

namespace play {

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
    if (auto label = getChildByTag<engine::LabelBMFont>(kLabelTag))
        label->setString(LocalizationHelper::localizeFormat("Level %d of %d", {(long long)level, (long long)totalLevels}));
}

} // namespace play
