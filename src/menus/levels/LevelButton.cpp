#include "menus/levels/LevelButton.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "play/hud/TimePanel.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kBigFont = "myriadpro_big.fnt";
constexpr const char* kSmallFont = "myriadpro_small.fnt";
constexpr const char* kStatsFont = "levelselect_stats_font.fnt";
// Phone points; a tablet doubles them.
constexpr engine::Vec2 kNumberPlace{32, 28}, kLockPlace{32, 32}, kMarkPlace{49, 48}, kProgressPlace{15, 48};
constexpr engine::Vec2 kStarPlaces[3] = {{32, 16}, {40, 16}, {48, 16}};
constexpr engine::Vec2 kStatsTextPlace{52, 8};

float unit() { return PDHelper::currentDeviceIsiPad() ? 2.0f : 1.0f; }

engine::SpriteRef picture(const std::string& name)
{
    return MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(name));
}

} // namespace

LevelButtonRef LevelButton::buttonWithID(int levelID)
{
    std::string file = PDHelper::convertImageFilenameForCurrentDevice(kImage);
    auto normal = MenuArt::fileSprite(file);
    auto selected = MenuArt::fileSprite(file);
    MenuButton::createRolloverHighlightFromImage(file, *selected);
    auto button = std::make_shared<LevelButton>(normal, selected, nullptr, Callback{});
    button->initWithID(levelID);
    return button;
}

float LevelButton::marksTop() const
{
    float top = 0;
    for (int tag : {kNumberTag, kLockTag, kCompleteTag, kInProgressTag, kSilverTag, kGoldTag, kCheatedTag})
        if (auto mark = getChildByTag(tag)) top = std::max(top, mark->boundingBox().maxY());
    return top;
}

void LevelButton::initWithID(int levelID)
{
    m_levelID = levelID;
    float u = unit();
    bool bigFont = PDHelper::currentDeviceIsiPad() || engine::Director::shared().getContentScaleFactor() == 2.0f;
    auto number = MenuArt::label(bigFont ? kBigFont : kSmallFont, std::to_string(levelID));
    number->setPosition(kNumberPlace * u);
    number->setVisible(false);
    addChild(number, 0, kNumberTag);

    auto lock = picture("level_button_lock_icon.png");
    lock->setPosition(kLockPlace * u);
    addChild(lock, 0, kLockTag);

    struct Mark {
        int tag;
        const char* file;
        engine::Vec2 place;
    };
    const Mark marks[] = {{kCompleteTag, "level_button_complete_icon.png", kMarkPlace},
                          {kInProgressTag, "level_button_inprogress_icon.png", kProgressPlace},
                          {kSilverTag, "level_button_complete_icon_silver.png", kMarkPlace},
                          {kGoldTag, "level_button_complete_icon_gold.png", kMarkPlace},
                          {kCheatedTag, "level_button_cheated_icon.png", kMarkPlace}};
    for (const auto& mark : marks) {
        auto sprite = picture(mark.file);
        sprite->setPosition(mark.place * u);
        sprite->setVisible(false);
        addChild(sprite, 0, mark.tag);
    }

    auto stats = engine::Node::create();
    stats->setVisible(false);
    auto stars = engine::Node::create();
    for (int i = 0; i < 3; ++i) {
        auto empty = picture("level_status_star_empty.png");
        empty->setPosition(kStarPlaces[i] * u);
        empty->setVisible(false);
        stars->addChild(empty, 0, kEmptyStarTags[i]);
    }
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
    addChild(stats, 0, kStatsTag);

    markAsLocked();
}

void LevelButton::setChildVisible(int tag, bool visible)
{
    if (auto child = getChildByTag(tag)) child->setVisible(visible);
}

bool LevelButton::childVisible(int tag) const
{
    auto child = getChildByTag(tag);
    return child && child->isVisible();
}

void LevelButton::markAsLocked()
{
    setChildVisible(kLockTag, true);
    setChildVisible(kNumberTag, false);
    m_isLocked = true;
    setEnabled(false);
}

