// The spotlights on their own over the shipped art: timings, the number each
// reports, the tap that ends one and tapping switched off and on.
#include "GameWorld.h"

#include "engine/nodes/SceneDump.h"

#include "play/tutorial/TutorialHighlightGameModes.h"
#include "play/tutorial/TutorialHighlightHint.h"
#include "play/tutorial/TutorialHighlightPro.h"
#include "play/tutorial/TutorialHighlightRestart.h"
#include "play/tutorial/TutorialHighlightStars.h"
#include "play/tutorial/TutorialHighlightTimer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace playtest;
using play::TutorialHighlight;

namespace {

// Runs each kind of spotlight on a bare stage, without a tutorial node to lead it, so the test
// itself plays the delegate. A table holds what each kind should do, and two tests walk through
// it: one follows the full timeline from start to hidden, the other reads the scene dump. The rest
// take single kinds through a tap, tapping switched off and on, and a missing delegate.
// Throughout, the end is reported as soon as the fade begins, and the node stays in the scene,
// hidden, when the fade is over.
class Ends final : public play::TutorialHighlightDelegate {
public:
    void highlightIsOver(unsigned n) override { reported.push_back(n); }
    std::vector<unsigned> reported;
};

struct Member {
    const char* name;
    std::function<play::TutorialHighlightRef()> make;
    // Not unique: the hint and the game modes both report 1, so a delegate cannot tell those two
    // apart by number.
    unsigned number;
    float duration;
    // Kept apart from duration because the game modes differ: getDurationTime() gives 8.7 while
    // the spotlight ends after 4 s.
    float hideAfter;
    // Also fixes the tags that follow: with three rectangles the first text has tag 2 + 3 = 5,
    // with the pro member's four it has 6.
    int darkRects;
    bool secondText;
};

const Member kMembers[] = {
    {"hint", [] { return play::TutorialHighlightHint::highlight(); }, 1, 8.7f, 8.7f, 3, true},
    {"stars", [] { return play::TutorialHighlightStars::highlight(); }, 2, 8.7f, 8.7f, 3, true},
    {"timer", [] { return play::TutorialHighlightTimer::highlight(); }, 3, 3.7f, 3.7f, 3, false},
    {"restart", [] { return play::TutorialHighlightRestart::highlight(); }, 4, 4.4f, 4.4f, 3, false},
    {"pro", [] { return play::TutorialHighlightPro::highlight(); }, 5, 8.7f, 8.7f, 4, true},
    {"game modes", [] { return play::TutorialHighlightGameModes::highlight(); }, 1, 8.7f, 4.0f, 3, false},
};

// The opacity of the dark plate under a text; -1 when it has none.
int plate(const TutorialHighlight& h, int textTag)
{
    auto p = h.getChildByTag(TutorialHighlight::textPlateTag(textTag));
    return p ? p->getOpacity() : -1;
}

} // namespace

TEST(TutorialHighlight, EachMemberFadesInChangesItsTextAndEndsOnTimeReportingOnce)
{
    for (const auto& m : kMembers) {
        SCOPED_TRACE(m.name);
        // A new world for each member, so no earlier spotlight or timer is left on the stage.
        GameWorld w;
        auto ends = std::make_shared<Ends>();
        auto h = m.make();
        EXPECT_FALSE(h->isVisible());
        EXPECT_FLOAT_EQ(h->getDurationTime(), m.duration);
        EXPECT_EQ(h->firstTextTag(), 2 + m.darkRects);
        EXPECT_EQ(h->hasSecondText(), m.secondText);
        for (int tag = TutorialHighlight::kFirstDarkTag; tag < h->firstTextTag(); ++tag)
            EXPECT_EQ(h->getChildByTag(tag)->getOpacity(), 0);
        h->setDelegate(ends);
        w.stage().scene().addChild(h);
        h->start();
        EXPECT_TRUE(h->isVisible());
        EXPECT_TRUE(h->tapArea()->isVisible());
        w.seconds(1);
        EXPECT_EQ(h->getChildByTag(TutorialHighlight::kSpotTag)->getOpacity(), TutorialHighlight::kDarkOpacity);
        EXPECT_EQ(h->getChildByTag(h->firstTextTag())->getOpacity(), 255);
        EXPECT_EQ(plate(*h, h->firstTextTag()), TutorialHighlight::kTextPlateOpacity) << "the plate comes with its text";
        EXPECT_EQ(h->getChildByTag(h->arrowTag())->getOpacity(), 255);
        if (m.secondText) {
            EXPECT_EQ(plate(*h, h->secondTextTag()), 0);
            // Reaches 5.2 s after the start, when the change of texts has to be complete, plates
            // included.
            w.seconds(4.2f);
            EXPECT_EQ(h->getChildByTag(h->firstTextTag())->getOpacity(), 0);
            EXPECT_EQ(plate(*h, h->firstTextTag()), 0);
            EXPECT_EQ(h->getChildByTag(h->secondTextTag())->getOpacity(), 255);
            EXPECT_EQ(plate(*h, h->secondTextTag()), TutorialHighlight::kTextPlateOpacity);
        }
        // Ends by itself after its time, fading for 0.7 s.
        const float shown = m.secondText ? 5.2f : 1.0f;
        // Stops 0.1 s short of the end. For the hint that is 8.7 - 5.2 - 0.1 = 3.4 s more, or 8.6
        // s in all; the next 0.2 s crosses the end at 8.7, and 0.8 s after that the 0.7 s fade is
        // over. The game modes wait 4 - 1 - 0.1 = 2.9 s.
        w.seconds(m.hideAfter - shown - 0.1f);
        EXPECT_TRUE(ends->reported.empty());
        w.seconds(0.2f);
        EXPECT_EQ(ends->reported, std::vector<unsigned>{m.number});
        EXPECT_TRUE(h->isVisible()) << "still fading";
        w.seconds(0.8f);
        EXPECT_FALSE(h->isVisible());
        EXPECT_FALSE(h->tapArea()->isVisible());
        EXPECT_EQ(h->getChildByTag(TutorialHighlight::kSpotTag)->getOpacity(), 0);
        EXPECT_EQ(plate(*h, h->firstTextTag()), 0);
        // Checked again after the fade, since hiding must not report a second time.
        EXPECT_EQ(ends->reported.size(), 1u);
    }
}

