// The game scene's hints: the use-a-hint and buy-hints alerts, their answers,
// and the purchase they may start.
#include "play/game/Game.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/startup/AppDelegate.h"
#include "frame/startup/AppDelegateHooks.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/text/PDGameFontsManager.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/NotificationCenter.h"
#include "progress/catalogue/GameData.h"

namespace play {

namespace {

using progress::GameData;

// Only the buy alert looks up a font scale under this ID; the hint alert keeps the scale it is
// presented with.
constexpr int kGameAlertID = 2;

} // namespace

// ---------------------------------------------------------------- hints

std::string Game::hintAlertTitle() const { return LocalizationHelper::localizeString("iap_confirm_title"); }
// These two titles are also how the callbacks below tell the alerts apart, so they must differ
// from each other in each language, and a title must not change while its alert is up.
std::string Game::buyAlertTitle() const { return LocalizationHelper::localizeString("iap_popup_title"); }

void Game::showHint()
{
    auto level = getCurrentLevel();
    // Leaving here means no alert, no logged event and no pause, so a level that already shows its
    // hint just plays on.
    if (!level || level->isInHintMode()) return;
    auto state = GameData::getGameState();
    // The alert gets the scene as a weak reference, so an open alert does not keep a closed scene
    // alive.
    std::weak_ptr<platform::AlertViewDelegate> me = std::static_pointer_cast<Game>(self());
    // This only picks which question to ask. No hint is spent until didDismissWithButtonIndex
    // receives the answer.
    if (state->hintsLeft() > 0) {
        LogAPIHelper::logEvent(analytics::kIapClickSolutionsGameScreen);
        LogAPIHelper::logEvent(analytics::kIapUseSolutionPopup, {{"action", "Open popup"}});
        // "Yes" is passed in the cancel button's place and "no" as the other button, so accepting
        // a hint arrives later as the cancel index.
        platform::AlertView::create(hintAlertTitle(),
                                    LocalizationHelper::localizeFormat("iap_confirm_message",
                                                                       {(long long)state->hintsLeft()}),
                                    LocalizationHelper::localizeString("iap_confirm_yes"),
                                    {LocalizationHelper::localizeString("iap_confirm_no")}, me)
            ->show();
    } else {
        LogAPIHelper::logEvent(analytics::kIapClickBuySolutionsGameScreen);
        LogAPIHelper::logEvent(analytics::kIapBuyingBehaviour, {{"action", "Open buy solutions popup (game screen)"}});
        // The order of the packs matters: the answer code reads index 2 as the medium pack and any
        // other non-cancel index as the small one.
        platform::AlertView::create(buyAlertTitle(), "", LocalizationHelper::localizeString("iap_button_cancel"),
                                    {LocalizationHelper::localizeString("iap_button_buy_smallpack"),
                                     LocalizationHelper::localizeString("iap_button_buy_mediumpack")},
                                    me)
            ->show();
    }
    // Both alerts pause the level; didDismissWithButtonIndex resumes it, except when a purchase
    // starts or the menu is visible.
    pauseGame();
}

void Game::updateHintsCount()
{
    if (auto hud = getHUD()) hud->updateHintsCount();
}

void Game::willPresentAlertView(platform::AlertView& alert, platform::AlertPresentation& presentation)
{
    platform::NotificationCenter::shared().postNotification("UIAlertViewShown");
    if (alert.title() == buyAlertTitle())
        presentation.fontScale = PDGameFontsManager::getFontModifierForCurrentLanguageForAlertWithID(kGameAlertID);
}

void Game::didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex)
{
    // Posted before the title is looked at, so each "UIAlertViewShown" from this scene gets its
    // counterpart whichever alert was closed.
    platform::NotificationCenter::shared().postNotification("UIAlertViewHidden");
    const bool tablet = PDHelper::currentDeviceIsiPad();
    if (alert.title() == buyAlertTitle()) {
        if (buttonIndex != alert.cancelButtonIndex()) {
            bool medium = buttonIndex == 2;
            LogAPIHelper::logEvent(analytics::kIapBuyingBehaviour,
                                   {{"action", medium ? "Buy 15 solutions (game screen)" : "Buy 5 solutions (game screen)"}});
            // The device picks the prefix and the button the suffix: index 2 on a tablet gives
            // "Plandrel3DHD_Hint_MediumPack", index 1 on a phone gives
            // "Plandrel3D_Hint_SmallPack".
            std::string product = std::string(tablet ? "Plandrel3DHD" : "Plandrel3D")
                                  + (medium ? "_Hint_MediumPack" : "_Hint_SmallPack");
            buyHintsPack(product);
            return;  // the level stays paused while the store works
        }
        LogAPIHelper::logEvent(analytics::kIapBuyingBehaviour, {{"action", "Cancel (game screen)"}});
    } else if (alert.title() == hintAlertTitle()) {
        // The cancel index means "yes" here, the reverse of the buy alert above, because showHint
        // puts the yes text on that button.
        if (buttonIndex == alert.cancelButtonIndex()) {
            LogAPIHelper::logEvent(analytics::kIapUseSolutionPopup, {{"action", "Click yes button"}});
            auto state = GameData::getGameState();
            // The hint is spent before the HUD is refreshed, so the count it shows already leaves
            // this one out.
            state->useHint();
            if (auto hud = getHUD()) hud->updateHintsCount();
            if (auto level = getCurrentLevel()) level->showHint();
        } else {
            LogAPIHelper::logEvent(analytics::kIapUseSolutionPopup, {{"action", "Click no button"}});
        }
    } else {
        // An alert with neither title did not come from showHint, so its dismissal must not resume
        // the game.
        return;
    }
    // Reached after a used or declined hint and after a cancelled purchase. With the menu open the
    // level stays paused behind it.
    if (!m_menuIsVisible) resumeGame();
}

void Game::buyHintsPack(const std::string& productID)
{
    // The running app takes the purchase when there is one; the hook is tried only without it, and
    // with neither set the call does nothing.
    if (auto* app = AppDelegate::shared()) {
        app->buyHintsPack(productID);
        return;
    }
    if (auto& buy = AppDelegateHooks::shared().buyHintsPack) buy(productID);
}

} // namespace play
