/*
 * Turns usage moments into named events and passes each one to two receivers: the analytics
 * client, then the checkpoint client. The editor and card methods pick a name from
 * AnalyticsEvents.h, add string parameters where the event has them, and go through logEvent to
 * send. Button taps take one step more, through editorButton or editorMenuButton, which put the
 * button's label into one shared event. No state is kept here, so the calls need no set order.
 */
#include "frame/analytics/LogAPIHelper.h"

#include "frame/analytics/AnalyticsEvents.h"

#include <cstdio>

using platform::AnalyticsParameters;

// The single exit for all events. A null pointer means an event without parameters, which both
// receivers are given in their own form: the pointer itself, or the text made by checkpointText.
void LogAPIHelper::send(const std::string& name, const AnalyticsParameters* parameters)
{
    platform::AnalyticsClient::shared().logEvent(name, parameters);
    platform::CheckpointClient::shared().passCheckpoint(checkpointText(name, parameters));
}

// For "Editor - Editing: Change theme" with id 3 and title Sky the result is "Editor - Editing:
// Change theme: id=3; title=Sky;".
std::string LogAPIHelper::checkpointText(const std::string& name, const AnalyticsParameters* parameters)
{
    // Null and empty differ: null gives the bare name, while an empty parameter set still gets the
    // ":" at the end.
    if (!parameters) return name;
    std::string text = name + ":";
    // Keys and values are copied in as they are, without escaping, and the last pair keeps its ";"
    // too.
    for (const auto& [key, value] : *parameters) text += " " + key + "=" + value + ";";
    return text;
}

void LogAPIHelper::logEvent(const std::string& name) { send(name, nullptr); }

void LogAPIHelper::logEvent(const std::string& name, const AnalyticsParameters& parameters)
{
    // The address is that of the caller's object, often a temporary built in the call, which lives
    // until this call returns.
    send(name, &parameters);
}

void LogAPIHelper::logMoreGamesCardClick()
{
    // The card is no level pack but is counted with them, so the id is the word "none" and the
    // fixed title tells it apart.
    logEvent(analytics::kLevelPacksClickPlay, {{"levelpack_id", "none"}, {"levelpack_name", "More games"}});
}

void LogAPIHelper::logLevelpackCardClickWithLevelpackID(const std::string& levelpackID, const std::string& englishTitle)
{
    // Uses the same two keys as logMoreGamesCardClick, so both kinds of card can be compared in
    // one event.
    logEvent(analytics::kLevelPacksClickPlay, {{"levelpack_id", levelpackID}, {"levelpack_name", englishTitle}});
}

void LogAPIHelper::editorChangeTheme(int themeID, const std::string& title)
{
    // Parameters are strings, so the number is turned into decimal text first.
    logEvent(analytics::kEditorChangeTheme, {{"id", std::to_string(themeID)}, {"title", title}});
}

void LogAPIHelper::editorChangeFilterValueTo(float value)
{
    char text[32];
    // Rounds to two decimals, so 0.456 becomes "0.46" and small changes can give equal values. The
    // size limit cuts a very large number to 31 characters plus the end mark instead of writing
    // past the buffer. The decimal sign follows the C locale in force.
    std::snprintf(text, sizeof text, "%.2f", value);
    logEvent(analytics::kEditorChangeFilterRate, {{"value", text}});
}

void LogAPIHelper::editorLevelSharedWithMedia(const std::string& media, int themeID, const std::string& themeTitle)
{
    // The keys contain spaces, unlike "levelpack_id"; the receivers see them exactly so.
    logEvent(analytics::kEditorLevelShared,
             {{"media", media}, {"theme title", themeTitle}, {"theme id", std::to_string(themeID)}});
}

// From here to editorLevelDownloaded the name alone tells everything, so no parameters are sent.
void LogAPIHelper::editorOpen() { logEvent(analytics::kEditorOpenScreen); }
void LogAPIHelper::editorOpenMenu() { logEvent(analytics::kEditorOpenMenu); }
void LogAPIHelper::editorOpenLoadLevelMenu() { logEvent(analytics::kEditorOpenLoadLevelMenu); }
void LogAPIHelper::editorLoadLevel() { logEvent(analytics::kEditorLoadLevel); }
void LogAPIHelper::editorUseEraser() { logEvent(analytics::kEditorUseEraser); }
void LogAPIHelper::editorLevelCreatedFromPhoto() { logEvent(analytics::kEditorLevelCreatedFromPhoto); }
void LogAPIHelper::editorLevelCompletedPreview() { logEvent(analytics::kEditorCompletedLevelPreview); }
void LogAPIHelper::editorLevelSaved() { logEvent(analytics::kEditorLevelSaved); }
void LogAPIHelper::editorLevelDeleted() { logEvent(analytics::kEditorLevelDeleted); }
void LogAPIHelper::editorLevelUploaded() { logEvent(analytics::kEditorLevelUploaded); }
void LogAPIHelper::editorLevelDownloaded() { logEvent(analytics::kEditorLevelDownloaded); }

