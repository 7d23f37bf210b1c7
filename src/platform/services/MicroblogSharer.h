// The microblog sharer of the sharing package: posts a text item for the
// player. It exists from system 5.0 on. The desktop stand-in talks to no
// network: a post is written as JSON ("microblog-<uuid>.json", the text and
// the sign-in callback, never the credentials) into the outbox folder of the
// documents folder, and without the sharing configuration's consumer key
// and secret it reports bad credentials. What the player does with the next
// post can be scripted by tests.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class MicroblogSharer;

// How a post ends; the sharer tells its delegate once, on the main thread.
class MicroblogShareDelegate {
public:
    virtual ~MicroblogShareDelegate() = default;
    virtual void sharerStartedSending(MicroblogSharer& sharer) {}
    virtual void sharerFinishedSending(MicroblogSharer& sharer) {}
    virtual void sharerCancelled(MicroblogSharer& sharer) {}
    virtual void sharerFailedWithError(MicroblogSharer& sharer, const std::string& error) {}
    virtual void sharerShowBadCredentialsAlert(MicroblogSharer& sharer) {}
    virtual void sharerShowOtherAuthorizationErrorAlert(MicroblogSharer& sharer) {}
};

enum class MicroblogShareOutcome : int { Sent, Cancelled, Failed, BadCredentials, AuthorizationError };

class MicroblogSharer final : public std::enable_shared_from_this<MicroblogSharer> {
public:
    static constexpr const char* kOutboxFolderName = "outbox";
    static constexpr const char* kFilePrefix = "microblog-";

    // The system has the sharer (its version is at least 5.0).
    static bool isAvailable();
    static std::shared_ptr<MicroblogSharer> create() { return std::make_shared<MicroblogSharer>(); }
    // Tests: what the player does with the next post (it is sent by default).
    static void setNextOutcomeForTesting(MicroblogShareOutcome outcome);
    static void resetForTesting();

    // The item: text only.
    void setText(std::string text) { m_text = std::move(text); }
    const std::string& text() const { return m_text; }
    void setShareDelegate(std::weak_ptr<MicroblogShareDelegate> delegate) { m_delegate = std::move(delegate); }
    bool hasShareDelegate() const { return !m_delegate.expired(); }

    // Posts the item and tells the delegate how it ended.
    void share();
    // Where the last post went, if it was written.
    const std::optional<std::filesystem::path>& writtenFile() const { return m_writtenFile; }

private:
    std::string m_text;
    std::weak_ptr<MicroblogShareDelegate> m_delegate;
    std::optional<std::filesystem::path> m_writtenFile;
};

} // namespace platform
