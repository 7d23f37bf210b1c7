// The play screens' texts over the shipped art, on every device profile in
// every language: the level number inside the window and its panel, the
// completion popup on screen with its header inside it and clear of the score
// line, the pack-complete and unlock texts on their panels, and the tutorial
// notes inside their popups at a readable size.
#include "TextFit.h"

#include "engine/nodes/LabelBMFont.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDScene.h"
#include "platform/host/DeviceProfile.h"
#include "play/hud/HUDHintTop.h"
#include "play/hud/HUDLevelCompletePopup.h"
#include "play/hud/HUDLevelPackCompletePopup.h"
#include "play/hud/HUDNotificationPopup.h"
#include "play/hud/LevelNumberPanel.h"
#include "play/tutorial/Tutorial.h"

#include <gtest/gtest.h>

#include <memory>

using namespace playtest;
using play::HUDLayer;

namespace {

// Where the completion popup rests once shown (tablet / phone).
constexpr float kPopupRestTablet = 650, kPopupRestPhone = 275;

// Adds a HUD to the world prepared by the base fixture. The tests call use() first to pick the
// device and language, then hud(), so the art and the texts are made for that pair.
class HUDTextFit : public TextFitTest {
protected:
    play::HUDLayerRef hud()
    {
        auto sheets = std::make_shared<PDScene>();
        sheets->loadTextureAtlases({"hud_global", "hud_game", "ingame_menu"});
        m_world->stage().scene().addChild(sheets);
        auto h = HUDLayer::hudForLevelPack(2);
        m_world->stage().scene().addChild(h);
        // One frame is run before the nodes are handed out for measuring.
        m_world->frames(1);
        return h;
    }
};

} // namespace

TEST_F(HUDTextFit, LevelNumberStaysInsideTheWindowAndItsPanel)
{
    // Level number and pack size, chosen for the shortest and longest texts: one digit of one, one
    // of two, and two of two.
    const int cases[][2] = {{1, 8}, {8, 8}, {1, 20}, {20, 20}};
    for (const char* profile : kProfiles)
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            // Names the device and language in any failure inside this pass, since the same checks
            // run for each pair.
            SCOPED_TRACE(std::string(profile) + " " + language);
            use(profile, language);
            auto h = hud();
            auto panel = h->getChildByTag(HUDLayer::kLevelNumberPanelTag);
            ASSERT_TRUE(panel);
            auto label = panel->getChildByTag<engine::LabelBMFont>(play::LevelNumberPanel::kLabelTag);
            ASSERT_TRUE(label);
            for (const auto& c : cases) {
                // The same label is reused for the cases, so the box has to be measured again
                // after each change of text.
                h->setCurrentLevelID(c[0], c[1]);
                const engine::Rect box = windowBox(*label);
                EXPECT_TRUE(inside(box, window())) << "\"" << label->getString() << "\" " << describe(box);
                EXPECT_TRUE(inside(box, windowBox(*panel)))
                    << "\"" << label->getString() << "\" " << describe(box) << " off " << describe(windowBox(*panel));
                // The small tolerance absorbs rounding when the text was scaled down to exactly
                // the minimum size.
                EXPECT_GE(points(*label), m_minimum - 0.01f) << "\"" << label->getString() << "\"";
            }
        }
}

