// The dims behind menus and ceremonies that take every touch say so in the
// scene dump ("modal"), so what they cover counts as inactive; a picture
// that is merely see-through says nothing of the kind.
#include "GameWorld.h"

#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/SceneDump.h"
#include "engine/nodes/Sprite.h"
#include "platform/host/NotificationCenter.h"
#include "play/pause/IngameMenuBackground.h"
#include "play/trophy/TrophyAwardStandIn.h"
#include "play/trophy/TrophyBackgroundBlack.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace playtest;

namespace {

constexpr int kArchitecture = 2;

// Goes through the dump, not the node's type, so it tests what a reader of the dump would see. A
// node that dumps no "state", or a state without "modal", reads as false.
bool modal(const engine::Node& n) { return engine::SceneDump::node(n).value("state", nlohmann::json::object()).value("modal", false); }

// Classes of the shown nodes that dump the mark, in drawing order of the dump.
void shownModal(const nlohmann::json& node, std::vector<std::string>& out)
{
    // A hidden node ends the walk for its whole subtree, so a marked dim under an invisible parent
    // is not listed. A missing "visible" counts as shown.
    if (!node.value("visible", true)) return;
    if (node.value("state", nlohmann::json::object()).value("modal", false)) out.push_back(node["class"]);
    // "children" and "class" are read without a default, unlike the keys above: operator[] on a
    // const json cannot add a missing key, so the dump has to carry them.
    for (const auto& child : node["children"]) shownModal(child, out);
}

std::vector<std::string> shownModal(const engine::Node& root)
{
    std::vector<std::string> out;
    shownModal(engine::SceneDump::node(root), out);
    return out;
}

} // namespace

TEST(ModalDim, ThePauseMenuBackdropMarksTheHUDBehindItInactiveOnlyWhileTheMenuShows)
{
    GameWorld w;
    ASSERT_NE(w.openGame(kArchitecture, 1), nullptr);
    w.seconds(1);
    // The same scene object is dumped before and after the pause, so the backdrop must appear
    // inside the running scene for the last check to hold.
    const auto& scene = *engine::Director::shared().getRunningScene();
    EXPECT_EQ(shownModal(scene), std::vector<std::string>{}) << "in play, nothing is behind a dim";
    platform::NotificationCenter::shared().postNotification("pauseGame");
    w.seconds(1);
    EXPECT_EQ(shownModal(scene), std::vector<std::string>{"IngameMenuBackground"});
}

TEST(ModalDim, OnlyDimsWhosePopupTakesEveryTouchCarryTheMark)
{
    GameWorld w;
    auto plainDim = engine::LayerColor::create({0, 0, 0, 140});
    auto seeThrough = std::make_shared<engine::Sprite>();
    seeThrough->setOpacity(128);
    auto standIn = play::TrophyAwardStandIn::awardTrophyWithID(3);
    struct Case {
        const char* what;
        engine::NodeRef node;
        bool modal;
    };
    const std::vector<Case> cases{
        {"the pause and editor menus' backdrop", play::IngameMenuBackground::background(), true},
        {"the trophy ceremony's black", play::TrophyBackgroundBlack::background(), true},
        {"the plain trophy award's dark", standIn->getChildByTag(play::TrophyAwardStandIn::kDarkTag), true},
        {"a translucent colour layer", plainDim, false},
        {"a half-faded sprite", seeThrough, false},
    };
    for (const auto& c : cases) {
        // A null node must end the test here, because the next line dereferences it.
        ASSERT_TRUE(c.node) << c.what;
        EXPECT_EQ(modal(*c.node), c.modal) << c.what;
    }
}
