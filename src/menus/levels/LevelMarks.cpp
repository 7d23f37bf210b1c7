/*
 * Hangs hidden icon sprites and a statistics node on the given node, then finds them again by tag
 * to show, hide or fill them. addMarks has to run first on a node; the showing and setting methods
 * look children up by tag and skip what is missing. No state is kept here: what is visible on the
 * node is the state, which toggleStats reads to choose its next step and dumpMarks reports as
 * JSON.
 */
#include "menus/levels/LevelMarks.h"

#include "engine/nodes/LabelBMFont.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "play/hud/TimePanel.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

constexpr const char* kStatsFont = "levelselect_stats_font.fnt";
// Phone points; a tablet doubles them.
constexpr engine::Vec2 kMarkPlace{49, 48}, kProgressPlace{15, 48};
// Left to right, 8 points apart; index i here goes with kEmptyStarTags[i] and kFullStarTags[i].
constexpr engine::Vec2 kStarPlaces[3] = {{32, 16}, {40, 16}, {48, 16}};
// Time and score share this spot, so toggleStats must show only one of them at a time.
constexpr engine::Vec2 kStatsTextPlace{52, 8};

// Scales the phone offsets above: kMarkPlace {49, 48} becomes {98, 96} on a tablet.
float unit() { return PDHelper::currentDeviceIsiPad() ? 2.0f : 1.0f; }

engine::SpriteRef picture(const std::string& name)
{
    return MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(name));
}

void setVisible(engine::Node& node, int tag, bool visible)
{
    // The in-progress mark is absent when addMarks was told to leave it out, so a missing child is
    // skipped.
    if (auto child = node.getChildByTag(tag)) child->setVisible(visible);
}

bool isVisible(const engine::Node& node, int tag)
{
    auto child = node.getChildByTag(tag);
    return child && child->isVisible();
}

} // namespace

void LevelMarks::addMarks(engine::Node& node, engine::Vec2 origin, bool withInProgress)
{
    const float u = unit();
    struct Mark {
        int tag;
        const char* file;
        engine::Vec2 place;
    };
    // Four of the five sit on kMarkPlace, one on top of the other; only the in-progress mark has a
    // place of its own.
    const Mark marks[] = {{kCompleteTag, "level_button_complete_icon.png", kMarkPlace},
                          {kInProgressTag, "level_button_inprogress_icon.png", kProgressPlace},
                          {kSilverTag, "level_button_complete_icon_silver.png", kMarkPlace},
                          {kGoldTag, "level_button_complete_icon_gold.png", kMarkPlace},
                          {kCheatedTag, "level_button_cheated_icon.png", kMarkPlace}};
    for (const auto& mark : marks) {
        if (mark.tag == kInProgressTag && !withInProgress) continue;
        auto sprite = picture(mark.file);
        sprite->setPosition(origin + mark.place * u);
        sprite->setVisible(false);
        node.addChild(sprite, 0, mark.tag);
    }

    auto stats = engine::Node::create();
    // The origin is applied once here, so the stars and labels inside use offsets without it,
    // unlike the marks above.
    stats->setPosition(origin);
    stats->setVisible(false);
    // This group itself stays visible while its stars, the time and the score are hidden, so
    // toggleStats begins its cycle at the stars.
    auto stars = engine::Node::create();
    for (int i = 0; i < 3; ++i) {
        auto empty = picture("level_status_star_empty.png");
        empty->setPosition(kStarPlaces[i] * u);
        empty->setVisible(false);
        stars->addChild(empty, 0, kEmptyStarTags[i]);
    }
    // Each place holds both an empty and a full sprite; showStars turns on one of the two.
    for (int i = 0; i < 3; ++i) {
        auto full = picture("level_status_star_full.png");
        full->setPosition(kStarPlaces[i] * u);
        full->setVisible(false);
        stars->addChild(full, 0, kFullStarTags[i]);
    }
    stats->addChild(stars, 0, kStarsTag);
    auto time = MenuArt::label(kStatsFont, "00:00", {1, 0});
    time->setPosition(kStatsTextPlace * u);
    time->setVisible(false);
    stats->addChild(time, 0, kTimeTag);
    auto score = MenuArt::label(kStatsFont, "1000", {1, 0});
    score->setPosition(kStatsTextPlace * u);
    score->setVisible(false);
    stats->addChild(score, 0, kScoreTag);
    node.addChild(stats, 0, kStatsTag);
}