TEST_F(HUDTextFit, CompletionPopupRestsOnScreenWithItsHeaderInsideAndAboveTheScores)
{
    for (const char* profile : kProfiles)
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(std::string(profile) + " " + language);
            use(profile, language);
            auto h = hud();
            auto popup = h->getChildByTag<play::HUDLevelCompletePopup>(HUDLayer::kLevelCompletePopupTag);
            ASSERT_TRUE(popup);
            // Read after use(), because that call decides which device profile is current.
            const bool tablet = platform::DeviceProfile::current().isTablet();
            // The popup is put at its resting height by hand instead of playing its entrance, so
            // the measurement does not depend on timing. The horizontal position is left as the
            // HUD set it.
            popup->setPosition(popup->getPositionX(), tablet ? kPopupRestTablet : kPopupRestPhone);
            const engine::Rect box = windowBox(*popup);
            EXPECT_TRUE(inside(box, window())) << "popup at rest " << describe(box);

            // The score line at its longest: every count's text and the time.
            std::vector<engine::Rect> scores;
            auto time = popup->getChildByTag<engine::LabelBMFont>(play::HUDLevelCompletePopup::kPlayTimeLabelTag);
            ASSERT_TRUE(time);
            // 599 seconds is 9:59, the longest time below ten minutes.
            popup->setTime(599);
            scores.push_back(letters(*time));
            auto count = popup->getChildByTag<engine::LabelBMFont>(play::HUDLevelCompletePopup::kTimeScoreLabelTag);
            ASSERT_TRUE(count);
            // One label shows these three texts in turn while counting, so each is set and
            // measured separately. The widest may be a different one in each language.
            for (const char* format : {"Time: %d", "Stars: %d", "Total: %d"}) {
                // The score is formatted through the translation, so the measured text is the one
                // a player sees, with a five-digit number.
                count->setString(LocalizationHelper::localizeFormat(format, {14000}));
                scores.push_back(letters(*count));
                EXPECT_TRUE(inside(scores.back(), box)) << "\"" << count->getString() << "\"";
            }
            // The header is found by its translated text rather than by a tag; if no label carries
            // that text the pointer stays null and the assertion below names the title.
            const std::string title = LocalizationHelper::localizeString("hud_game_header_level_completed");
            engine::LabelBMFont* header = nullptr;
            for (const auto& child : popup->getChildren())
                if (auto l = std::dynamic_pointer_cast<engine::LabelBMFont>(child); l && l->getString() == title)
                    header = l.get();
            ASSERT_TRUE(header) << title;
            const engine::Rect head = letters(*header);
            EXPECT_TRUE(inside(head, box)) << "\"" << title << "\" " << describe(head) << " off " << describe(box);
            // Heights grow upward, so the bottom of the header must lie strictly above the top of
            // each score text. Letter bounds are compared because they hug the drawn text more
            // closely than the label's own box.
            for (const auto& line : scores)
                EXPECT_GT(head.minY(), line.maxY()) << "\"" << title << "\" " << describe(head) << " on the score line "
                                                    << describe(line);
            EXPECT_GE(points(*header), m_minimum);
        }
}

TEST_F(HUDTextFit, TutorialNotesAreReadableInsideTheirPopups)
{
    // A note is reached by way of its step's layer and then its popup; the text has the same tag
    // in each popup.
    struct Note {
        unsigned step;
        int layer, popup;
    };
    // Step 2 appears twice because its layer holds two popups with a note of their own.
    const Note notes[] = {{1, play::Tutorial::kStepOneTag, play::Tutorial::kSmallPopupTag},
                          {2, play::Tutorial::kStepTwoTag, play::Tutorial::kFirstPopupTag},
                          {2, play::Tutorial::kStepTwoTag, play::Tutorial::kSecondPopupTag},
                          {3, play::Tutorial::kStepThreeTag, play::Tutorial::kFinalPopupTag}};
    for (const char* profile : kProfiles)
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(std::string(profile) + " " + language);
            use(profile, language);
            for (const Note& n : notes) {
                // A new tutorial is built for each note and set to its step before it enters the
                // scene.
                auto t = play::Tutorial::create();
                t->setCurrentStep(n.step);
                m_world->stage().scene().addChild(t, 100);
                auto popup = t->getChildByTag(n.layer)->getChildByTag(n.popup);
                ASSERT_TRUE(popup);
                auto note = popup->getChildByTag<engine::LabelBMFont>(play::Tutorial::kPopupTextTag);
                ASSERT_TRUE(note);
                EXPECT_TRUE(inside(letters(*note), windowBox(*popup))) << note->getString() << " " << describe(letters(*note));
                // Needed besides the check above: a note can fit its popup while the popup itself
                // hangs off the screen.
                EXPECT_TRUE(inside(windowBox(*popup), window())) << describe(windowBox(*popup));
                EXPECT_GE(points(*note), m_minimum) << note->getString();
                // The same world serves the four notes, so the tutorial is taken out before the
                // next one is added.
                t->removeFromParent();
            }
        }
}

