// Every text of the game-mode cards and the trophy plate, in every language
// on every device profile: inside the window and inside its card or plate.
#include "ShippedArtMenusTest.h"

#include "engine/nodes/LabelBMFont.h"
#include "menus/modes/GameModeCardButton.h"
#include "menus/modes/GameModeInfo.h"
#include "menus/modes/GameModeSelection.h"
#include "menus/trophies/TrophyRoom.h"
#include "play/trophy/TrophyTitle.h"
#include "progress/state/GameState.h"

namespace {
// Device profiles the tests go through. With each of them every shipped language is tried, as a
// text that fits on one window may be too long on another.
constexpr const char* kProfiles[] = {"tablet", "tablet-retina", "phone", "phone-retina", "phone-568"};
// Half a point of slack for rounding in the glyph boxes.
constexpr float kSlack = 0.5f;
using fakes::describe;
using fakes::inside;
} // namespace

class Legibility : public ShippedArtMenusTest {
protected:
    engine::Rect window() const { return {0, 0, win().width, win().height}; }
    // Every label under `node`, with its text.
    static std::vector<engine::LabelBMFontRef> labels(const engine::NodeRef& node) { return all<engine::LabelBMFont>(node); }
};

TEST_F(Legibility, GameModeCardTextsStayOnTheirCards)
{
    for (const char* profile : kProfiles)
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(std::string(profile) + " " + language);
            startOn(profile, language);
            // Once all open (play buttons, the marker on Advanced), once all but Normal locked.
            for (int stars : {60, 0}) {
                // Begins again from a state without stars. Otherwise the 60 stars of the first
                // pass would still be there when the locked cards are to be checked.
                freshGameState();
                setStars(stars);
                // With 60 stars Advanced is current, and with none Normal is, the one mode that
                // needs no stars.
                state()->setGameMode(stars ? 2 : 1);
                runScreen(GameModeSelection::sceneWithLevelPackID(1, TargetScene::kLevelPackSelection));
                auto s = screen<GameModeSelection>();
                ASSERT_TRUE(s);
                for (int mode = 1; mode <= 3; ++mode) {
                    // The texts and the button of a card are separate nodes. For mode 3 the texts
                    // have the tag kNormalInfoTag + 2, and the button has the tag 3 inside the
                    // card menu.
                    auto card = s->getChildByTag(GameModeSelection::kNormalInfoTag + mode - 1);
                    auto button = s->getChildByTag(GameModeSelection::kCardMenuTag)->getChildByTag(mode);
                    ASSERT_TRUE(card && button);
                    // The button's box serves as the edge of the card, because the node with the
                    // texts need not have the size of the picture.
                    const engine::Rect cardBox = windowBox(*button);
                    for (const auto& label : labels(card)) {
                        // An empty label has next to no box and would pass the check below, so a
                        // missing text has to fail here.
                        ASSERT_FALSE(label->getString().empty()) << "a text is missing on card " << mode;
                        EXPECT_TRUE(inside(windowBox(*label), cardBox))
                            << "\"" << label->getString() << "\" " << describe(windowBox(*label)) << " off card " << mode
                            << " " << describe(cardBox);
                    }
                }
                // Goes over the whole screen once more, which also takes in labels that belong to
                // no card.
                for (const auto& label : labels(s))
                    EXPECT_TRUE(inside(windowBox(*label), window()))
                        << "\"" << label->getString() << "\" " << describe(windowBox(*label)) << " off the window";
            }
        }
}

TEST_F(Legibility, TrophyPlateTextsStayOnThePlate)
{
    for (const char* profile : kProfiles)
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(std::string(profile) + " " + language);
            startOn(profile, language);
            runScreen(TrophyRoom::scene());
            auto room = screen<TrophyRoom>();
            ASSERT_TRUE(room);
            auto plate = room->getChildByTag<play::TrophyTitle>(TrophyRoom::kTitleTag);
            // The plate where it stands once risen.
            plate->stopAllActions();
            // With its actions stopped, the plate stays at this position while all the texts are
            // tried on it.
            plate->setPosition(plate->shownPosition());
            for (int id = 1; id <= 15; ++id)
                for (bool locked : {true, false}) {
                    SCOPED_TRACE(std::to_string(id) + (locked ? " locked" : ""));
                    // The same plate is given one text after another. A locked trophy shows the
                    // common locked title, but the comment is its own in both cases.
                    plate->setHeaderText(locked ? LocalizationHelper::localizeString(TrophyRoom::kLockedKey)
                                                : TrophyRoom::getTitleForTrophyWithID(id),
                                         TrophyRoom::getCommentForTrophyWithID(id));
                    auto big = plate->getChildByTag(play::TrophyTitle::kBigPlateTag);
                    auto normal = plate->getChildByTag(play::TrophyTitle::kNormalPlateTag);
                    // Chosen anew after each change of text, since the plate has two pictures and
                    // the visible one is the one the text must fit.
                    const auto& shown = big->isVisible() ? big : normal;
                    // Without its picture the plate would have an empty box, and the failures
                    // below would blame the texts.
                    ASSERT_GT(shown->getContentSize().width, 0) << "the plate picture is there";
                    const engine::Rect plateBox = windowBox(*shown);
                    for (int tag : {play::TrophyTitle::kTitleTag, play::TrophyTitle::kCommentTag}) {
                        auto label = plate->getChildByTag<engine::LabelBMFont>(tag);
                        const engine::Rect box = windowBox(*label);
                        // Only the left and right edges are compared, with kSlack allowed: for a
                        // plate that begins at 100, a label may begin at 99.5.
                        EXPECT_GE(box.minX(), plateBox.minX() - kSlack) << "\"" << label->getString() << "\"";
                        EXPECT_LE(box.maxX(), plateBox.maxX() + kSlack) << "\"" << label->getString() << "\"";
                        // The window is checked on its own, because a label could lie within a
                        // plate that itself reaches over the edge.
                        EXPECT_GE(box.minX(), -kSlack) << "\"" << label->getString() << "\" off the window";
                        EXPECT_LE(box.maxX(), win().width + kSlack) << "\"" << label->getString() << "\" off the window";
                    }
                }
        }
}
