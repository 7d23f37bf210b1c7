/*
 * Runs the share alert from opening to outcome. showShareAlert offers cancel, gift and recommend
 * with the shared handler as delegate; the dismissal callback then either opens the store's gift
 * page or goes on to startRecommendationEmail, which fills an HTML template and presents a
 * composer. The composer's result comes back to mailComposeController. A gift earns the trophy on
 * the click, a mail once it is saved or sent. The one piece of state is m_composer, set when a
 * mail is prepared and dropped when its result arrives.
 */
#include "menus/packs/PDLevelpackSelectionSceneAlertsHandler.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/text/LocalizedFormat.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "platform/data/Settings.h"
#include "platform/net/UrlOpener.h"
#include "progress/catalogue/GameData.h"

namespace {

constexpr const char* kAlertShown = "UIAlertViewShown";
constexpr const char* kAlertHidden = "UIAlertViewHidden";
constexpr const char* kDefaultGiftStore = "https://buy.itunes.apple.com";
constexpr const char* kDefaultTabletItem = "471385364";
constexpr const char* kDefaultPhoneItem = "471383891";
constexpr const char* kDefaultScreenshots = "https://media.plandrel3d.example";

constexpr const char* kTemplateFile = "recommend-email.html";
// The same template, for a bundle that lacks the file.
constexpr const char* kBuiltInTemplate =
    "<html><head></head><body bgcolor=\"#FFFFFF\"><br><table cellpadding=\"5\"><tbody><tr>"
    "<td valign=\"top\"><h3><a href=\"%applink%\"><img src=\"%appicon%\" width=\"60\" height=\"60\"></a></h3></td>"
    "<td valign=\"top\"><h3>%message%</h3></td></tr></tbody></table><br>"
    "<a href=\"%applink%\"><img src=\"%screen01%\" width=\"240\" height=\"%screen_height%\"></a> "
    "<a href=\"%applink%\"><img src=\"%screen02%\" width=\"240\" height=\"%screen_height%\"></a> "
    "<a href=\"%applink%\"><img src=\"%screen03%\" width=\"240\" height=\"%screen_height%\"></a> "
    "<a href=\"%applink%\"><img src=\"%screen04%\" width=\"240\" height=\"%screen_height%\"></a> "
    "<a href=\"%applink%\"><img src=\"%screen05%\" width=\"240\" height=\"%screen_height%\"></a>"
    "</body></html>";

void logShare(const std::string& action)
{
    LogAPIHelper::logEvent(analytics::kSocialSharePopup, {{"action", action}});
}

// The search resumes after the inserted text, so a replacement that contains the marker is not
// expanded again. With "a%x%b" and "yy" for "%x%", the match is at 1 and the next search starts at
// 3. The marker must not be empty, since an empty string matches at every position.
void replaceAll(std::string& text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::string L(const std::string& key) { return LocalizationHelper::localizeString(key); }

std::string mailTemplate()
{
    // A file that cannot be read and a file with no bytes are handled alike: both fall back to the
    // built-in template, so the mail still has a body.
    auto bytes = platform::Files::readFile(platform::Files::bundlePath(kTemplateFile));
    if (!bytes || bytes.value().empty()) {
        PDLog("no mail template %s; using the built-in one", kTemplateFile);
        return kBuiltInTemplate;
    }
    std::string text(bytes.value().begin(), bytes.value().end());
    // One line, as the template is written; a trailing line break is the file's, not the mail's.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

} // namespace

std::shared_ptr<PDLevelpackSelectionSceneAlertsHandler> PDLevelpackSelectionSceneAlertsHandler::sharedAlertsHandler()
{
    // Made on the first call and kept until the program ends. Alerts and composers are given this
    // same shared instance, so their callbacks find the m_composer that was set earlier.
    static auto handler = std::make_shared<PDLevelpackSelectionSceneAlertsHandler>();
    return handler;
}

void PDLevelpackSelectionSceneAlertsHandler::showShareAlert()
{
    // The order of the two titles matters: didDismissWithButtonIndex tells them apart by number,
    // with the gift at kGiftButtonIndex. Reordering them means changing that constant too.
    platform::AlertView::create("", "", L("iap_button_cancel"),
                                {L("levelpack_gift_this_app"), L("levelpack_recommend_this_app")},
                                sharedAlertsHandler())
        ->show();
}

void PDLevelpackSelectionSceneAlertsHandler::willPresentAlertView(platform::AlertView&, platform::AlertPresentation&)
{
    logShare("Open");
    platform::NotificationCenter::shared().postNotification(kAlertShown);
}

std::string PDLevelpackSelectionSceneAlertsHandler::giftAddress()
{
    auto& settings = platform::Settings::shared();
    bool tablet = PDHelper::currentDeviceIsiPad();
    // The item number has one setting per device kind, such as "store.itemNumber.tablet", and each
    // falls back to its own default. The store address is looked up separately, so either can be
    // overridden alone.
    std::string item = settings.getString(std::string(kStoreItemSetting) + (tablet ? ".tablet" : ".phone"),
                                          tablet ? kDefaultTabletItem : kDefaultPhoneItem);
    return settings.getString(kGiftStoreSetting, kDefaultGiftStore) + kGiftPath +
           "?gift=1&salableAdamId=" + item + "&productType=C&pricingParameter=STDQ";
}

void PDLevelpackSelectionSceneAlertsHandler::didDismissWithButtonIndex(platform::AlertView& alert, int index)
{
    // Posted before the button is looked at, so cancel, gift and recommend all announce that the
    // alert is gone.
    platform::NotificationCenter::shared().postNotification(kAlertHidden);
    if (index == alert.cancelButtonIndex()) {
        logShare("Click cancel button");
        return;
    }
    if (index == kGiftButtonIndex) {
        logShare("Click gift button");
        // The present counts whether or not the player buys it in the store.
        progress::GameData::getGameState()->unlockTrophy(kRecommendationTrophy);
        if (!platform::UrlOpener::shared().openURL(giftAddress())) PDLog("the store's gift page could not be opened");
        return;
    }
    // Any index that is neither cancel nor gift lands here, so a further button would start a mail
    // unless it got its own branch above.
    logShare("Click recommend button");
    startRecommendationEmail();
}

std::string PDLevelpackSelectionSceneAlertsHandler::recommendationBody()
{
    // This one test picks the link, title, icon, picture height and screenshot folder, which keeps
    // the whole mail to one edition.
    bool tablet = PDHelper::currentDeviceIsiPad();
    std::string link = L(tablet ? "recommend_email_app_link_hd" : "recommend_email_app_link");
    std::string title = L(tablet ? "recommend_email_app_title_hd" : "recommend_email_app_title");
    auto score = static_cast<long long>(progress::GameData::getGameState()->getTotalScoreForGame());
    std::string message = LocalizationHelper::localizeFormat("recommend_email_message_text", {link, title, score});
    std::string base = platform::Settings::shared().getString(kScreenshotsSetting, kDefaultScreenshots);
    std::string device = tablet ? "ipad" : "iphone";

    std::string body = mailTemplate();
    // Each marker is filled in its own pass over the whole body. The message goes in after the
    // link, icon and height, so text in it that looks like one of those markers stays as it is.
    replaceAll(body, "%applink%", link);
    replaceAll(body, "%appicon%", L(tablet ? "recommend_email_app_icon_hd" : "recommend_email_app_icon"));
    replaceAll(body, "%screen_height%", tablet ? "180" : "160");
    replaceAll(body, "%message%", message);
    for (int i = 1; i <= 5; ++i) {
        // The two-digit number serves both the marker and the file name: 3 gives "03", which fills
        // %screen03% with an address ending in "/03.jpg". The plain "0" prefix holds for numbers
        // up to 9.
        std::string n = "0" + std::to_string(i);
        replaceAll(body, "%screen" + n + "%",
                   base + "/EmailRecommendation/Plandrel3D/" + LocalizationHelper::getCurrentLanguage() + "/" + device +
                       "/" + n + ".jpg");
    }
    return body;
}

void PDLevelpackSelectionSceneAlertsHandler::startRecommendationEmail()
{
    // Without a way to send mail the player gets an error alert instead, and no composer is made
    // and no trophy given.
    if (!platform::MailComposer::canSendMail()) {
        platform::AlertView::create(L("recommend_email_error_title"), L("recommend_email_error_text"),
                                    L("recommend_email_error_button_ok"))
            ->show();
        return;
    }
    m_composer = platform::MailComposer::create();
    m_composer->setDelegate(sharedAlertsHandler());
    m_composer->setSubject(L("recommend_email_subject"));
    m_composer->setMessageBody(recommendationBody(), true);
    // The local copy keeps the composer alive through present(), even if the result callback runs
    // inside that call and resets m_composer.
    auto composer = m_composer;
    composer->present();
}

void PDLevelpackSelectionSceneAlertsHandler::mailComposeController(platform::MailComposer&,
                                                                   platform::MailComposeResult result,
                                                                   const std::optional<std::string>& error)
{
    using platform::MailComposeResult;
    PDLog("%s", platform::MailComposer::resultDiagnostic(result));
    // The error text is optional, so it is tested before use, and it goes through "%s" so that
    // percent signs in it are not read as a format.
    if (result == MailComposeResult::Failed && error) PDLog("%s", error->c_str());
    // A saved draft earns the trophy just as a sent mail does, but only a sent one is logged as
    // such below.
    if (result == MailComposeResult::Saved || result == MailComposeResult::Sent)
        progress::GameData::getGameState()->unlockTrophy(kRecommendationTrophy);
    if (result == MailComposeResult::Sent) logShare("Email sent");
    // The composer is dismissed.
    m_composer.reset();
}