// Mode 3 shows gold, 2 silver and any other value the plain mark. The other completion marks are
// left as they are, so call clearMarks first when a level's mode may have changed.
void LevelMarks::markAsCompletedInMode(engine::Node& node, int mode)
{
    setVisible(node, mode == 3 ? kGoldTag : mode == 2 ? kSilverTag : kCompleteTag, true);
    setVisible(node, kCheatedTag, false);
    setVisible(node, kStatsTag, true);
}

// Hides the three completion marks because they share the cheated mark's place. The statistics
// line is not touched.
void LevelMarks::markAsCheated(engine::Node& node)
{
    for (int tag : {kCompleteTag, kSilverTag, kGoldTag}) setVisible(node, tag, false);
    setVisible(node, kCheatedTag, true);
}

void LevelMarks::markAsInProgress(engine::Node& node) { setVisible(node, kInProgressTag, true); }

void LevelMarks::clearMarks(engine::Node& node)
{
    for (int tag : {kCompleteTag, kSilverTag, kGoldTag, kCheatedTag, kInProgressTag}) setVisible(node, tag, false);
    setVisible(node, kStatsTag, false);
    // showStars only turns sprites on, so without this step a drop from three stars to one would
    // leave old full stars showing. The choice between stars, time and score survives a clear.
    auto stats = node.getChildByTag(kStatsTag);
    if (auto stars = stats ? stats->getChildByTag(kStarsTag) : nullptr)
        for (const auto& star : stars->getChildren()) star->setVisible(false);
}

void LevelMarks::showStars(engine::Node& node, int n)
{
    auto stats = node.getChildByTag(kStatsTag);
    auto stars = stats ? stats->getChildByTag(kStarsTag) : nullptr;
    if (!stars) return;
    // A count out of range is treated as 0, which shows three empty stars.
    if (n < 0 || n > 3) n = 0;
    for (int i = 0; i < 3; ++i) {
        // With n = 2 the threshold is 1: place 0 gets the empty star, places 1 and 2 the full
        // ones.
        bool full = i >= 3 - n;
        if (auto s = stars->getChildByTag(full ? kFullStarTags[i] : kEmptyStarTags[i])) s->setVisible(true);
    }
}

void LevelMarks::setLevelTime(engine::Node& node, float seconds)
{
    if (auto stats = node.getChildByTag(kStatsTag))
        if (auto label = stats->getChildByTag<engine::LabelBMFont>(kTimeTag))
            label->setString(play::TimePanel::convertAndFormatTime(seconds));
}

void LevelMarks::setScore(engine::Node& node, unsigned score)
{
    if (auto stats = node.getChildByTag(kStatsTag))
        if (auto label = stats->getChildByTag<engine::LabelBMFont>(kScoreTag)) label->setString(std::to_string(score));
}

void LevelMarks::toggleStats(engine::Node& node)
{
    auto stats = node.getChildByTag(kStatsTag);
    if (!stats) return;
    auto stars = stats->getChildByTag(kStarsTag);
    auto time = stats->getChildByTag(kTimeTag);
    auto score = stats->getChildByTag(kScoreTag);
    // Each step below sets all three flags, so a line with a part missing is left alone.
    if (!stars || !time || !score) return;
    if (stars->isVisible()) {
        stars->setVisible(false);
        time->setVisible(true);
        score->setVisible(false);
    } else if (time->isVisible()) {
        stars->setVisible(false);
        time->setVisible(false);
        score->setVisible(true);
    } else if (score->isVisible()) {
        stars->setVisible(true);
        time->setVisible(false);
        score->setVisible(false);
    }
}

void LevelMarks::dumpMarks(const engine::Node& node, nlohmann::json& state)
{
    std::vector<std::string> marks;
    if (isVisible(node, kCompleteTag)) marks.push_back("completed");
    if (isVisible(node, kSilverTag)) marks.push_back("silver");
    if (isVisible(node, kGoldTag)) marks.push_back("gold");
    if (isVisible(node, kCheatedTag)) marks.push_back("cheated");
    if (isVisible(node, kInProgressTag)) marks.push_back("inProgress");
    state["marks"] = marks;
    auto stats = node.getChildByTag(kStatsTag);
    state["statsVisible"] = stats && stats->isVisible();
    // Without a statistics node the keys statsShown and stars are not written at all.
    if (!stats) return;
    auto stars = stats->getChildByTag(kStarsTag);
    state["statsShown"] = stars && stars->isVisible()                   ? "stars"
                          : stats->getChildByTag(kTimeTag)->isVisible()  ? "time"
                          : stats->getChildByTag(kScoreTag)->isVisible() ? "score"
                                                                         : "none";
    int full = 0;
    if (stars)
        for (int tag : kFullStarTags)
            if (auto s = stars->getChildByTag(tag); s && s->isVisible()) ++full;
    state["stars"] = full;
}
