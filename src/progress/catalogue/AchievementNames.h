// The game's achievement names (without the service id prefix): the game
// scene's and the editor's. Also the keys of the cloud "achievements" dictionary.
#pragma once

#include <array>
#include <string_view>

namespace progress {

inline constexpr std::array<std::string_view, 52> kAchievementNames = {
    // game scene
    "ResultImproved", "PlayTwice", "TwoSided", "MasterOfLayers", "FirstSteps", "FastAndEasy", "Lightning",
    "Im_A_Pro_Baby", "OneStar", "TwoStars", "ThreeStars", "Builder", "Robot", "Knight", "Sergeant", "Astronaut",
    "Technician", "Driver", "Elf", "Katta", "Cacophony", "Pumpkin", "Plandrels101", "Architect", "Panda", "Cyborg",
    "King", "Colonel", "SpaceEmperor", "Engineer", "Racer", "SantaClaus", "Maestro", "Frankenstein", "Hurricane",
    "ThatWasFast", "UnstoppableHurricane", "MasterOfPlandrels", "Revolutions", "MrAwesomeness",
    "GettingTheHangOfIt", "GoPro",
    // editor
    "Creator", "Tweetthefun", "Sharewithfriends", "Surpriseinthemail", "Editor", "Mastercreator",
    "Grandmasterofcreation", "Checkitout", "Levelscollector", "Forachange",
};

inline bool isAchievementName(std::string_view name)
{
    for (auto known : kAchievementNames)
        if (known == name) return true;
    return false;
}

} // namespace progress
