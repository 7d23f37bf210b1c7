/*
 * Offers the uploaded level's link through mail, a feed post and, where available, a microblog
 * post. A click reads the link from the editor and hands it to a platform service with this step
 * as its delegate, and the answer comes back later through the delegate methods. Each success
 * ticks its button first and then calls showDonePopupAndRedirectToPreviousStep, which looks at the
 * ticks. Composer and sharer are held in members while they work and released when they report.
 * Every showing clears the ticks and rearms m_firstShare.
 */
#include "editor/sharing/PDEditorStepSharingSocial.h"

#include "editor/level/PDEditorAchievementsHandler.h"
#include "editor/sharing/LevelLinkPostData.h"
#include "editor/sharing/PDLevelShareMail.h"
#include "editor/steps/PDEditorStepNavigationButton.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/startup/AppDelegate.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"
#include "play/hud/HUDArt.h"
#include "progress/catalogue/GameData.h"

#include <nlohmann/json.hpp>

namespace {

std::string tr(const std::string& key) { return LocalizationHelper::localizeString(key); }

constexpr std::uint8_t kTitleOpacity = 255;

} // namespace

std::shared_ptr<PDEditorStepSharingSocial> PDEditorStepSharingSocial::me()
{
    return std::static_pointer_cast<PDEditorStepSharingSocial>(self());
}

void PDEditorStepSharingSocial::init()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    const bool tablet = play::HUDArt::tablet();
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Wraps a member function as a menu callback. The menu items belong to this node's own tree,
    // so the callback holds the step weakly and does nothing once it is gone.
    auto act = [weak](void (PDEditorStepSharingSocial::*op)()) {
        return [weak, op](engine::MenuItem*) {
            if (auto s = std::static_pointer_cast<PDEditorStepSharingSocial>(weak.lock())) (s.get()->*op)();
        };
    };

    auto title = play::HUDArt::label(tr("editor_share_social_title"), kTitleFont, {0, 0.5f});
    const float titleX = tablet ? kTabletTitleX : kPhoneTitleX;
    title->setPosition(titleX, kTitleY * win.height);
    // A long translation is shrunk to keep the same margin on the right as on the left.
    BitmapLabelHelper::resizeLabel(*title, win.width - 2 * titleX);
    // Applied after the fit and multiplied into its result, so the narrowing adds to any
    // shrinking: a title fitted to 0.8 ends at 0.8 * 0.95 = 0.76 across.
    if (tablet) title->setScaleX(title->getScaleX() * kTabletTitleScaleX);
    // Starts invisible; showWithDuration fades it in and hideWithDuration fades it out again.
    title->setOpacity(0);
    addChild(title, 0, kTitleTag);

    // One row for each sharing button. The tag is what tick and getButton find it by later, so it
    // does not depend on the button's place in the row.
    struct Way {
        int tag;
        const char* icon;
        const char* label;
        const char* description;
        void (PDEditorStepSharingSocial::*action)();
    };
    std::vector<Way> ways = {
        {kEmailButtonTag, "editor_share_icon_email.png", "editor_share_email_title", "editor_share_email_description",
         &PDEditorStepSharingSocial::emailButtonClicked},
        {kFacebookButtonTag, "editor_share_icon_facebook.png", "editor_share_facebook_title",
         "editor_share_facebook_description", &PDEditorStepSharingSocial::facebookButtonClicked},
    };
    // When the service is unavailable no button is made for it. Code that walks all three tags
    // therefore has to accept a null from getButton.
    if (platform::MicroblogSharer::isAvailable())
        ways.push_back({kTwitterButtonTag, "editor_share_icon_twitter.png", "editor_share_twitter_title",
                        "editor_share_twitter_description", &PDEditorStepSharingSocial::twitterButtonClicked});
    // Three buttons stand a width apart about the centre; two share it half a width each side.
    const float firstOffset = ways.size() == 3 ? -1.0f : -0.5f;
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const Way& w = ways[i];
        auto button = PDEditorSharingSelectButton::buttonWithIconImage(w.icon, tr(w.label), tr(w.description),
                                                                       act(w.action));
        const float width = button->getContentSize().width;
        // In a window 1000 wide with buttons 200 wide, three buttons have their centres at 300,
        // 500 and 700, and two at 400 and 600.
        button->setPosition(0.5f * win.width + (firstOffset + static_cast<float>(i)) * width, kButtonsY * win.height);
        menu->addChild(button, 0, w.tag);
    }

    auto back = PDEditorStepNavigationButton::previousStepButtonWithTarget(act(&PDEditorStepSharingSocial::backButtonClicked));
    back->setPosition(kBackX * win.width, kNavigationY * win.height);
    back->setVisiblePosition(back->getPosition());
    back->hideInstantly();
    menu->addChild(back, 0, kBackButtonTag);
    auto done = PDEditorStepNavigationButton::nextStepButtonWithTarget(act(&PDEditorStepSharingSocial::nextButtonClicked),
                                                                      tr("editor_load_level_done_button"));
    done->setPosition(kDoneX * win.width, kNavigationY * win.height);
    done->setVisiblePosition(done->getPosition());
    done->hideInstantly();
    menu->addChild(done, 0, kDoneButtonTag);
    addChild(menu, 0, kMenuTag);
    // The done button waits for the first success.
    setIgnoredObjects({kDoneButtonTag});
}

