/*
 * Each player action arrives as one call that updates the counters in the game state, compares the
 * new values with the limits and unlocks whatever they earn. The calls that move a counter also
 * post the save event, as their last step; the calls that only unlock post nothing. Because a
 * counter is raised before its limit is tested, the very action that crosses the limit earns the
 * achievement.
 */
#include "editor/level/PDEditorAchievementsHandler.h"

#include "frame/analytics/LogAPIHelper.h"
#include "platform/host/NotificationCenter.h"
#include "progress/catalogue/GameData.h"

#include <algorithm>

PDEditorAchievementsHandler& PDEditorAchievementsHandler::sharedAchievementsHandler()
{
    static PDEditorAchievementsHandler handler;
    return handler;
}

void PDEditorAchievementsHandler::unlock(const char* name)
{
    progress::GameData::getGameState()->unlockAchievementWithID(name);
}

// Nothing is written here: the event asks for a save, so callers post it once their counters and
// unlocks are in place.
void PDEditorAchievementsHandler::saveProgress()
{
    platform::NotificationCenter::shared().postNotification(progress::GameData::kSaveGameProgressEvent);
}

void PDEditorAchievementsHandler::levelCreated()
{
    LogAPIHelper::editorLevelCreatedFromPhoto();
    unlock(kCreator);
}

void PDEditorAchievementsHandler::levelSaved()
{
    auto state = progress::GameData::getGameState();
    state->setNumberOfLevelsCreatedInEditor(state->numberOfLevelsCreatedInEditor() + 1);
    checkForNumberOfLevelsSharedAchievments();
    saveProgress();
}

void PDEditorAchievementsHandler::levelSharedWithTheme(std::int64_t themeID)
{
    auto state = progress::GameData::getGameState();
    state->setNumberOfLevelsSharedInEditor(state->numberOfLevelsSharedInEditor() + 1);
    // Has to come before the save event, since recording a theme changes the game state without
    // posting a save of its own.
    addThemeToListOfUsed(themeID);
    checkForNumberOfLevelsSharedAchievments();
    saveProgress();
}

void PDEditorAchievementsHandler::levelSharedWithTwitter() { unlock(kTweetTheFun); }
void PDEditorAchievementsHandler::levelSharedWithFacebook() { unlock(kShareWithFriends); }
void PDEditorAchievementsHandler::levelSharedWithEmail() { unlock(kSurpriseInTheMail); }
void PDEditorAchievementsHandler::levelEdited() { unlock(kEditor); }

void PDEditorAchievementsHandler::levelDownloaded()
{
    auto state = progress::GameData::getGameState();
    state->setNumberOfLevelsDownloaded(state->numberOfLevelsDownloaded() + 1);
    unlock(kCheckItOut);
    // The files in the folder count, not the counter.
    if (progress::GameData::getNumberOfDownloadedLevels() > kLevelsCollectorFilesAbove) unlock(kLevelsCollector);
    saveProgress();
}

void PDEditorAchievementsHandler::checkForNumberOfLevelsSharedAchievments()
{
    auto state = progress::GameData::getGameState();
    // Levels saved before the counter existed, or deleted since, count either way.
    const int files = std::max(progress::GameData::getNumberOfSavedLevels(), 0);
    // The larger figure wins: a counter of 20 with 32 files gives 32. The file count was raised to
    // at least zero above, because a negative int would turn into a huge unsigned number in this
    // cast.
    const std::uint32_t created = std::max(state->numberOfLevelsCreatedInEditor(), static_cast<std::uint32_t>(files));
    const std::uint32_t shared = state->numberOfLevelsSharedInEditor();
    // Both figures must pass the limit: 32 created and 31 shared unlock nothing, 32 of each unlock
    // the first achievement, 64 of each the second too.
    if (created > kMasterCreatorAbove && shared > kMasterCreatorAbove) unlock(kMasterCreator);
    if (created > kGrandmasterAbove && shared > kGrandmasterAbove) unlock(kGrandmasterOfCreation);
}

void PDEditorAchievementsHandler::addThemeToListOfUsed(std::int64_t themeID)
{
    auto state = progress::GameData::getGameState();
    auto themes = state->themesUsedInEditor();
    // A theme already listed is not added again, so the list's size can stand for the number of
    // different themes.
    if (std::find(themes.begin(), themes.end(), themeID) == themes.end()) {
        themes.push_back(themeID);
        state->setThemesUsedInEditor(std::move(themes));
    }
    // Runs for a known theme too, so a list that is already long enough still unlocks.
    checkForAllThemesAchievement();
}

void PDEditorAchievementsHandler::checkForAllThemesAchievement()
{
    if (progress::GameData::getGameState()->themesUsedInEditor().size() > kForAChangeThemesAbove) unlock(kForAChange);
}
