// The mail composer of the desktop: a composed mail is written as a MIME
// message (HTML, UTF-8) into the outbox folder, where the desktop's mail
// program or the player can pick it up. Without an outbox the desktop
// cannot send mail.
#pragma once

#include "platform/data/Result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class MailComposeResult : int { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

class MailComposer;

class MailComposeDelegate {
public:
    virtual ~MailComposeDelegate() = default;
    virtual void mailComposeController(MailComposer& composer, MailComposeResult result,
                                       const std::optional<std::string>& error) = 0;
};

class MailComposer final : public std::enable_shared_from_this<MailComposer> {
public:
    static constexpr const char* kOutboxFolderName = "outbox";
    static constexpr const char* kDraftsFolderName = "drafts";
    static constexpr const char* kOutboxSetting = "mail.outbox";

    static std::shared_ptr<MailComposer> create() { return std::make_shared<MailComposer>(); }

    // True when an outbox folder is configured: the "mail.outbox" setting, or
    // by default "outbox" in the documents folder.
    static bool canSendMail();
    static std::optional<std::filesystem::path> outboxFolder();
    // Tests: a folder, or none for a desktop that cannot send mail; reset() returns to the default.
    static void setOutboxFolderForTesting(std::optional<std::filesystem::path> folder);
    static void resetOutboxFolder();
    // Tests: what the player does with the next presented mail (sent by default).
    static void setNextResultForTesting(MailComposeResult result);

    // The diagnostic line of a result, as the system words it.
    static const char* resultDiagnostic(MailComposeResult result);

    void setSubject(std::string subject) { m_subject = std::move(subject); }
    void setMessageBody(std::string body, bool isHTML);
    void setToRecipients(std::vector<std::string> recipients) { m_to = std::move(recipients); }
    void setDelegate(std::weak_ptr<MailComposeDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::string& subject() const { return m_subject; }
    const std::string& body() const { return m_body; }

    // Writes the mail (outbox when sent, drafts when saved) and tells the delegate.
    void present();
    // The message as written: headers, a blank line, the base64 body.
    std::string mimeMessage() const;
    // Where the last mail went, if it was written.
    const std::optional<std::filesystem::path>& writtenFile() const { return m_writtenFile; }

private:
    std::string m_subject;
    std::string m_body;
    bool m_isHTML = false;
    std::vector<std::string> m_to;
    std::weak_ptr<MailComposeDelegate> m_delegate;
    std::optional<std::filesystem::path> m_writtenFile;
};

} // namespace platform
