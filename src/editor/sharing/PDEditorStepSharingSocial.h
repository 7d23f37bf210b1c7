// The social step after an upload: the short link goes out by e-mail, as a
// feed post or (from system 5.0) as a microblog post. Each way that succeeds
// ticks its button and unlocks its achievement; the first success of a
// showing counts one shared level with its theme and reveals the done
// button. Failed or cancelled ways change nothing. Back and done both
// return to the action selection.
#pragma once

#include "editor/steps/PDEditorStep.h"
#include "editor/widgets/PDEditorSharingSelectButton.h"
#include "platform/services/MailComposer.h"
#include "platform/services/MicroblogSharer.h"
#include "platform/services/SocialNetworkClient.h"

#include <memory>
#include <string>

class PDEditorStepSharingSocial final : public PDEditorStep,
                                        public platform::MailComposeDelegate,
                                        public platform::SocialDialogDelegate,
                                        public platform::MicroblogShareDelegate {
public:
    static constexpr int kEmailButtonTag = 1;
    static constexpr int kFacebookButtonTag = 2;
    static constexpr int kTwitterButtonTag = 3;
    static constexpr int kTitleTag = 4;
    static constexpr int kMenuTag = 5;
    static constexpr int kBackButtonTag = 6;
    static constexpr int kDoneButtonTag = 8;
    static constexpr const char* kTitleFont = "myriadpro_bold_greygb_60.fnt";
    // The title's place: x in points, y as a share of the window height.
    static constexpr float kTabletTitleX = 145, kPhoneTitleX = 59, kTitleY = 0.75f;
    static constexpr float kTabletTitleScaleX = 0.95f;
    static constexpr float kBackX = 0.1f, kDoneX = 0.9f, kNavigationY = 0.05f;
    static constexpr float kButtonsY = 0.5f;
    // Media names of the analytics event.
    static constexpr const char* kEmailMedia = "Email";
    static constexpr const char* kFacebookMedia = "Facebook";
    static constexpr const char* kTwitterMedia = "Twitter";

    void init() override;
    float showWithDuration(float duration) override;
    float hideWithDuration(float duration) override;

    void emailButtonClicked();
    void facebookButtonClicked();
    void twitterButtonClicked();
    // Done and back both lead back to the action selection.
    void nextButtonClicked();
    void backButtonClicked();

    void startEmailWithURL(const std::string& link);
    void postLinkToTwitter(const std::string& link);
    void facebookPostSuccessfull();
    // After a success: the done button, and the shared level counted once per showing.
    void showDonePopupAndRedirectToPreviousStep();

    bool firstShare() const { return m_firstShare; }
    PDEditorSharingSelectButtonRef getButton(int tag) const;
    engine::NodeRef getDoneButton() const;

    // Mail composer, feed dialog and microblog sharer.
    void mailComposeController(platform::MailComposer& composer, platform::MailComposeResult result,
                               const std::optional<std::string>& error) override;
    void socialDialogDidComplete(const std::string& action) override;
    void socialDialogDidFail(const std::string& action, const std::string& error) override;
    void sharerFinishedSending(platform::MicroblogSharer& sharer) override;
    void sharerCancelled(platform::MicroblogSharer& sharer) override;
    void sharerFailedWithError(platform::MicroblogSharer& sharer, const std::string& error) override;
    void sharerShowBadCredentialsAlert(platform::MicroblogSharer& sharer) override;
    void sharerShowOtherAuthorizationErrorAlert(platform::MicroblogSharer& sharer) override;

    void dumpState(nlohmann::json& state) const override;
    std::string className() const override { return "PDEditorStepSharingSocial"; }

private:
    std::shared_ptr<PDEditorStepSharingSocial> me();
    void tick(int tag);
    void logSharedWithMedia(const char* media) const;
    void stopBeingSharerDelegate(platform::MicroblogSharer& sharer);
    void showAlert(const char* keyPrefix);

    bool m_firstShare = true;
    std::shared_ptr<platform::MailComposer> m_composer;
    std::shared_ptr<platform::MicroblogSharer> m_sharer;
};
