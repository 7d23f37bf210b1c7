/*
 * Shares a post by writing it as a JSON file into an outbox folder, and tells the delegate of each
 * step before share returns. share takes the outcome set for this call, checks the system version
 * and then the consumer pair, and goes on to write only when the outcome is still Sent. The next
 * outcome is shared by all sharers and falls back to Sent with each call.
 */
#include "platform/services/MicroblogSharer.h"

#include "platform/data/Files.h"
#include "platform/data/Uuid.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/Log.h"
#include "platform/services/SharingConfiguration.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

MicroblogShareOutcome& nextOutcome()
{
    static MicroblogShareOutcome o = MicroblogShareOutcome::Sent;
    return o;
}

} // namespace

bool MicroblogSharer::isAvailable()
{
    return DeviceProfile::systemVersionAtLeast(DeviceProfile::kMicroblogMinimumVersion);
}

void MicroblogSharer::setNextOutcomeForTesting(MicroblogShareOutcome outcome) { nextOutcome() = outcome; }
void MicroblogSharer::resetForTesting() { nextOutcome() = MicroblogShareOutcome::Sent; }

void MicroblogSharer::share()
{
    // Keeps the sharer alive if the delegate lets go of it during a callback.
    auto keep = shared_from_this();
    MicroblogShareOutcome outcome = nextOutcome();
    // Used up even when the system check below ends the call.
    nextOutcome() = MicroblogShareOutcome::Sent;
    // Locked once, so the same delegate hears both the start and the end of a post.
    auto delegate = m_delegate.lock();
    if (!isAvailable()) {
        PDLog("microblog: this system has no microblog sharer");
        if (delegate) delegate->sharerFailedWithError(*this, "no microblog sharer on this system");
        return;
    }
    const auto configuration = SharingConfiguration::shared();
    // Without the application's pair the service refuses the sign-in.
    if (outcome != MicroblogShareOutcome::Cancelled &&
        (configuration->microblogConsumerKey().empty() || configuration->microblogConsumerSecret().empty())) {
        PDLog("microblog: the consumer key or secret is not set");
        // Overrides a preset Failed or AuthorizationError too. A cancel stays a cancel, whether or
        // not the pair is set.
        outcome = MicroblogShareOutcome::BadCredentials;
    }
    switch (outcome) {
    case MicroblogShareOutcome::Cancelled:
        if (delegate) delegate->sharerCancelled(*this);
        return;
    case MicroblogShareOutcome::BadCredentials:
        if (delegate) delegate->sharerShowBadCredentialsAlert(*this);
        return;
    case MicroblogShareOutcome::AuthorizationError:
        if (delegate) delegate->sharerShowOtherAuthorizationErrorAlert(*this);
        return;
    case MicroblogShareOutcome::Failed:
        // A refusal comes after the sending has begun, so the delegate hears of the start first.
        if (delegate) delegate->sharerStartedSending(*this);
        if (delegate) delegate->sharerFailedWithError(*this, "the post was refused");
        return;
    case MicroblogShareOutcome::Sent: break;
    }
    if (delegate) delegate->sharerStartedSending(*this);
    const auto folder = Files::documentsPath(kOutboxFolderName);
    const auto file = folder / (std::string(kFilePrefix) + Uuid::generateString() + ".json");
    // The consumer pair is only checked above and does not go into the file. The text must be
    // valid UTF-8, as dump throws on other bytes.
    const nlohmann::json post = {{"service", "microblog"},
                                 {"text", m_text},
                                 {"callback", configuration->microblogCallbackUrl()}};
    Status written = Files::createDirectory(folder);
    if (written) written = Files::writeFileAtomically(file, post.dump(1) + "\n");
    if (!written) {
        PDLog("could not write %s: %s", file.string().c_str(), written.error().c_str());
        if (delegate) delegate->sharerFailedWithError(*this, written.error());
        return;
    }
    // Set only after a successful write and before the delegate hears of it.
    m_writtenFile = file;
    if (delegate) delegate->sharerFinishedSending(*this);
}

} // namespace platform
