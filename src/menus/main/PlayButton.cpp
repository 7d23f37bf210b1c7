/*
 * Builds the play button from two sprites of one picture, the second altered for the pressed look,
 * and starts an endless swing from side to side.
 */
#include "menus/main/PlayButton.h"

#include "engine/actions/ActionInterval.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

namespace {
constexpr float kLabelX = 0.5f, kLabelY = 0.55f;
}

std::shared_ptr<PlayButton> PlayButton::buttonWithTarget(Callback callback)
{
    std::string file = PDHelper::convertImageFilenameForCurrentDevice(kImage);
    auto normal = MenuArt::fileSprite(file);
    auto selected = MenuArt::fileSprite(file);
    MenuButton::createRolloverHighlightFromImage(file, *selected);
    // A node has one parent, so each sprite gets its own label.
    for (auto* sprite : {normal.get(), selected.get()}) {
        auto label = MenuArt::label(kFont, LocalizationHelper::localizeString(kTextKey));
        label->setPosition(kLabelX * sprite->getContentSize().width, kLabelY * sprite->getContentSize().height);
        sprite->addChild(label);
    }
    auto button = std::make_shared<PlayButton>(normal, selected, nullptr, std::move(callback));
    // RotateTo takes absolute angles, so the swing stays between -3 and 3 degrees without
    // drifting.
    button->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::RotateTo::create(kWobbleSeconds, -kWobbleDegrees), engine::RotateTo::create(kWobbleSeconds, kWobbleDegrees)})));
    return button;
}