// Gives null both before the menu exists and for a way that was not offered, so callers test the
// result.
PDEditorSharingSelectButtonRef PDEditorStepSharingSocial::getButton(int tag) const
{
    auto menu = getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag<PDEditorSharingSelectButton>(tag) : nullptr;
}

engine::NodeRef PDEditorStepSharingSocial::getDoneButton() const
{
    auto menu = getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag(kDoneButtonTag) : nullptr;
}

float PDEditorStepSharingSocial::showWithDuration(float duration)
{
    // Ticks belong to a single showing: they are cleared here together with m_firstShare, so a
    // level shared next starts afresh.
    for (int tag : {kEmailButtonTag, kFacebookButtonTag, kTwitterButtonTag})
        if (auto button = getButton(tag)) button->markAsUncompleted();
    if (auto title = getChildByTag(kTitleTag)) {
        // Stops a fade left from hiding, which would otherwise go on changing the opacity against
        // the new one.
        title->stopAllActions();
        title->runAction(engine::FadeTo::create(duration, kTitleOpacity));
    }
    // A post that finished while the step was away must not leave done showing.
    if (auto done = std::dynamic_pointer_cast<PDEditorStepNavigationButton>(getDoneButton())) done->hideInstantly();
    m_firstShare = true;
    return PDEditorStep::showWithDuration(duration);
}

float PDEditorStepSharingSocial::hideWithDuration(float duration)
{
    if (auto title = getChildByTag(kTitleTag)) {
        title->stopAllActions();
        title->runAction(engine::FadeTo::create(duration, 0));
    }
    return PDEditorStep::hideWithDuration(duration);
}

// ---- the buttons ----

void PDEditorStepSharingSocial::emailButtonClicked()
{
    LogAPIHelper::editorClickShareEmailButton();
    // Without an editor the link is empty, and bodyWithLink gets to judge it like any other link.
    auto editor = delegate();
    startEmailWithURL(editor ? editor->getLevelSharingLink() : std::string());
}

void PDEditorStepSharingSocial::facebookButtonClicked()
{
    LogAPIHelper::editorClickShareFacebookButton();
    auto editor = delegate();
    auto* app = AppDelegate::shared();
    if (!app) {
        PDLog("no application delegate to post the level link with");
        return;
    }
    // The post may finish long after this call, so the delegate is passed weakly and does not keep
    // the step alive.
    std::weak_ptr<platform::SocialDialogDelegate> listener = std::static_pointer_cast<platform::SocialDialogDelegate>(me());
    // The application delegate signs in first when it must, and posts afterwards.
    app->postLevelLinkToFacebookWithData(LevelLinkPostData::dataWithLink(editor ? editor->getLevelSharingLink() : ""),
                                         listener);
}

void PDEditorStepSharingSocial::twitterButtonClicked()
{
    LogAPIHelper::editorClickShareTwitterButton();
    auto editor = delegate();
    postLinkToTwitter(editor ? editor->getLevelSharingLink() : std::string());
}

void PDEditorStepSharingSocial::nextButtonClicked()
{
    LogAPIHelper::editorClickShareDoneButton();
    postShowPreviousStep();
}

void PDEditorStepSharingSocial::backButtonClicked()
{
    LogAPIHelper::editorClickShareBackButton();
    postShowPreviousStep();
}

