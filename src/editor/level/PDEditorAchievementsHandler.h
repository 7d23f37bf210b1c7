// Turns what the player does in the editor and the shared-level viewer into
// game-service achievements. It keeps nothing itself: the counters and the
// list of themes live in the game state, and every unlock goes through it
// (which reports each achievement once).
#pragma once

#include <cstdint>
#include <string>

class PDEditorAchievementsHandler final {
public:
    static constexpr const char* kCreator = "Creator";
    static constexpr const char* kEditor = "Editor";
    static constexpr const char* kTweetTheFun = "Tweetthefun";
    static constexpr const char* kShareWithFriends = "Sharewithfriends";
    static constexpr const char* kSurpriseInTheMail = "Surpriseinthemail";
    static constexpr const char* kCheckItOut = "Checkitout";
    static constexpr const char* kLevelsCollector = "Levelscollector";
    static constexpr const char* kMasterCreator = "Mastercreator";
    static constexpr const char* kGrandmasterOfCreation = "Grandmasterofcreation";
    static constexpr const char* kForAChange = "Forachange";

    // Strictly more than these unlock the count achievements.
    static constexpr std::uint32_t kMasterCreatorAbove = 31;
    static constexpr std::uint32_t kGrandmasterAbove = 63;
    static constexpr std::size_t kForAChangeThemesAbove = 11;
    static constexpr int kLevelsCollectorFilesAbove = 63;

    static PDEditorAchievementsHandler& sharedAchievementsHandler();

    // A level still marked new was won in the test play.
    void levelCreated();
    void levelSaved();
    // Once per showing of the social-sharing step, at its first success.
    void levelSharedWithTheme(std::int64_t themeID);
    void levelSharedWithTwitter();
    void levelSharedWithFacebook();
    void levelSharedWithEmail();
    // An eraser stroke ended, a theme was applied, the filter was re-applied.
    void levelEdited();
    // A shared level was solved in the viewer.
    void levelDownloaded();

    void checkForNumberOfLevelsSharedAchievments();
    void addThemeToListOfUsed(std::int64_t themeID);
    void checkForAllThemesAchievement();

private:
    PDEditorAchievementsHandler() = default;
    void unlock(const char* name);
    void saveProgress();
};
