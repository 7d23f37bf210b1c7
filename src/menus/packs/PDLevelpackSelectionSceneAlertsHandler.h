// Answers the share-this-app alert of the pack screen: give the game as a
// present through the store, or recommend it by mail. Both award the
// recommendation trophy.
#pragma once

#include "platform/ui/AlertView.h"
#include "platform/services/MailComposer.h"

#include <memory>
#include <string>

class PDLevelpackSelectionSceneAlertsHandler final : public platform::AlertViewDelegate,
                                                     public platform::MailComposeDelegate {
public:
    static constexpr int kRecommendationTrophy = 13;
    static constexpr int kGiftButtonIndex = 1;
    // Settings (values are the edition's; defaults below when unset).
    static constexpr const char* kGiftStoreSetting = "store.giftAddress";
    static constexpr const char* kStoreItemSetting = "store.itemNumber";  // + ".tablet" / ".phone"
    static constexpr const char* kScreenshotsSetting = "mail.screenshotsAddress";
    static constexpr const char* kGiftPath = "/WebObjects/MZFinance.woa/wa/giftSongsWizard";

    static std::shared_ptr<PDLevelpackSelectionSceneAlertsHandler> sharedAlertsHandler();

    // Shows the alert with this handler as its delegate.
    void showShareAlert();

    void willPresentAlertView(platform::AlertView& alert, platform::AlertPresentation& presentation) override;
    void didDismissWithButtonIndex(platform::AlertView& alert, int buttonIndex) override;
    void startRecommendationEmail();
    void mailComposeController(platform::MailComposer& composer, platform::MailComposeResult result,
                               const std::optional<std::string>& error) override;

    // The store's gift address for this edition.
    static std::string giftAddress();
    // The mail's HTML body with every placeholder filled.
    static std::string recommendationBody();
    // The composer of the last mail, while it is shown.
    std::shared_ptr<platform::MailComposer> presentedComposer() const { return m_composer; }

private:
    std::shared_ptr<platform::MailComposer> m_composer;
};