TEST(TutorialHighlight, ATapEndsItAtOnceWithTheFirstTextAndOnlyOnce)
{
    GameWorld w;
    auto ends = std::make_shared<Ends>();
    auto h = play::TutorialHighlightHint::highlight();
    h->setDelegate(ends);
    w.stage().scene().addChild(h);
    h->start();
    // Early enough that only the first text is up, so the second would still be due if its timer
    // were left running.
    w.seconds(1);
    w.stage().down(0, 900, 100);
    w.frames(1);
    w.stage().up(0, 900, 100);
    w.frames(1);
    EXPECT_EQ(ends->reported, std::vector<unsigned>{1});
    EXPECT_FALSE(h->tapArea()->isVisible());
    // A second tap while it fades and the cancelled timers report nothing more.
    h->skip();
    // Longer than the full 8.7 s, so a timer that survived the tap would have fired by now.
    w.seconds(10);
    EXPECT_EQ(ends->reported.size(), 1u);
    EXPECT_EQ(h->getChildByTag(h->secondTextTag())->getOpacity(), 0) << "the second text never showed";
    EXPECT_FALSE(h->isVisible());
}

TEST(TutorialHighlight, TappingOffKeepsItRunningAndOnAgainShowsTheAreaOnlyWhileVisible)
{
    GameWorld w;
    auto ends = std::make_shared<Ends>();
    auto h = play::TutorialHighlightTimer::highlight();
    h->setDelegate(ends);
    w.stage().scene().addChild(h);
    // Comes before start() to show that starting does not bring the area back while tapping is
    // off.
    h->disableTap();
    h->start();
    EXPECT_FALSE(h->tapArea()->isVisible());
    w.stage().down(0, 500, 400);
    w.frames(1);
    w.stage().up(0, 500, 400);
    w.seconds(1);
    EXPECT_TRUE(ends->reported.empty()) << "no tap area, no skip";
    h->enableTap();
    EXPECT_TRUE(h->tapArea()->isVisible());
    // With the second before it this makes about 4.5 s, past the 3.7 s run and its 0.7 s fade, so
    // the spotlight is hidden when tapping is switched again below.
    w.seconds(3.5f);
    EXPECT_EQ(ends->reported, std::vector<unsigned>{3});
    h->disableTap();
    h->enableTap();
    EXPECT_FALSE(h->tapArea()->isVisible());
}

TEST(TutorialHighlight, WithoutADelegateItsEndReachesNobody)
{
    GameWorld w;
    auto h = play::TutorialHighlightGameModes::highlight();
    w.stage().scene().addChild(h);
    h->start();
    // Covers the 4 s run and the 0.7 s fade, 4.7 s together.
    w.seconds(5);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(h->getParent(), &w.stage().scene()) << "kept, hidden";
}

TEST(TutorialHighlight, ItsDarkRectanglesAloneReadAsAModalDimInTheSceneDump)
{
    // The tap area takes every touch, so what the dark part covers is inactive;
    // the spot, the arrow and the texts are what the player is shown.
    for (const auto& m : kMembers) {
        SCOPED_TRACE(m.name);
        GameWorld w;
        auto h = m.make();
        w.stage().scene().addChild(h);
        // Taken without start(), so the marks have to be there from creation and cannot depend on
        // the fade.
        const nlohmann::json dump = engine::SceneDump::node(*h);
        int modal = 0;
        for (const auto& child : dump["children"]) {
            // A child without a tag becomes -1, which lies below the dark range, so it must not be
            // marked either.
            const int tag = child.value("tag", -1);
            const bool dark = tag >= TutorialHighlight::kFirstDarkTag && tag < h->firstTextTag();
            const bool marked = child.contains("state") && child["state"].value("modal", false);
            EXPECT_EQ(marked, dark) << "child " << tag;
            modal += marked;
        }
        // The count catches what the loop cannot: a rectangle that is missing altogether.
        EXPECT_EQ(modal, m.darkRects);
    }
}
