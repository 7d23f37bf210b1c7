// The spotlights' texts over the shipped art, on every device profile in
// every language: at their given places, inside the window, clear of their
// arrows and at a readable size.
#include "TextFit.h"

#include "engine/nodes/LabelBMFont.h"
#include "frame/text/LocalizationHelper.h"
#include "platform/host/DeviceProfile.h"
#include "play/tutorial/TutorialHighlightGameModes.h"
#include "play/tutorial/TutorialHighlightHint.h"
#include "play/tutorial/TutorialHighlightPro.h"
#include "play/tutorial/TutorialHighlightRestart.h"
#include "play/tutorial/TutorialHighlightStars.h"
#include "play/tutorial/TutorialHighlightTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

using namespace playtest;

namespace {

// Where a member's texts are centred: x from the left (fromRight false) or
// from the right edge, y from the bottom (fromTop false) or from the top;
// the Pro member's x is the window's centre.
struct Place {
    float tabletX, phoneX;
    bool fromRight;
    float tabletY, phoneY;
    bool fromTop;
};

struct Member {
    const char* name;
    std::function<play::TutorialHighlightRef()> make;
    Place text;
    // The hint's second text stands a little higher than its first.
    float secondRaisedTablet = 0, secondRaisedPhone = 0;
    bool centred = false;
};

const Member kMembers[] = {
    {"hint", [] { return play::TutorialHighlightHint::highlight(); }, {302, 151, false, 228, 114, false}, 10, 5},
    {"stars", [] { return play::TutorialHighlightStars::highlight(); }, {380, 190, true, 230, 115, false}},
    {"timer", [] { return play::TutorialHighlightTimer::highlight(); }, {244, 122, true, 230, 115, false}},
    {"restart", [] { return play::TutorialHighlightRestart::highlight(); }, {180, 90, true, 220, 110, true}},
    {"pro", [] { return play::TutorialHighlightPro::highlight(); }, {0, 0, false, 268, 134, false}, 0, 0, true},
    {"game modes", [] { return play::TutorialHighlightGameModes::highlight(); }, {302, 151, false, 228, 114, false}},
};

class TutorialTextFit : public TextFitTest {};

bool overlap(const engine::Rect& a, const engine::Rect& b)
{
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()) > kSlack &&
           std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()) > kSlack;
}

std::ptrdiff_t childIndex(const engine::Node& parent, const engine::Node& child)
{
    const auto& children = parent.getChildren();
    return std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == &child; }) -
           children.begin();
}

} // namespace

TEST_F(TutorialTextFit, SpotlightTextsStayAtTheirPlacesInsideTheWindowClearOfTheirArrows)
{
    for (const char* profile : kProfiles)
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(std::string(profile) + " " + language);
            use(profile, language);
            const bool tablet = platform::DeviceProfile::current().isTablet();
            const engine::Rect win = window();
            for (const Member& m : kMembers) {
                SCOPED_TRACE(m.name);
                auto h = m.make();
                m_world->stage().scene().addChild(h);
                const Place& p = m.text;
                const float x = m.centred ? win.size.width / 2 : tablet ? p.tabletX : p.phoneX;
                const float y = tablet ? p.tabletY : p.phoneY;
                const engine::Vec2 at{p.fromRight ? win.size.width - x : x, p.fromTop ? win.size.height - y : y};
                const engine::Rect arrow = windowBox(*h->getChildByTag(h->arrowTag()));
                const float raised = tablet ? m.secondRaisedTablet : m.secondRaisedPhone;
                for (auto [tag, above] : {std::pair{h->firstTextTag(), 0.0f}, {h->secondTextTag(), raised}}) {
                    auto text = h->getChildByTag<engine::LabelBMFont>(tag);
                    if (!text) continue;
                    const engine::Rect box = letters(*text);
                    EXPECT_NEAR(text->getPositionX(), at.x, kSlack) << text->getString();
                    EXPECT_NEAR(text->getPositionY(), at.y + above, kSlack) << text->getString();
                    EXPECT_TRUE(inside(box, win)) << "\"" << text->getString() << "\" " << describe(box);
                    EXPECT_FALSE(overlap(box, arrow))
                        << "\"" << text->getString() << "\" " << describe(box) << " on its arrow " << describe(arrow);
                    EXPECT_GE(points(*text), m_minimum - 0.01f) << text->getString();
                    // Its plate lies under the whole of it, drawn before it and before the arrow.
                    auto plate = h->getChildByTag(play::TutorialHighlight::textPlateTag(tag));
                    ASSERT_TRUE(plate);
                    EXPECT_TRUE(inside(box, windowBox(*plate))) << describe(box) << " off " << describe(windowBox(*plate));
                    EXPECT_LT(childIndex(*h, *plate), childIndex(*h, *h->getChildByTag(h->arrowTag())));
                }
                h->removeFromParent();
            }
        }
}