// One event serves the whole menu; the value is what tells the entries apart.
void LogAPIHelper::editorMenuButton(const char* value)
{
    logEvent(analytics::kEditorMenuClickButton, {{"button", value}});
}

// The values are fixed English text, not the localized button labels, so taps in different
// languages count together.
void LogAPIHelper::editorClickMenuMainMenuButton() { editorMenuButton("Main menu"); }
void LogAPIHelper::editorClickMenuNewLevelButton() { editorMenuButton("New level"); }
void LogAPIHelper::editorClickMenuLoadLevelButton() { editorMenuButton("Load level"); }
void LogAPIHelper::editorClickMenuContinueButton() { editorMenuButton("Continue"); }

// Works as editorMenuButton does but under the "Editor" group, so equal labels in the two places
// would still stay apart.
void LogAPIHelper::editorButton(const char* value)
{
    logEvent(analytics::kEditorClickButton, {{"button", value}});
}

void LogAPIHelper::editorClickMenuButton() { editorButton("Menu"); }
void LogAPIHelper::editorClickUseCameraButton() { editorButton("Take picture using camera"); }
void LogAPIHelper::editorClickUseLibraryButton() { editorButton("Use picture from library"); }
void LogAPIHelper::editorClickPlayYourLevelsButton() { editorButton("Play your levels"); }
void LogAPIHelper::editorClickChangeImageButton() { editorButton("Change image"); }
// The brackets name the step, because "Next" alone would not tell this button from the one after
// the test.
void LogAPIHelper::editorClickNextAfterFilterChange() { editorButton("Next (pd effect)"); }
void LogAPIHelper::editorClickEditButton() { editorButton("Edit"); }
void LogAPIHelper::editorClickThemeButton() { editorButton("Theme button"); }
void LogAPIHelper::editorClickCancelThemeSelectionButton() { editorButton("Cancel (theme selection)"); }
void LogAPIHelper::editorClickErasingPlayButton() { editorButton("Play (erasing step)"); }
void LogAPIHelper::editorClickAutoSolve() { editorButton("Auto-solve"); }
void LogAPIHelper::editorClickNextAfterPreview() { editorButton("Next (after test)"); }
void LogAPIHelper::editorClickSaveButton() { editorButton("Save"); }
// The save dialog gives up to two values per visit: "Save" on opening, then "Save confirm" or
// "Save cancel".
void LogAPIHelper::editorClickSaveConfirmButton() { editorButton("Save confirm"); }
void LogAPIHelper::editorClickSaveCancelButton() { editorButton("Save cancel"); }
void LogAPIHelper::editorClickShareButton() { editorButton("Share"); }
void LogAPIHelper::editorClickShareConfirmButton() { editorButton("Share confirm"); }
void LogAPIHelper::editorClickShareCancelButton() { editorButton("Share cancel"); }
// Share targets carry "(share)" in the value. Choosing a target and sending through it are
// separate values, so abandoned shares can be seen.
void LogAPIHelper::editorClickShareEmailButton() { editorButton("Email (share)"); }
void LogAPIHelper::editorClickShareEmailSendButton() { editorButton("Email send (share)"); }
void LogAPIHelper::editorClickShareEmailCancelButton() { editorButton("Email cancel (share)"); }
void LogAPIHelper::editorClickShareFacebookButton() { editorButton("Facebook (share)"); }
void LogAPIHelper::editorClickShareFacebookSendButton() { editorButton("Facebook post (share)"); }
void LogAPIHelper::editorClickShareTwitterButton() { editorButton("Twitter (share)"); }
void LogAPIHelper::editorClickShareTwitterSendButton() { editorButton("Twitter send (share)"); }
void LogAPIHelper::editorClickShareTwitterCancelButton() { editorButton("Twitter cancell (share)"); }
void LogAPIHelper::editorClickShareBackButton() { editorButton("Back (share)"); }
// These values report taps; the share itself is reported by editorLevelSharedWithMedia.
void LogAPIHelper::editorClickShareDoneButton() { editorButton("Done (share)"); }
