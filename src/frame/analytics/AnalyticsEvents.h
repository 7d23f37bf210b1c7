// Every analytics event name the game sends, in one place. The names are the
// contract with whoever reads the analytics: keep them exactly as they are.
#pragma once

namespace analytics {

// The name our cross-promotion stand-in reports for itself.
inline constexpr const char* kCrossPromotionServiceName = "HousePromo";

// Credits
inline constexpr const char* kCreditsClickButton = "Credits - Click button";
// A name added here must also be added by hand to kAllEventNames below; nothing in the language
// ties the two together.
inline constexpr const char* kCreditsOpenScreen = "Credits - Open credits screen";
// These constants are pointers to characters, so == between two of them compares addresses.
// Compare the text through std::string or strcmp.
inline constexpr const char* kCreditsWatchedAll = "Credits - Watched all credits in credits screen";

// Editor
inline constexpr const char* kEditorClickButton = "Editor - Click button";
// Sent without parameters by LogAPIHelper::editorLevelCompletedPreview, whose name has the words
// in another order.
inline constexpr const char* kEditorCompletedLevelPreview = "Editor - Completed level preview";
// Carries "value", the rate as text with two decimals: 0.5 is sent as "0.50".
inline constexpr const char* kEditorChangeFilterRate = "Editor - Editing: Change filter rate";
// Carries "id" and "title". The colon inside the name is part of it, so checkpoint text for this
// event has a second colon before the parameters.
inline constexpr const char* kEditorChangeTheme = "Editor - Editing: Change theme";
// Sent without parameters, so it tells that the eraser was used but not where or how much.
inline constexpr const char* kEditorUseEraser = "Editor - Editing: Use eraser";
// Tells of the finished level. The taps that choose camera or library are logged apart, as button
// values of kEditorClickButton.
inline constexpr const char* kEditorLevelCreatedFromPhoto = "Editor - Level created from photo";
inline constexpr const char* kEditorLevelDeleted = "Editor - Level deleted";
inline constexpr const char* kEditorLevelDownloaded = "Editor - Level downloaded";
// Tells of the save itself; the taps "Save", "Save confirm" and "Save cancel" go out under
// kEditorClickButton.
inline constexpr const char* kEditorLevelSaved = "Editor - Level saved";
// Carries "media", "theme title" and "theme id". These keys differ from the "title" and "id" of
// kEditorChangeTheme, so a query over both events needs both spellings.
inline constexpr const char* kEditorLevelShared = "Editor - Level shared";
inline constexpr const char* kEditorLevelUploaded = "Editor - Level uploaded";
// Different from the "Load level" button value, which is sent under kEditorMenuClickButton when
// the menu entry is tapped.
inline constexpr const char* kEditorLoadLevel = "Editor - Load level";
// Belongs to the "Editor" group although it concerns the menu; taps inside the menu use the
// "Editor menu" group.
inline constexpr const char* kEditorOpenMenu = "Editor - Open editor menu";
inline constexpr const char* kEditorOpenScreen = "Editor - Open editor screen";
// Opening the list of levels and loading one from it (kEditorLoadLevel) are two separate events.
inline constexpr const char* kEditorOpenLoadLevelMenu = "Editor - Open load level menu";

// Editor menu
inline constexpr const char* kEditorMenuClickButton = "Editor menu - Click button";

// Game
inline constexpr const char* kGameAwardTrophy = "Game - Award trophy";
// The part before " - " is the group. Match it with the separator, since plain "Game" also begins
// the "Game Mode" names.
inline constexpr const char* kGameClickButton = "Game - Click button";
// This whole name is also the beginning of kGameCompleteLevelPack, so a reader that matches by
// prefix would count finished packs as finished levels.
inline constexpr const char* kGameCompleteLevel = "Game - Complete level";
inline constexpr const char* kGameCompleteLevelPack = "Game - Complete level pack";
inline constexpr const char* kGameOpenScreen = "Game - Open game screen";
inline constexpr const char* kGameRestartLevel = "Game - Restart level";
inline constexpr const char* kGameStartLevel = "Game - Start level";
inline constexpr const char* kGameUnlockAchievement = "Game - Unlock achievement";

// Game Mode
inline constexpr const char* kGameModeClickButton = "Game Mode - Click button";
// Same pattern as the other screens: one event for opening, and one shared event for button taps.
inline constexpr const char* kGameModeOpenScreen = "Game Mode - Open game mode screen";

// IAP (the quotes around Use solution belong to the name)
inline constexpr const char* kIapUseSolutionPopup = "IAP - \"Use solution\" popup (game screen)";
// The British spelling is part of the name as sent.
inline constexpr const char* kIapBuyingBehaviour = "IAP - Buying behaviour";
// The two buy events differ in just one word, "game" or "menu", which tells the screen the tap
// came from.
inline constexpr const char* kIapClickBuySolutionsGameScreen = "IAP - Click buy solutions button in game screen";
inline constexpr const char* kIapClickBuySolutionsMenuScreen = "IAP - Click buy solutions button in menu screen";
inline constexpr const char* kIapClickSolutionsGameScreen = "IAP - Click solutions button in game screen";
// No quotes here, unlike kIapUseSolutionPopup, so the two names do not share a beginning past "IAP
// - ".
inline constexpr const char* kIapUseSolution = "IAP - Use solution";

// Ingame Menu
inline constexpr const char* kIngameMenuClickButton = "Ingame Menu - Click button";
// The group is written "Ingame" but the action "in-game"; both spellings are part of the name.
inline constexpr const char* kIngameMenuOpen = "Ingame Menu - Open in-game menu";

// Language Screen
inline constexpr const char* kLanguageClickButton = "Language Screen - Click button";
inline constexpr const char* kLanguageOpenScreen = "Language Screen - Open language screen";

// Level Packs
inline constexpr const char* kLevelPacksClickButton = "Level Packs - Click button";
// Carries "levelpack_id" and "levelpack_name". The More games card uses this event too, with the
// id "none", so counts of real packs must leave that id out.
inline constexpr const char* kLevelPacksClickPlay = "Level Packs - Click play button in level packs screen";
inline constexpr const char* kLevelPacksOpenScreen = "Level Packs - Open level packs screen";

// Levels
inline constexpr const char* kLevelsClickButton = "Levels - Click button";
// A tap on a level has its own name, apart from the general kLevelsClickButton.
inline constexpr const char* kLevelsClickLevel = "Levels - Click level button in levels screen";
inline constexpr const char* kLevelsOpenScreen = "Levels - Open levels screen";

// Main Menu
inline constexpr const char* kMainMenuClickButton = "Main Menu - Click button";
// The action says "menu screen", not "main menu screen"; the group in front tells which menu is
// meant.
inline constexpr const char* kMainMenuOpenScreen = "Main Menu - Open menu screen";

// More Games (the failure event ends with the cross-promotion service's name)
inline constexpr const char* kMoreGamesOpenScreen = "More Games - Open more games screen";
// Not complete by itself: the trailing space is needed because the service name is joined straight
// on. With kCrossPromotionServiceName the result is "More Games - Failed to load HousePromo".
inline constexpr const char* kMoreGamesFailedToLoadPrefix = "More Games - Failed to load ";

// Options
inline constexpr const char* kOptionsChangeRotationSpeed = "Options - Change rotation speed in options screen";
inline constexpr const char* kOptionsClickButton = "Options - Click button";
inline constexpr const char* kOptionsOpenScreen = "Options - Open options screen";
// Names the opening of the popup, not the reset itself.
inline constexpr const char* kOptionsOpenResetPopup = "Options - Open reset game popup";

// Social
inline constexpr const char* kSocialRatePopup = "Social - Rate popup";
// The group is "Social" even though the text names the level packs screen, so a filter on the
// "Level Packs" group does not find it.
inline constexpr const char* kSocialSharePopup = "Social - Share popup in level packs screen";

// Trophies
inline constexpr const char* kTrophiesClickButton = "Trophies - Click button";
inline constexpr const char* kTrophiesOpenScreen = "Trophies - Open trophies screen";
// Viewing a trophy is separate from kGameAwardTrophy, which sits in the "Game" group.
inline constexpr const char* kTrophiesViewTrophy = "Trophies - View trophy in trophies screen";

// Usage
inline constexpr const char* kUsageChangeGameMode = "Usage - Change game mode";
inline constexpr const char* kUsageChangeLanguage = "Usage - Change language";
// On and off are two names rather than one name with a value, so the new state can be read without
// parameters. Keep the four music and sound names in step.
inline constexpr const char* kUsageDisableMusic = "Usage - Disable music";
inline constexpr const char* kUsageDisableSound = "Usage - Disable sound";
inline constexpr const char* kUsageEnableMusic = "Usage - Enable music";
inline constexpr const char* kUsageEnableSound = "Usage - Enable sound";

// iCloud
inline constexpr const char* kICloudDisable = "iCloud - Disable iCloud";
// "iCloud - " and "iCloud Settings - " are different groups; match the separator as well to keep
// them apart.
inline constexpr const char* kICloudEnable = "iCloud - Enable iCloud";
// The popup names have three parts, so splitting at " - " gives group, popup and action instead of
// the usual two parts.
inline constexpr const char* kICloudSyncPopupClickButton = "iCloud - Sync popup - Click button";
inline constexpr const char* kICloudSyncPopupShow = "iCloud - Sync popup - Show sync popup";

// iCloud Settings
inline constexpr const char* kICloudSettingsClickButton = "iCloud Settings - Click button";
inline constexpr const char* kICloudSettingsOpenScreen = "iCloud Settings - Open iCloud settings screen";

// Every fixed name above (the More Games failure event counted once, whole).
inline constexpr const char* kAllEventNames[] = {
    kCreditsClickButton, kCreditsOpenScreen, kCreditsWatchedAll,
    kEditorClickButton, kEditorCompletedLevelPreview, kEditorChangeFilterRate, kEditorChangeTheme,
    kEditorUseEraser, kEditorLevelCreatedFromPhoto, kEditorLevelDeleted, kEditorLevelDownloaded,
    kEditorLevelSaved, kEditorLevelShared, kEditorLevelUploaded, kEditorLoadLevel, kEditorOpenMenu,
    kEditorOpenScreen, kEditorOpenLoadLevelMenu,
    kEditorMenuClickButton,
    kGameAwardTrophy, kGameClickButton, kGameCompleteLevel, kGameCompleteLevelPack, kGameOpenScreen,
    kGameRestartLevel, kGameStartLevel, kGameUnlockAchievement,
    kGameModeClickButton, kGameModeOpenScreen,
    kIapUseSolutionPopup, kIapBuyingBehaviour, kIapClickBuySolutionsGameScreen,
    kIapClickBuySolutionsMenuScreen, kIapClickSolutionsGameScreen, kIapUseSolution,
    kIngameMenuClickButton, kIngameMenuOpen,
    kLanguageClickButton, kLanguageOpenScreen,
    kLevelPacksClickButton, kLevelPacksClickPlay, kLevelPacksOpenScreen,
    kLevelsClickButton, kLevelsClickLevel, kLevelsOpenScreen,
    kMainMenuClickButton, kMainMenuOpenScreen,
    kMoreGamesOpenScreen, kMoreGamesFailedToLoadPrefix,
    kOptionsChangeRotationSpeed, kOptionsClickButton, kOptionsOpenScreen, kOptionsOpenResetPopup,
    kSocialRatePopup, kSocialSharePopup,
    kTrophiesClickButton, kTrophiesOpenScreen, kTrophiesViewTrophy,
    kUsageChangeGameMode, kUsageChangeLanguage, kUsageDisableMusic, kUsageDisableSound, kUsageEnableMusic,
    kUsageEnableSound,
    kICloudDisable, kICloudEnable, kICloudSyncPopupClickButton, kICloudSyncPopupShow,
    kICloudSettingsClickButton, kICloudSettingsOpenScreen,
};

} // namespace analytics