// Completes three text keys from one prefix: "editor_email_error_" gives
// "editor_email_error_title", "editor_email_error_text" and "editor_email_error_button_ok". The
// prefix must end in the underscore.
void PDEditorStepSharingSocial::showAlert(const char* keyPrefix)
{
    const std::string prefix = keyPrefix;
    PDHelper::showAlertMessageWithTitle(tr(prefix + "title"), tr(prefix + "text"), tr(prefix + "button_ok"));
}

// ---- e-mail ----

void PDEditorStepSharingSocial::startEmailWithURL(const std::string& link)
{
    // Asked first, so that no template is read and no composer made on a device that cannot send
    // mail.
    if (!platform::MailComposer::canSendMail()) {
        showAlert("editor_email_error_");
        return;
    }
    auto templateText = PDLevelShareMail::readTemplate();
    if (!templateText) {
        PDLog("level-share mail: %s", templateText.error().c_str());
        showAlert("editor_email_error_");
        return;
    }
    // The link is the short-link service's answer: it must be fit for the page first.
    auto body = PDLevelShareMail::bodyWithLink(templateText.value(), link);
    if (!body) {
        PDLog("level-share mail not made: %s", body.error().c_str());
        // An unfit link comes from the upload and not from the mail setup, so the upload error
        // texts are shown here.
        showAlert("editor_upload_error_");
        return;
    }
    m_composer = platform::MailComposer::create();
    m_composer->setDelegate(std::static_pointer_cast<platform::MailComposeDelegate>(me()));
    m_composer->setSubject(tr("editor_email_subject"));
    m_composer->setMessageBody(std::move(body.value()), true);
    // The member is reset in mailComposeController. This second reference keeps the composer alive
    // until present returns, even if the result arrives during the call.
    auto composer = m_composer;
    composer->present();
}

// Handles the end of a mail, whatever its result. Only Sent ticks the button and counts as a
// share; Cancelled is logged as an event, and the other results leave just the diagnostic line.
void PDEditorStepSharingSocial::mailComposeController(platform::MailComposer&, platform::MailComposeResult result,
                                                      const std::optional<std::string>& error)
{
    using platform::MailComposeResult;
    PDLog("%s", platform::MailComposer::resultDiagnostic(result));
    if (error) PDLog("%s", error->c_str());
    switch (result) {
    case MailComposeResult::Cancelled: LogAPIHelper::editorClickShareEmailCancelButton(); break;
    case MailComposeResult::Sent:
        LogAPIHelper::editorClickShareEmailSendButton();
        logSharedWithMedia(kEmailMedia);
        // Has to come before the next call, which shows the done button only if it finds a
        // completed button.
        tick(kEmailButtonTag);
        showDonePopupAndRedirectToPreviousStep();
        PDEditorAchievementsHandler::sharedAchievementsHandler().levelSharedWithEmail();
        break;
    default: break;  // a draft or a failure counts for nothing
    }
    // The composer is dismissed.
    m_composer.reset();
}

// ---- feed post ----

void PDEditorStepSharingSocial::socialDialogDidComplete(const std::string&) { facebookPostSuccessfull(); }

// The button keeps its state and no alert is raised from here, so the player can simply try again.
void PDEditorStepSharingSocial::socialDialogDidFail(const std::string& action, const std::string& error)
{
    PDLog("%s post failed: %s", action.c_str(), error.c_str());
}

// Reached from the feed dialog's completion. It can arrive after the step was hidden, in which
// case the next showing clears the tick and the done button.
void PDEditorStepSharingSocial::facebookPostSuccessfull()
{
    LogAPIHelper::editorClickShareFacebookSendButton();
    tick(kFacebookButtonTag);
    PDEditorAchievementsHandler::sharedAchievementsHandler().levelSharedWithFacebook();
    logSharedWithMedia(kFacebookMedia);
    showDonePopupAndRedirectToPreviousStep();
}

// ---- microblog post ----

void PDEditorStepSharingSocial::postLinkToTwitter(const std::string& link)
{
    LogAPIHelper::editorClickShareTwitterSendButton();
    m_sharer = platform::MicroblogSharer::create();
    m_sharer->setText(LocalizationHelper::localizeFormat("editor_twitter_message", {link}));
    m_sharer->setShareDelegate(std::static_pointer_cast<platform::MicroblogShareDelegate>(me()));
    // A result reported while share is still running would reset m_sharer through
    // stopBeingSharerDelegate, so a local reference holds the sharer until the call returns.
    auto sharer = m_sharer;
    sharer->share();
}

