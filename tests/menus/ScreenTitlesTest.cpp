// The big titles of the level grid and of the pack pages over the shipped
// art, on every device profile in every language: their letters inside the
// window, clear of the back button and of what lies below them (the grid's
// first row with its corner marks; the cards and thumbnails of every page),
// and no smaller than readable.
#include "ShippedArtMenusTest.h"

#include "engine/nodes/LabelBMFont.h"
#include "fakes/NodeBoxes.h"
#include "frame/ui/BackButton.h"
#include "menus/levels/LevelButton.h"
#include "menus/levels/LevelSelection.h"
#include "menus/packs/PDLevelpackCard.h"
#include "menus/packs/PDLevelpackSelectionScene.h"
#include "menus/packs/PDLevelpackThumbnail.h"

#include <cmath>
#include <functional>

namespace {
// Each profile is paired with each shipped language, so a title that is too long in just one
// translation is still caught on the narrowest screen.
constexpr const char* kProfiles[] = {"tablet", "tablet-retina", "phone", "phone-retina", "phone-568"};
// Least letter size in points as drawn, after every scaling; a size equal to the limit passes.
constexpr float kPhoneMinimum = 9, kTabletMinimum = 12;
// Half a point of slack for rounding.
constexpr float kSlack = 0.5f;

using fakes::meet;

// What one screen shows under and beside its title.
struct Shown {
    // Stays null when the screen or its label was not found; checkEverywhere then stops on that
    // before it reads anything else.
    std::shared_ptr<engine::LabelBMFont> title;
    engine::Rect back;
    // The name goes only into the failure message; the box is in window coordinates, like the
    // letters it is held against.
    std::vector<std::pair<std::string, engine::Rect>> below;
};
} // namespace

// Holds the checks both screens share. Each test hands in one callback that builds its scene and
// one that gathers a Shown from the running screen, so the layout rules are written once.
class ScreenTitles : public ShippedArtMenusTest {
protected:
    // The order matters: startOn sets device and language before `make` builds the scene, and
    // `look` runs only once that scene is on. A failed ASSERT leaves the whole function, so the
    // remaining combinations are not tried; a failed EXPECT lets them go on.
    void checkEverywhere(const std::string& key, const std::function<engine::SceneRef()>& make,
                         const std::function<Shown()>& look)
    {
        for (const char* profile : kProfiles)
            for (const char* language : LocalizationHelper::kShippedLanguages) {
                SCOPED_TRACE(std::string(profile) + " " + language);
                startOn(profile, language);
                runScreen(make());
                const Shown shown = look();
                ASSERT_TRUE(shown.title);
                ASSERT_EQ(shown.title->getString(), LocalizationHelper::localizeString(key));
                const auto& title = *shown.title;
                const engine::Rect letters = fakes::lettersBox(title);
                const engine::Size w = win();

                // The sides are measured on the letters alone, while the top edge takes the
                // label's whole line box and allows the slack.
                EXPECT_GE(letters.minX(), 0);
                EXPECT_LE(letters.maxX(), w.width);
                EXPECT_LE(windowBox(title).maxY(), w.height + kSlack) << "its line leaves the window";
                EXPECT_FALSE(meet(letters, shown.back)) << "under the back button";
                // With an empty list the loop below would pass without having compared anything.
                ASSERT_FALSE(shown.below.empty());
                for (const auto& [what, box] : shown.below) EXPECT_FALSE(meet(letters, box)) << "on " << what;

                const auto& font = title.font();
                ASSERT_TRUE(font);
                // Font size over content scale gives points, and the drawn height over the label's
                // own height gives the scale it ends up with. A 48 font at content scale 2, on a
                // label 30 high drawn 15 high, gives 48 / 2 * 0.5 = 12, which just passes on a
                // tablet.
                const float size = font->configuration().fontSize / font->contentScale() *
                                   windowBox(title).size.height / title.getContentSize().height;
                EXPECT_GE(size, platform::DeviceProfile::current().isTablet() ? kTabletMinimum : kPhoneMinimum);
            }
    }
};

