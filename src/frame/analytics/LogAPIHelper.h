// The one way the game reports usage: named events, optionally with string
// parameters, sent to the analytics client.
#pragma once

#include "platform/services/AnalyticsClient.h"

#include <string>

// Named methods cover the fixed events, so callers need not know event names or parameter keys;
// logEvent stays open for the rest.
class LogAPIHelper final {
public:
    // Every operation is static, so there is nothing to construct.
    LogAPIHelper() = delete;

    // Passes no parameters at all, which gives a checkpoint text without the ":".
    static void logEvent(const std::string& name);
    // Even an empty set counts as having parameters and adds the ":" to the checkpoint text.
    static void logEvent(const std::string& name, const platform::AnalyticsParameters& parameters);

    // The beta-testing checkpoint text of an event: the name alone, or the name,
    // ":" and " key=value;" for each parameter in order.
    static std::string checkpointText(const std::string& name, const platform::AnalyticsParameters* parameters);

    // Logs the same event as a level pack card, with "none" as the pack id.
    static void logMoreGamesCardClick();
    // The title is sent as given, so pass the English one in every language or one pack will
    // appear under several names.
    static void logLevelpackCardClickWithLevelpackID(const std::string& levelpackID, const std::string& englishTitle);

    // Both the number and the title are sent; neither is checked against the other.
    static void editorChangeTheme(int themeID, const std::string& title);
    // The value is rounded to two decimals before it is sent.
    static void editorChangeFilterValueTo(float value);
    // The media text is passed on unchanged and becomes a value in the analytics, so keep its
    // spelling steady.
    static void editorLevelSharedWithMedia(const std::string& media, int themeID, const std::string& themeTitle);

    // Events of the editor's progress, each with its own name and no parameters.
    static void editorOpen();
    static void editorOpenMenu();
    static void editorOpenLoadLevelMenu();
    static void editorLoadLevel();
    static void editorUseEraser();
    static void editorLevelCreatedFromPhoto();
    static void editorLevelCompletedPreview();
    static void editorLevelSaved();
    static void editorLevelDeleted();
    static void editorLevelUploaded();
    static void editorLevelDownloaded();

    // Taps in the editor menu: one shared event, told apart by its "button" value.
    static void editorClickMenuMainMenuButton();
    static void editorClickMenuNewLevelButton();
    static void editorClickMenuLoadLevelButton();
    static void editorClickMenuContinueButton();

    // Taps in the editor itself, under a different shared event from the menu's. A new button
    // needs a method here and a distinct value in its definition.
    static void editorClickMenuButton();
    static void editorClickUseCameraButton();
    static void editorClickUseLibraryButton();
    static void editorClickPlayYourLevelsButton();
    static void editorClickChangeImageButton();
    static void editorClickNextAfterFilterChange();
    static void editorClickEditButton();
    static void editorClickThemeButton();
    static void editorClickCancelThemeSelectionButton();
    static void editorClickErasingPlayButton();
    static void editorClickAutoSolve();
    static void editorClickNextAfterPreview();
    static void editorClickSaveButton();
    static void editorClickSaveConfirmButton();
    static void editorClickSaveCancelButton();
    static void editorClickShareButton();
    static void editorClickShareConfirmButton();
    static void editorClickShareCancelButton();
    static void editorClickShareEmailButton();
    static void editorClickShareEmailSendButton();
    static void editorClickShareEmailCancelButton();
    static void editorClickShareFacebookButton();
    static void editorClickShareFacebookSendButton();
    static void editorClickShareTwitterButton();
    static void editorClickShareTwitterSendButton();
    static void editorClickShareTwitterCancelButton();
    static void editorClickShareBackButton();
    static void editorClickShareDoneButton();

private:
    // Null stands for no parameters; both logEvent forms end here.
    static void send(const std::string& name, const platform::AnalyticsParameters* parameters);
    // Takes the text reported as the "button" value, not an event name.
    static void editorButton(const char* value);
    static void editorMenuButton(const char* value);
};
