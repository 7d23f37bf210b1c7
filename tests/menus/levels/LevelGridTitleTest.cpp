// The level grid's title over the shipped art, on every device profile in
// every language: its letters inside the window, clear of the back button and
// of the first row (its corner marks included), and no smaller than readable.
#include "ShippedArtMenusTest.h"

#include "engine/nodes/LabelBMFont.h"
#include "frame/text/BitmapLabelHelper.h"
#include "menus/levels/LevelButton.h"
#include "menus/levels/LevelSelection.h"

namespace {
// Measures the title and its neighbours as boxes in window coordinates and requires them to stay
// apart, for each pairing of a listed profile with a shipped language. Each pass starts over with
// a new director, art, texts and game state, since the font and the text both change the title's
// size. The box of the letters is used against the buttons and the window's sides, the box of the
// whole line against its top.
constexpr const char* kProfiles[] = {"tablet", "tablet-retina", "phone", "phone-retina", "phone-568"};
constexpr float kPhoneMinimum = 9, kTabletMinimum = 12;
// Half a point of slack for rounding.
constexpr float kSlack = 0.5f;

engine::Rect boxOf(const engine::Node& node, const engine::Rect& local)
{
    // Two opposite corners are enough while the node is not rotated; the min and abs calls below
    // keep the size positive if it is mirrored.
    const engine::Vec2 a = node.convertToWorldSpace(local.origin);
    const engine::Vec2 b = node.convertToWorldSpace({local.maxX(), local.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
bool meet(const engine::Rect& a, const engine::Rect& b)
{
    // The comparisons are strict, so boxes that only share an edge do not meet: 0 to 10 and 10 to
    // 20 are apart.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}
} // namespace

class LevelGridTitle : public ShippedArtMenusTest {};

TEST_F(LevelGridTitle, TitleStandsClearOfTheBackButtonAndTheFirstRow)
{
    for (const char* profile : kProfiles)
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(std::string(profile) + " " + language);
            engine::Director::resetShared();
            // Has to precede the profile, because loading the art resets the texts and applies the
            // language remembered here.
            useLanguage(language);
            useProfileWithShippedArt(profile);
            freshGameState();
            runScreen(LevelSelection::sceneWithLevelsPack(2));
            auto s = screen<LevelSelection>();
            ASSERT_TRUE(s);
            const std::string text = LocalizationHelper::localizeString("level_selection_title");
            std::shared_ptr<engine::LabelBMFont> title;
            // The title is recognised by its text in the current language; if several labels carry
            // it, the last one counts.
            for (const auto& l : all<engine::LabelBMFont>(s))
                if (l->getString() == text) title = l;
            ASSERT_TRUE(title) << text;
            const engine::Rect letters = boxOf(*title, BitmapLabelHelper::lettersBox(*title));
            const engine::Size w = win();

            EXPECT_GE(letters.minX(), 0);
            EXPECT_LE(letters.maxX(), w.width);
            EXPECT_LE(windowBox(*title).maxY(), w.height + kSlack) << "its line leaves the window";

            auto menu = s->getChildByTag(LevelSelection::kButtonMenuTag);
            ASSERT_TRUE(menu && !menu->getChildren().empty());
            // Relies on the back button being the menu's first child.
            const auto& back = menu->getChildren().front();
            const engine::Rect backBox = windowBox(*back);
            EXPECT_FALSE(meet(letters, backBox)) << "under the back button";

            auto grid = s->getChildByTag(LevelSelection::kGridTag);
            ASSERT_TRUE(grid && !grid->getChildren().empty());
            for (const auto& child : grid->getChildren()) {
                auto button = std::dynamic_pointer_cast<LevelButton>(child);
                ASSERT_TRUE(button);
                // The height reaches up to the marks' top instead of the content size, so a title
                // touching only a mark fails too.
                const engine::Rect face = boxOf(*button, engine::Rect{0, 0, button->getContentSize().width, button->marksTop()});
                EXPECT_FALSE(meet(letters, face)) << "on level " << button->getLevelID();
            }
            const auto& font = title->font();
            ASSERT_TRUE(font);
            // The font's size in points times the scale the label ends up with in the window. A 48
            // font at content scale 2 on a label scaled to 0.5 gives 48 / 2 * 0.5 = 12, just
            // enough on a tablet.
            const float size = font->configuration().fontSize / font->contentScale() *
                               windowBox(*title).size.height /
                               title->getContentSize().height;
            EXPECT_GE(size, platform::DeviceProfile::current().isTablet() ? kTabletMinimum : kPhoneMinimum);
        }
}
