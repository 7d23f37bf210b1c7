/*
 * Places a header and three mode names as children of one node, with separate coordinates for
 * tablet and phone. The header is added twice, a translucent black copy first so that it lies
 * beneath. Dimming is decided from the star total during init, so stars won later do not change
 * labels that already exist.
 */
#include "menus/packs/PDGameModeSwitchButtonLabels.h"

#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "progress/catalogue/GameData.h"

namespace {
constexpr const char* kHeaderFont = "myriadpro_white_24_bold.fnt";
constexpr const char* kModeFont = "myriadpro_white_24.fnt";
struct Place {
    engine::Vec2 tablet, phone;
};
constexpr Place kShadow{{14, 50}, {7, 25}}, kHeader{{10, 54}, {5, 27}};
// These are centres, 117 points apart on a tablet and 59 on a phone; the width limits of 110 and
// 55 therefore keep neighbours from touching.
constexpr Place kModes[] = {{{59, 32}, {29, 16}}, {{176, 32}, {88, 16}}, {{293, 32}, {147, 16}}};
constexpr const char* kModeKeys[] = {"game_mode_normal", "game_mode_advanced", "game_mode_pro"};
constexpr float kTabletModeWidth = 110, kPhoneModeWidth = 55;
} // namespace

PDGameModeSwitchButtonLabelsRef PDGameModeSwitchButtonLabels::create()
{
    auto labels = std::make_shared<PDGameModeSwitchButtonLabels>();
    labels->init();
    return labels;
}

void PDGameModeSwitchButtonLabels::init()
{
    bool tablet = PDHelper::currentDeviceIsiPad();
    setPosition(0, 0);
    setAnchorPoint({0, 0});
    std::string header = LocalizationHelper::localizeString("game_mode_header");

    auto shadow = MenuArt::label(kHeaderFont, header, {0, 0});
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(kShadowOpacity);
    shadow->setPosition(tablet ? kShadow.tablet : kShadow.phone);
    addChild(shadow, 0, kHeaderShadowTag);
    auto top = MenuArt::label(kHeaderFont, header, {0, 0});
    top->setPosition(tablet ? kHeader.tablet : kHeader.phone);
    addChild(top, 0, kHeaderTag);

    int stars = progress::GameData::getGameState()->getTotalStarsForGame();
    float maxWidth = tablet ? kTabletModeWidth : kPhoneModeWidth;
    for (int i = 0; i < 3; ++i) {
        auto label = MenuArt::label(kModeFont, LocalizationHelper::localizeString(kModeKeys[i]), {0.5f, 0.5f});
        label->setPosition(tablet ? kModes[i].tablet : kModes[i].phone);
        float w = label->boundingBox().size.width;
        // The measured width includes the current scale, so that scale is multiplied, not
        // replaced: 137.5 against 110 shrinks it by 0.8.
        if (w > maxWidth) label->setScale(label->getScale() * maxWidth / w);
        BitmapLabelHelper::alignToPixels(*label);
        // The first mode is never locked, and a total equal to the threshold already opens a mode.
        bool locked = (i == 1 && stars < progress::GameState::kAdvancedModeStars) ||
                      (i == 2 && stars < progress::GameState::kProModeStars);
        if (locked) label->setOpacity(kDimmedOpacity);
        // Gives tags 3, 4 and 5, so the mode tags must stay consecutive and in the order of the
        // keys.
        addChild(label, 0, kNormalTag + i);
    }
}
