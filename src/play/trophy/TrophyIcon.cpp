/*
 * Picks the picture for a trophy id and lock state, and makes a transparent sprite of it that show
 * and hide fade. The id and lock flag are stored for the accessors and dumpState; changing them
 * later through the setters does not load another picture.
 */
#include "play/trophy/TrophyIcon.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "play/hud/HUDArt.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

#include <array>

namespace play {

namespace {

// Position decides the id: entry 0 belongs to trophy 1, so reordering would give trophies the
// wrong pictures.
constexpr std::array<const char*, 15> kImageBases = {
    "trophy_facebook", "trophy_tutorial", "trophy_eiffel_tower", "trophy_hitech",         "trophy_medieval",
    "trophy_military", "trophy_space",    "trophy_tech",         "trophy_car",            "trophy_allpacks",
    "trophy_xmas",     "trophy_animals",  "trophy_recommendation", "trophy_music",        "trophy_halloween",
};
constexpr const char* kLockedBase = "trophy_locked";

constexpr engine::Vec2 kTabletPlace{520, 320};

} // namespace

std::string TrophyIcon::imageFileForTrophyWithID(int trophyID, bool isLocked)
{
    std::string base;
    // The lock is tested before the id, so a locked trophy gets the locked picture even with an id
    // outside the table.
    if (isLocked)
        base = kLockedBase;
    else if (trophyID >= 1 && trophyID <= static_cast<int>(kImageBases.size()))
        base = kImageBases[static_cast<std::size_t>(trophyID - 1)];
    else
        return {};
    // Unlocked trophy 3 gives "trophy_eiffel_tower-hd.png" on a double-density screen and
    // "trophy_eiffel_tower.png" elsewhere.
    return base + (HUDArt::doubleDensity() ? "-hd" : "") + ".png";
}

TrophyIconRef TrophyIcon::iconForTrophyWithID(int trophyID, bool isLocked)
{
    auto icon = std::make_shared<TrophyIcon>();
    icon->m_trophyID = trophyID;
    icon->m_isLocked = isLocked;
    std::string file = imageFileForTrophyWithID(trophyID, isLocked);
    // An empty name skips the load; either failure is only logged, and the caller still gets an
    // icon, never null.
    if (file.empty() || !icon->initWithFile(file)) PDLog("no trophy picture for %d", trophyID);
    icon->setPictureName(file);
    engine::Size win = engine::Director::shared().getWinSize();
    icon->setPosition(HUDArt::tablet() ? kTabletPlace : engine::Vec2{win.width / 2, win.height / 2});
    icon->setOpacity(0);
    return icon;
}

void TrophyIcon::show(float delay)
{
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::EaseOut::create(engine::FadeTo::create(kFadeTime, 255), kFadeRate)}));
}

void TrophyIcon::hide(float delay)
{
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::EaseOut::create(engine::FadeTo::create(kFadeTime, 0), kFadeRate)}));
}

void TrophyIcon::dumpState(nlohmann::json& state) const
{
    state["trophyID"] = m_trophyID;
    state["isLocked"] = m_isLocked;
}

} // namespace play
