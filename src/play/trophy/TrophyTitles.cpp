/*
 * Turns a trophy id into a text key and looks that key up in the localised texts. An id without a
 * key gives an empty string and skips the lookup.
 */
#include "play/trophy/TrophyTitles.h"

#include "frame/text/LocalizationHelper.h"

#include <array>

namespace play {

namespace {

// Entry 0 is trophy 1. Some keys differ from the picture names in TrophyIcon.cpp, such as
// "trophy_allpack" against "trophy_allpacks", so one table cannot stand in for the other.
constexpr std::array<const char*, 15> kTitleKeys = {
    "trophy_facebook", "trophy_tutorial", "trophy_eiffel_tower", "trophy_hitech", "trophy_medieval",
    "trophy_military", "trophy_space",    "trophy_tech",         "trophy_car",    "trophy_allpack",
    "trophy_xmas",     "trophy_animals",  "trophy_recommend",    "trophy_music",  "trophy_halloween",
};

} // namespace

std::string TrophyTitles::titleKeyForTrophyWithID(int id)
{
    if (id < 1 || id > static_cast<int>(kTitleKeys.size())) return {};
    return kTitleKeys[static_cast<std::size_t>(id - 1)];
}

std::string TrophyTitles::getTitleForTrophyWithID(int id)
{
    std::string key = titleKeyForTrophyWithID(id);
    return key.empty() ? key : LocalizationHelper::localizeString(key);
}

std::string TrophyTitles::getTitleForTrophyWithID(int id, const std::string& inLanguage)
{
    // Read from that language's table: switching languages would rewrite the
    // saved language and report a change the player never made.
    std::string key = titleKeyForTrophyWithID(id);
    return key.empty() ? key : LocalizationHelper::localizeString(key, inLanguage);
}

std::string TrophyTitles::getCommentForTrophyWithID(int id)
{
    std::string key = titleKeyForTrophyWithID(id);
    // A description's key is the title key plus a suffix: trophy 2 reads "trophy_tutorial_descr".
    return key.empty() ? key : LocalizationHelper::localizeString(key + "_descr");
}

} // namespace play