TEST_F(ScreenTitles, TheLevelGridsTitleStandsClearOfTheBackButtonAndTheFirstRow)
{
    checkEverywhere("level_selection_title", [] { return LevelSelection::sceneWithLevelsPack(2); },
                    [this] {
                        Shown shown;
                        auto s = screen<LevelSelection>();
                        if (!s) return shown;
                        const std::string text = LocalizationHelper::localizeString("level_selection_title");
                        // The label is picked by its localized text; if several match, the last
                        // one found is kept.
                        for (const auto& l : all<engine::LabelBMFont>(s))
                            if (l->getString() == text) shown.title = l;
                        auto menu = s->getChildByTag(LevelSelection::kButtonMenuTag);
                        if (menu && !menu->getChildren().empty()) shown.back = windowBox(*menu->getChildren().front());
                        // Each box runs from the button's bottom edge up to marksTop() instead of
                        // its content height, so that the corner marks count too. Children of
                        // other types are skipped.
                        if (auto grid = s->getChildByTag(LevelSelection::kGridTag))
                            for (const auto& child : grid->getChildren())
                                if (auto button = std::dynamic_pointer_cast<LevelButton>(child))
                                    shown.below.emplace_back(
                                        "level " + std::to_string(button->getLevelID()),
                                        fakes::windowBox(*button, engine::Rect{0, 0, button->getContentSize().width, button->marksTop()}));
                        return shown;
                    });
}

TEST_F(ScreenTitles, ThePackPagesTitleStandsClearOfTheBackButtonAndOfEveryPagesCardsAndThumbnails)
{
    checkEverywhere("levelpack_selection_title", [] { return PDLevelpackSelectionScene::sceneWithLevelPack(1); },
                    [this] {
                        Shown shown;
                        auto s = screen<PDLevelpackSelectionScene>();
                        if (!s) return shown;
                        shown.title = std::dynamic_pointer_cast<engine::LabelBMFont>(s->getTitle());
                        for (const auto& item : s->getMenu()->getChildren())
                            if (std::dynamic_pointer_cast<BackButton>(item)) shown.back = windowBox(*item);
                        // The title stays while the pages scroll: each page's
                        // pictures are seen where that page comes to rest.
                        auto pages = s->getPagesContainer();
                        const float width = win().width;
                        for (const auto& child : pages->getChildren()) {
                            // Stays null for a child that is neither thumbnail nor card, and that
                            // child is then passed over.
                            engine::NodeRef picture;
                            std::string what;
                            if (auto thumbnail = std::dynamic_pointer_cast<PDLevelpackThumbnail>(child)) {
                                picture = thumbnail->getIcon();
                                what = "thumbnail " + std::to_string(thumbnail->getLevelpackID());
                            } else if (auto card = std::dynamic_pointer_cast<PDLevelpackCard>(child)) {
                                picture = card->getBackgroundContainer()->getChildByTag(PDLevelpackCard::kCardPictureTag);
                                what = "card " + std::to_string(card->getLevelpackID());
                            }
                            if (!picture) continue;
                            engine::Rect box = windowBox(*picture);
                            // Taking off the container's scroll gives the place within the pages,
                            // and the middle decides the page, so a picture overhanging a page
                            // edge still counts where its centre lies. With width 1024 and the
                            // container at -1024, a middle at 1536 gives floor(2560 / 1024) = page
                            // 2.
                            const float page = std::floor((box.midX() - pages->getPositionX()) / width);
                            // Moves the box to where it sits once its page is at rest: in that
                            // example the shift is -1024 + 2 * 1024 = 1024, which brings the
                            // middle from 1536 to 512.
                            box.origin.x -= pages->getPositionX() + page * width;
                            shown.below.emplace_back(what, box);
                        }
                        return shown;
                    });
}