TEST_F(HUDTextFit, PackCompleteAndUnlockTextsStayOnTheirPanels)
{
    // A pack score beyond any a player can reach, for the longest score line.
    constexpr unsigned kLargestScore = 260000;
    for (const char* profile : kProfiles)
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(std::string(profile) + " " + language);
            use(profile, language);
            auto h = hud();
            auto pack = h->getChildByTag<play::HUDLevelPackCompletePopup>(HUDLayer::kLevelPackCompletePopupTag);
            ASSERT_TRUE(pack);
            // A score above zero also makes the score line visible, and hidden labels are skipped
            // below, so this has to come before the labels are gathered.
            pack->setScore(kLargestScore);
            const engine::Rect packBox = windowBox(*pack);
            std::vector<std::shared_ptr<engine::LabelBMFont>> lines;
            // Goes over the children instead of known tags, so a label added to the popup later is
            // checked as well.
            for (const auto& child : pack->getChildren())
                if (auto l = std::dynamic_pointer_cast<engine::LabelBMFont>(child); l && l->isVisible()) {
                    EXPECT_TRUE(inside(letters(*l), packBox)) << "\"" << l->getString() << "\" " << describe(letters(*l));
                    EXPECT_GE(points(*l), m_minimum) << "\"" << l->getString() << "\"";
                    lines.push_back(l);
                }
            // Starting the second index after the first compares each pair once and never a label
            // with itself; three labels give three pairs.
            for (std::size_t i = 0; i < lines.size(); ++i)
                for (std::size_t j = i + 1; j < lines.size(); ++j) {
                    const engine::Rect a = letters(*lines[i]), b = letters(*lines[j]);
                    // Two boxes overlap only when their ranges meet on both axes. The comparisons
                    // are strict, so boxes that merely touch, such as 0 to 10 and 10 to 20, pass.
                    EXPECT_FALSE(a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY())
                        << "\"" << lines[i]->getString() << "\" on \"" << lines[j]->getString() << "\"";
                }

            auto note = h->getChildByTag<play::HUDNotificationPopup>(HUDLayer::kNotificationPopupTag);
            ASSERT_TRUE(note);
            auto label = note->getChildByTag<engine::LabelBMFont>(play::HUDNotificationPopup::kLabelTag);
            ASSERT_TRUE(label);
            for (int content : {play::HUDNotificationPopup::kLevelPackUnlocked, play::HUDNotificationPopup::kAdvancedModeUnlocked,
                                play::HUDNotificationPopup::kProModeUnlocked}) {
                // The text is measured straight after the call, without running frames. Label and
                // popup are measured at the same moment, so the result holds wherever the popup is
                // on its way in.
                note->showWithDelay(0, content);
                EXPECT_TRUE(inside(letters(*label), windowBox(*note))) << "\"" << label->getString() << "\"";
                EXPECT_GE(points(*label), m_minimum) << "\"" << label->getString() << "\"";
            }
        }
}

TEST_F(HUDTextFit, TurnHintsAreReadableInsideTheirPlates)
{
    for (const char* profile : kProfiles)
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(std::string(profile) + " " + language);
            use(profile, language);
            auto hint = play::HUDHintTop::hint();
            // Placed at the middle of the window, as the hint is tested here without the HUD that
            // would position it.
            hint->setPosition(window().size.width / 2, window().size.height / 2);
            m_world->stage().scene().addChild(hint);
            // The two plates are reached differently, one by tag and the other through an
            // accessor, but then share the same checks.
            std::vector<engine::NodeRef> plates{hint->getChildByTag(play::HUDHintTop::kRotateHintTag), hint->topSprite()};
            for (const auto& plate : plates) {
                ASSERT_TRUE(plate);
                // The text is expected to be the last child of its plate. Adding a child after it
                // makes the cast fail, and the assertion below reports that.
                auto text = std::dynamic_pointer_cast<engine::LabelBMFont>(plate->getChildren().back());
                ASSERT_TRUE(text);
                EXPECT_TRUE(inside(letters(*text), windowBox(*plate))) << text->getString() << " " << describe(letters(*text));
                EXPECT_GE(points(*text), m_minimum) << text->getString();
            }
            // Removed at the end of the pass so the hint does not outlast the checks made on it.
            hint->removeFromParent();
        }
}