void LevelButton::markAsUnlocked()
{
    setChildVisible(kLockTag, false);
    setChildVisible(kNumberTag, true);
    m_isLocked = false;
    setEnabled(true);
}

void LevelButton::markAsCompletedInMode(int mode)
{
    setChildVisible(mode == 3 ? kGoldTag : mode == 2 ? kSilverTag : kCompleteTag, true);
    setChildVisible(kCheatedTag, false);
    setChildVisible(kStatsTag, true);
}

void LevelButton::markAsCheated()
{
    for (int tag : {kCompleteTag, kSilverTag, kGoldTag}) setChildVisible(tag, false);
    setChildVisible(kCheatedTag, true);
}

void LevelButton::markAsInProgress() { setChildVisible(kInProgressTag, true); }

void LevelButton::clearMarks()
{
    for (int tag : {kCompleteTag, kSilverTag, kGoldTag, kCheatedTag, kInProgressTag}) setChildVisible(tag, false);
    setChildVisible(kStatsTag, false);
    if (auto stars = statsNode() ? statsNode()->getChildByTag(kStarsTag) : nullptr)
        for (const auto& star : stars->getChildren()) star->setVisible(false);
}

void LevelButton::showStars(int n)
{
    auto stats = statsNode();
    auto stars = stats ? stats->getChildByTag(kStarsTag) : nullptr;
    if (!stars) return;
    if (n < 0 || n > 3) n = 0;
    // Full stars fill from the right.
    for (int i = 0; i < 3; ++i) {
        bool full = i >= 3 - n;
        if (auto s = stars->getChildByTag(full ? kFullStarTags[i] : kEmptyStarTags[i])) s->setVisible(true);
    }
}

void LevelButton::setLevelTime(float seconds)
{
    if (auto stats = statsNode())
        if (auto label = stats->getChildByTag<engine::LabelBMFont>(kTimeTag)) label->setString(play::TimePanel::convertAndFormatTime(seconds));
}

void LevelButton::setScore(unsigned score)
{
    if (auto stats = statsNode())
        if (auto label = stats->getChildByTag<engine::LabelBMFont>(kScoreTag)) label->setString(std::to_string(score));
}

void LevelButton::toggleStats()
{
    auto stats = statsNode();
    if (!stats) return;
    auto stars = stats->getChildByTag(kStarsTag);
    auto time = stats->getChildByTag(kTimeTag);
    auto score = stats->getChildByTag(kScoreTag);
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

void LevelButton::activate()
{
    MenuButton::activate();
    if (isEnabled())
        if (auto d = m_delegate.lock()) d->levelButtonClicked(m_levelID);
}

void LevelButton::dumpState(nlohmann::json& state) const
{
    MenuButton::dumpState(state);
    state["levelID"] = m_levelID;
    state["isLocked"] = m_isLocked;
    std::vector<std::string> marks;
    if (childVisible(kCompleteTag)) marks.push_back("completed");
    if (childVisible(kSilverTag)) marks.push_back("silver");
    if (childVisible(kGoldTag)) marks.push_back("gold");
    if (childVisible(kCheatedTag)) marks.push_back("cheated");
    if (childVisible(kInProgressTag)) marks.push_back("inProgress");
    state["marks"] = marks;
    auto stats = statsNode();
    state["statsVisible"] = stats && stats->isVisible();
    if (stats) {
        auto stars = stats->getChildByTag(kStarsTag);
        state["statsShown"] = stars && stars->isVisible()               ? "stars"
                              : stats->getChildByTag(kTimeTag)->isVisible() ? "time"
                              : stats->getChildByTag(kScoreTag)->isVisible() ? "score"
                                                                           : "none";
        int full = 0;
        if (stars)
            for (int tag : kFullStarTags)
                if (auto s = stars->getChildByTag(tag); s && s->isVisible()) ++full;
        state["stars"] = full;
    }
}
