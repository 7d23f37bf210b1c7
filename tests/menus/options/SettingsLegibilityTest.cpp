// The settings screens built from the shipped bundle in every profile and
// language: every text stays inside the window and the card, clear of the
// buttons and of the other texts.
#include "fakes/ShippedBundle.h"

#include "engine/base/FileUtils.h"
#include "engine/input/MenuItem.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/BackButton.h"
#include "frame/ui/PDUserInterfaceHelper.h"
#include "menus/cloud/CloudSettings.h"
#include "menus/common/SettingsFrame.h"
#include "menus/credits/Credits.h"
#include "menus/options/LanguageChange.h"
#include "menus/options/OptionsScreen.h"
#include "platform/data/Files.h"
#include "platform/services/CloudKeyValueStore.h"
#include "platform/services/LocalGameService.h"
#include "platform/ui/AlertPresenter.h"
#include "progress/catalogue/GameData.h"
#include "progress/cloud/GameStateCloudState.h"
#include "progress/cloud/PDCloudHelper.h"
#include "progress/services/GameKitHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <tuple>

namespace {

// Two texts may share this much of the shorter one's line box (the boxes
// hold the font's whole line height, more than the letters).
constexpr float kLineOverlapShare = 0.3f;
// The empty top of a line box, above the tallest letters.
constexpr float kLineTopShare = 0.12f;
// Points of rounding at the edges.
constexpr float kSlack = 1.0f;
// The cloud notes wrap at this share of the card's width.
constexpr float kNotesWidthOfCard = 0.7f;
// Evenly wrapped: the last line at least this share of the widest.
constexpr float kEvenLastLine = 0.5f;

using Param = std::tuple<const char*, const char*>;  // profile, language

struct Box {
    engine::Rect rect;
    std::string what;
};

engine::Rect worldBox(const engine::Node& node)
{
    engine::Size s = node.getContentSize();
    engine::Vec2 corners[] = {node.convertToWorldSpace({0, 0}), node.convertToWorldSpace({s.width, 0}),
                              node.convertToWorldSpace({0, s.height}), node.convertToWorldSpace({s.width, s.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A text's box may stand out of its panel by the empty top of its line.
bool inside(const engine::Rect& inner, const engine::Rect& outer)
{
    float top = kLineTopShare * inner.size.height;
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack + top;
}

bool clash(const engine::Rect& a, const engine::Rect& b)
{
    float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > kSlack && h > kLineOverlapShare * std::min(a.size.height, b.size.height);
}

class SettingsLegibility : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        auto [profile, language] = GetParam();
        ASSERT_TRUE(fakes::useShippedBundle(profile, language));
        progress::GameData::setGameState(progress::GameState::defaultGameState());

        scratch = std::filesystem::path(PLANDREL_BINARY_DIR) / "test-scratch" /
                  (std::string("legibility.") + profile + "." + language);
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch / "cloud");
        // The crowded forms: a game service to sign in to and a cloud store.
        gameService = std::make_unique<platform::LocalGameService>(scratch / "GameService.plist",
                                                                   std::vector<platform::GameServiceAchievementDescription>{});
        progress::GameKitHelper::installShared(std::make_unique<progress::GameKitHelper>(
            gameService.get(), scratch / "achievements.archive", progress::GameKitHelper::BannerNotifier{},
            platform::AlertPresenter::shared()));
        store = std::make_shared<platform::CloudKeyValueStore>(scratch / "cloud", scratch / "local.plist", "legibility");
        progress::PDCloudHelper::installShared(
            std::make_unique<progress::PDCloudHelper>(store, cloudLocal, platform::AlertPresenter::shared()));
    }
    void TearDown() override
    {
        progress::PDCloudHelper::installShared(nullptr);
        progress::GameKitHelper::installShared(nullptr);
        store.reset();
        gameService.reset();
        fakes::leaveShippedBundle();
        progress::GameData::setGameState(nullptr);
        std::filesystem::remove_all(scratch);
    }

    static bool shown(const engine::Node& node)
    {
        for (const engine::Node* n = &node; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }
    static bool under(const engine::Node& node, const std::function<bool(const engine::Node&)>& test)
    {
        for (const engine::Node* n = node.getParent(); n; n = n->getParent())
            if (test(*n)) return true;
        return false;
    }
    static void walk(const engine::NodeRef& node, const std::function<void(const engine::NodeRef&)>& visit)
    {
        visit(node);
        for (const auto& c : node->getChildren()) walk(c, visit);
    }

    // Checks one screen; `hidden` panels (tags) are shown in turn by the caller.
    void check(const engine::NodeRef& screen, const std::string& name)
    {
        engine::Size w = engine::Director::shared().getWinSize();
        engine::Rect window{0, 0, w.width, w.height};
        auto card = screen->getChildByTag(SettingsFrame::kCardTag);
        ASSERT_TRUE(card);
        engine::Rect cardBox = worldBox(*card);
        std::vector<Box> texts, buttons;
        walk(screen, [&](const engine::NodeRef& n) {
            if (!shown(*n)) return;
            if (auto item = std::dynamic_pointer_cast<engine::MenuItem>(n)) {
                // A switch's states are the switch.
                if (under(*n, [](const engine::Node& p) { return dynamic_cast<const engine::MenuItem*>(&p) != nullptr; })) return;
                buttons.push_back({worldBox(*item), item->className()});
                return;
            }
            auto label = std::dynamic_pointer_cast<engine::LabelBMFont>(n);
            if (!label || label->getString().empty()) return;
            // The scrolling credits show only inside their clip; the buttons fit their own texts.
            if (under(*n, [](const engine::Node& p) { return dynamic_cast<const engine::ClippingNode*>(&p) != nullptr; })) return;
            if (under(*n, [](const engine::Node& p) { return dynamic_cast<const engine::MenuItem*>(&p) != nullptr; })) return;
            engine::Rect r = worldBox(*label);
            texts.push_back({r, "\"" + label->getString() + "\" [" + std::to_string(int(r.minX())) + "," + std::to_string(int(r.minY())) + " " + std::to_string(int(r.maxX())) + "," + std::to_string(int(r.maxY())) + "]"});
        });
        ASSERT_FALSE(texts.empty()) << name;
        for (const auto& t : texts) {
            EXPECT_TRUE(inside(t.rect, window)) << name << ": " << t.what << " leaves the window";
            EXPECT_TRUE(inside(t.rect, cardBox)) << name << ": " << t.what << " leaves the card";
            for (const auto& b : buttons) EXPECT_FALSE(clash(t.rect, b.rect)) << name << ": " << t.what << " runs under " << b.what;
        }
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(clash(texts[i].rect, texts[j].rect)) << name << ": " << texts[i].what << " and " << texts[j].what;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_TRUE(inside(buttons[i].rect, window)) << name << ": " << buttons[i].what << " leaves the window";
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(clash(buttons[i].rect, buttons[j].rect)) << name << ": " << buttons[i].what << " and " << buttons[j].what;
        }
    }

    std::filesystem::path scratch;
    std::unique_ptr<platform::LocalGameService> gameService;
    std::shared_ptr<platform::CloudKeyValueStore> store;
    progress::GameStateCloudState cloudLocal;
};

} // namespace

TEST_P(SettingsLegibility, TextsStayOnTheCardAndClearOfOneAnother)
{
    auto options = OptionsScreen::scene();
    auto screen = options->getChildren().front();
    check(screen, "options");
    screen->getChildByTag(OptionsScreen::kMainPanelTag)->setVisible(false);
    screen->getChildByTag(OptionsScreen::kResetPanelTag)->setVisible(true);
    check(screen, "reset panel");
    // Without the game-service button the slider's header takes the larger font.
    progress::GameKitHelper::installShared(std::make_unique<progress::GameKitHelper>(
        nullptr, scratch / "achievements.archive", progress::GameKitHelper::BannerNotifier{},
        platform::AlertPresenter::shared()));
    check(OptionsScreen::scene()->getChildren().front(), "options without the game service");
    check(LanguageChange::scene()->getChildren().front(), "language");
    check(CloudSettings::scene()->getChildren().front(), "cloud settings");
    check(Credits::scene()->getChildren().front(), "credits");
}

// The cloud screen's notes wrap at seven tenths of the card, into as many
// lines as that width needs, and evenly: no last line left with a word or two.
TEST_P(SettingsLegibility, TheCloudNotesWrapIntoEvenLines)
{
    auto screen = CloudSettings::scene()->getChildren().front();
    auto notes = screen->getChildByTag<engine::LabelBMFont>(CloudSettings::kNotesTag);
    auto card = screen->getChildByTag(SettingsFrame::kCardTag);
    ASSERT_TRUE(notes && card);
    const float width = kNotesWidthOfCard * card->getContentSize().width;
    auto full = engine::LabelBMFont::create(notes->getString(), notes->fntFile(), width, engine::TextAlignment::Center);
    ASSERT_TRUE(full);
    const auto& lines = notes->layout().lineWidths;
    ASSERT_EQ(lines.size(), full->layout().lineWidths.size());
    const float widest = *std::max_element(lines.begin(), lines.end());
    EXPECT_LE(widest, width + kSlack);
    if (lines.size() > 1) EXPECT_GE(lines.back(), kEvenLastLine * widest) << notes->getString();
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, SettingsLegibility,
    ::testing::Combine(::testing::Values("tablet", "tablet-retina", "phone", "phone-retina", "phone-568"),
                       ::testing::Values("en", "de", "fr", "es", "it", "pt", "ru")),
    [](const ::testing::TestParamInfo<Param>& info) {
        std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });
