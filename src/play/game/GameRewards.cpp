/*
 * Decides what a finished level earns, using fixed tables and thresholds on the GameState passed
 * in and keeping no state of its own. Star and time totals are read from that state, so a result
 * counts only once it is stored there. Pack numbers start at 1 while the state's pack positions
 * start at 0, and the functions convert between the two by one. Empty achievement names mean that
 * there is nothing to grant.
 */
#include "play/game/GameRewards.h"

#include <cmath>
#include <map>

namespace play {

namespace {

// These numbers match the values of the play::GameMode enum, and the last two are also what
// checkIfNewGameModesUnlocked returns.
constexpr progress::GameMode kNormal = 1;
constexpr progress::GameMode kAdvanced = 2;
constexpr progress::GameMode kPro = 3;

const std::map<int, int>& trophies()
{
    // Pack 2 has no entry and so gets the fallback trophy 3 in trophyForLevelPack.
    static const std::map<int, int> table = {{1, 2},  {3, 4},  {4, 5},   {5, 6},   {6, 7},   {7, 8},
                                             {8, 9},  {9, 11}, {10, 12}, {11, 14}, {12, 15}};
    return table;
}

struct PackNames {
    const char* half;
    const char* done;
};

const std::map<int, PackNames>& packNames()
{
    // Pack 1 has no entry: its names come back empty and checkForAchievements grants nothing for
    // them.
    static const std::map<int, PackNames> table = {
        {2, {"Builder", "Architect"}},     {3, {"Robot", "Cyborg"}},          {4, {"Knight", "King"}},
        {5, {"Sergeant", "Colonel"}},      {6, {"Astronaut", "SpaceEmperor"}}, {7, {"Technician", "Engineer"}},
        {8, {"Driver", "Racer"}},          {9, {"Elf", "SantaClaus"}},         {10, {"Katta", "Panda"}},
        {11, {"Cacophony", "Maestro"}},    {12, {"Pumpkin", "Frankenstein"}},
    };
    return table;
}

bool allPacksCompletedInSomeMode(const progress::GameState& s)
{
    // Each mode is tested by itself, so packs finished partly in Normal and partly in Pro do not
    // add up to a full set.
    return s.areAllCurrentLevelPacksCompletedInMode(kNormal) || s.areAllCurrentLevelPacksCompletedInMode(kAdvanced)
           || s.areAllCurrentLevelPacksCompletedInMode(kPro);
}

} // namespace

int GameRewards::trophyForLevelPack(int packNumber)
{
    auto it = trophies().find(packNumber);
    return it == trophies().end() ? 3 : it->second;
}

int GameRewards::getUnlockStarsForLevelPackWithID(int n)
{
    // Pack 3 costs 40 stars, pack 4 costs 80 and pack 12 costs 400; packs 1 and 2 cost 0 and so
    // open on the first check.
    return n >= kFirstStarPack && n <= kLastStarPack ? kStarsPerPack * (n - 2) : 0;
}

std::string GameRewards::halfPackAchievement(int n)
{
    auto it = packNames().find(n);
    return it == packNames().end() ? std::string() : it->second.half;
}

std::string GameRewards::packDoneAchievement(int n)
{
    auto it = packNames().find(n);
    return it == packNames().end() ? std::string() : it->second.done;
}

bool GameRewards::checkAndUnlockLevelPacks(progress::GameState& state)
{
    int stars = state.getTotalStarsForGame();
    bool newlyUnlocked = false;
    // Only the normal packs have records; the special packs after them are always open.
    for (int p = 0; state.packAt(p); ++p) {
        // Position 8 is pack number 9, which would cost 280 stars by the formula. It must be
        // caught before the star test, and its unlocking is not reported to the caller.
        if (p == kXmasPackPosition) {
            if (!state.isLevelPackUnlocked(p)) state.unlockLevelPackWithID(p);
            continue;
        }
        // The position becomes a pack number by adding one: position 2 is pack 3 and needs 40
        // stars. Packs already open are skipped, so the result is true only for a change.
        if (stars >= getUnlockStarsForLevelPackWithID(p + 1) && !state.isLevelPackUnlocked(p)) {
            state.unlockLevelPackWithID(p);
            newlyUnlocked = true;
        }
    }
    return newlyUnlocked;
}

std::vector<int> GameRewards::checkIfNewGameModesUnlocked(progress::GameState& state)
{
    std::vector<int> modes;
    int stars = state.getTotalStarsForGame();
    // Pro needs more stars than Advanced, so below this limit neither can be due.
    if (stars < kAdvancedModeStars) return modes;
    if (!state.advancedModeUnlocked()) {
        state.setAdvancedModeUnlocked(true);
        state.unlockAchievementWithID("GettingTheHangOfIt");
        modes.push_back(kAdvanced);
    }
    // A jump from under 30 stars to 50 or more unlocks both modes in one call and returns 2, then
    // 3.
    if (stars >= kProModeStars && !state.proModeUnlocked()) {
        state.setProModeUnlocked(true);
        state.unlockAchievementWithID("GoPro");
        modes.push_back(kPro);
    }
    return modes;
}

// Nothing here remembers earlier grants, so the same achievement can be requested again after
// later levels.
void GameRewards::checkForAchievements(progress::GameState& s, const CompletedLevel& l)
{
    auto grant = [&s](const std::string& name) {
        if (!name.empty()) s.unlockAchievementWithID(name);
    };
    bool pro = l.mode == kPro;
    // Whole seconds count: 5.9 becomes 5 and still earns "FastAndEasy", while 6.0 does not.
    int t = static_cast<int>(std::floor(l.playTime));
    if (pro && l.groups == 2) grant("TwoSided");
    if (pro && l.groups == 3) grant("MasterOfLayers");
    if (!l.tutorial) grant("FirstSteps");
    if (!l.tutorial && t <= kFastAndEasyTime) grant("FastAndEasy");
    if (!l.tutorial && t <= kLightningTime) grant("Lightning");
    if (!l.tutorial && t <= kProBabyTime && pro) grant("Im_A_Pro_Baby");
    if (s.eachLevelHasOneStar()) grant("OneStar");
    if (s.eachLevelHasTwoStars()) grant("TwoStars");
    if (s.eachLevelHasThreeStars()) grant("ThreeStars");
    // Half is rounded up: a pack of 9 levels needs 5 done, and so does a pack of 10.
    if (!l.tutorial && l.done >= (l.total + 1) / 2) grant(halfPackAchievement(l.packNumber));
    if (l.done >= l.total) {
        if (l.tutorial && l.packNumber == 1) grant("Plandrels101");
        if (!l.tutorial) {
            // The state wants a position, hence the minus one. Pack times are compared without
            // rounding, unlike the level time above.
            float packTime = s.getTotalPlayTimeForLevelPackID(l.packNumber - 1);
            grant(packDoneAchievement(l.packNumber));
            if (packTime <= kHurricanePackTime) grant("Hurricane");
            if (packTime <= kThatWasFastPackTime) grant("ThatWasFast");
            if (s.getTotalPlayTimeForAllLevelPacks() <= kUnstoppableHurricaneTime) grant("UnstoppableHurricane");
        }
    }
    // These depend on the state alone, so a tutorial level can trigger them too.
    if (allPacksCompletedInSomeMode(s)) grant("MasterOfPlandrels");
    if (s.areAllCurrentLevelPacksCompletedInMode(kAdvanced)) grant("Revolutions");
    if (s.areAllCurrentLevelPacksCompletedInMode(kPro)) grant("MrAwesomeness");
}

} // namespace play
