/*
 * Builds one menu with a back button and a button for each entry of kLanguages, and turns a press
 * into a language change followed by a scene change. The index into kLanguages ties everything
 * together: it gives a button its slot, its tag and the entry its callback uses. The screen is
 * built once in init and emptied in onExit.
 */
#include "menus/options/LanguageChange.h"

#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/TargetScene.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/SettingsFrame.h"
#include "menus/options/OptionsLanguageButton.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kTitleKey = "options_language_title";
// Slot (column 0, row 0) and the steps to the next column and row: the
// same slots as the options screen's buttons.
constexpr engine::Vec2 kTabletFirst{345, 530}, kTabletStep{350, -92};
constexpr engine::Vec2 kPhoneFirst{157, 233}, kPhoneStep{175, -44};

// Integer division gives the column and the remainder the row. With four rows, i = 5 is column 1,
// row 1: tablet (345 + 350, 530 - 92) = (695, 438), phone (332, 189) before the x shift.
engine::Vec2 slot(int i)
{
    float column = static_cast<float>(i / LanguageChange::kRowsPerColumn);
    float row = static_cast<float>(i % LanguageChange::kRowsPerColumn);
    if (PDHelper::currentDeviceIsiPad()) return {kTabletFirst.x + kTabletStep.x * column, kTabletFirst.y + kTabletStep.y * row};
    return {PDHelper::getWidthForiPhoneWithShift(kPhoneFirst.x + kPhoneStep.x * column), kPhoneFirst.y + kPhoneStep.y * row};
}

} // namespace

engine::SceneRef LanguageChange::scene() { return PDScene::sceneWithLayer(layer()); }

LanguageChangeRef LanguageChange::layer()
{
    auto screen = std::make_shared<LanguageChange>();
    screen->init();
    return screen;
}

void LanguageChange::init()
{
    loadTextureAtlases({"hud_global", "options_elements"});
    auto title = SettingsFrame::addTo(*this, kTitleKey);

    std::weak_ptr<LanguageChange> weak = std::static_pointer_cast<LanguageChange>(self());
    // The back button must stay first, because items.front() is what the title is kept clear of
    // below.
    std::vector<engine::MenuItemRef> items{SettingsFrame::backButton([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->backToMenuButtonClicked();
    })};
    SettingsFrame::keepTitleClearOf(*title, *items.front());
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        // The callbacks hold the screen weakly: the screen owns the menu and its items, so a
        // strong pointer would form a cycle.
        auto button = OptionsLanguageButton::buttonWithTarget(
            [weak, i](engine::MenuItem*) {
                if (auto s = weak.lock()) s->languageButtonClicked(i);
            },
            OptionsLanguageButton::titleForLanguage(kLanguages[i].code));
        button->setPosition(slot(static_cast<int>(i)));
        button->setTag(kFirstLanguageTag + static_cast<int>(i));
        items.push_back(button);
    }
    auto menu = engine::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuTag);
}

void LanguageChange::backToMenuButtonClicked()
{
    LogAPIHelper::logEvent(analytics::kLanguageClickButton, {{"button", "Back button"}});
    SettingsFrame::goTo(TargetScene::kOptions);
}

void LanguageChange::languageButtonClicked(std::size_t index)
{
    // The index is unsigned, so this one test covers both ends of the range.
    if (index >= kLanguages.size()) return;
    LogAPIHelper::logEvent(analytics::kLanguageClickButton, {{"button", kLanguages[index].button}});
    // The language must change before the scene does, since the next screen reads its texts while
    // it is built.
    LocalizationHelper::changeLanguageTo(kLanguages[index].code);
    // Leaving through the back handler logs a second event, "Back button", after the language's
    // own.
    backToMenuButtonClicked();
}

void LanguageChange::onEnter()
{
    LogAPIHelper::logEvent(analytics::kLanguageOpenScreen);
    PDScene::onEnter();
}

void LanguageChange::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    // Done once the transition is over, when the outgoing scene no longer needs its pictures.
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    engine::TextureCache::shared().removeUnusedTextures();
}

void LanguageChange::onExit()
{
    removeAllChildrenWithCleanup(true);
    PDScene::onExit();
}

void LanguageChange::dumpState(nlohmann::json& state) const
{
    state["currentLanguage"] = LocalizationHelper::getCurrentLanguage();
}