void PDEditorStepSharingSocial::stopBeingSharerDelegate(platform::MicroblogSharer& sharer)
{
    sharer.setShareDelegate({});
    // Compares addresses, so a late report from an earlier sharer detaches that one without
    // dropping a newer one started since.
    if (m_sharer.get() == &sharer) m_sharer.reset();
}

void PDEditorStepSharingSocial::sharerFinishedSending(platform::MicroblogSharer& sharer)
{
    // This may release the last reference to the sharer, so the parameter is not used after it.
    stopBeingSharerDelegate(sharer);
    tick(kTwitterButtonTag);
    PDEditorAchievementsHandler::sharedAchievementsHandler().levelSharedWithTwitter();
    logSharedWithMedia(kTwitterMedia);
    showDonePopupAndRedirectToPreviousStep();
}

void PDEditorStepSharingSocial::sharerCancelled(platform::MicroblogSharer& sharer)
{
    LogAPIHelper::editorClickShareTwitterCancelButton();
    stopBeingSharerDelegate(sharer);
}

void PDEditorStepSharingSocial::sharerFailedWithError(platform::MicroblogSharer& sharer, const std::string& error)
{
    // Logged before the sharer is let go, while the object that reported the error is still held.
    PDLog("microblog post failed: %s", error.c_str());
    stopBeingSharerDelegate(sharer);
}

// Only lets the sharer go, as the other authorisation case does. No tick is set and nothing is
// counted, so the button can be used again.
void PDEditorStepSharingSocial::sharerShowBadCredentialsAlert(platform::MicroblogSharer& sharer)
{
    stopBeingSharerDelegate(sharer);
}

void PDEditorStepSharingSocial::sharerShowOtherAuthorizationErrorAlert(platform::MicroblogSharer& sharer)
{
    stopBeingSharerDelegate(sharer);
}

// ---- results ----

void PDEditorStepSharingSocial::tick(int tag)
{
    if (auto button = getButton(tag)) button->markAsCompleted();
}

void PDEditorStepSharingSocial::logSharedWithMedia(const char* media) const
{
    auto editor = delegate();
    const int theme = editor ? editor->getThemeID() : 0;
    const auto& packs = progress::GameData::getLevelPacks();
    std::string title;
    // The sign is tested before the cast, since -1 as an unsigned size would be a huge index. A
    // theme outside the packs is still logged, with an empty title. Titles are taken in English so
    // that the event does not vary with the player's language.
    if (theme >= 0 && static_cast<std::size_t>(theme) < packs.size())
        title = LocalizationHelper::localizeString(packs[static_cast<std::size_t>(theme)]->title(), "en");
    LogAPIHelper::editorLevelSharedWithMedia(media, theme, title);
}

// Stays on this step despite its name: it shows the done button, and leaving is up to the done and
// back buttons.
void PDEditorStepSharingSocial::showDonePopupAndRedirectToPreviousStep()
{
    bool anyDone = false;
    for (int tag : {kEmailButtonTag, kFacebookButtonTag, kTwitterButtonTag})
        if (auto button = getButton(tag); button && button->isCompleted()) anyDone = true;
    if (!anyDone) return;
    if (auto done = std::dynamic_pointer_cast<PDEditorStepNavigationButton>(getDoneButton())) done->show();
    // Sharing by mail and then by feed in one showing counts both ways separately, but the theme
    // only once, at the mail.
    if (m_firstShare) {
        auto editor = delegate();
        PDEditorAchievementsHandler::sharedAchievementsHandler().levelSharedWithTheme(editor ? editor->getThemeID() : 0);
        m_firstShare = false;
    }
}

void PDEditorStepSharingSocial::dumpState(nlohmann::json& state) const
{
    state["firstShare"] = m_firstShare;
    auto ticked = nlohmann::json::object();
    for (auto [tag, name] : {std::pair{kEmailButtonTag, "email"}, std::pair{kFacebookButtonTag, "feed"},
                             std::pair{kTwitterButtonTag, "microblog"}})
        if (auto button = getButton(tag)) ticked[name] = button->isCompleted();
    state["ticked"] = ticked;
}
