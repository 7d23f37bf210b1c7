/*
 * Turns a composed mail into an .eml file and reports the result to the delegate. present takes
 * the outcome set for this mail, asks outboxFolder where to write, has mimeMessage build the text
 * from the fields as they are then, and calls the delegate before it returns. The folder override
 * and the next outcome are shared by all composers: the outcome falls back to Sent with each
 * present, while the override holds until resetOutboxFolder.
 */
#include "platform/services/MailComposer.h"

#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/data/Settings.h"
#include "platform/data/Uuid.h"

#include <chrono>
#include <ctime>

namespace platform {

namespace {

// Two fields, because a missing folder has two meanings: with set false the settings decide, with
// set true the desktop has no outbox.
struct OutboxOverride {
    bool set = false;
    std::optional<std::filesystem::path> folder;
};

OutboxOverride& outboxOverride()
{
    static OutboxOverride o;
    return o;
}

MailComposeResult& nextResult()
{
    static MailComposeResult r = MailComposeResult::Sent;
    return r;
}

// Three bytes become four characters of six bits each: "Man" is 0x4D616E, split into 19, 22, 5 and
// 46, which gives "TWFu".
std::string base64(const std::string& in)
{
    static constexpr char kTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 because size() - 2 would wrap around for inputs shorter than two bytes.
    while (i + 2 < in.size()) {
        // Without the casts to unsigned char, a byte above 127 could be negative and spill ones
        // into the higher bits.
        unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                     static_cast<unsigned char>(in[i + 2]);
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += kTable[(v >> 6) & 63];
        out += kTable[v & 63];
        i += 3;
    }
    // One or two bytes are left over, padded with zero bits and then "=" up to four characters:
    // "M" gives "TQ==" and "Ma" gives "TWE=".
    if (i < in.size()) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += i + 1 < in.size() ? kTable[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Header texts may hold any UTF-8; the encoded form keeps them 7-bit.
std::string encodedWord(const std::string& text) { return "=?UTF-8?B?" + base64(text) + "?="; }

std::string rfc2822Date()
{
    // The time is taken in UTC, which is what makes the fixed +0000 correct.
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return text;
}

// The longest base64 line MIME allows, not counting the line break. It is a multiple of four, so a
// full line holds 57 whole bytes.
constexpr std::size_t kBodyLineLength = 76;

} // namespace

// An override wins over the setting, and the setting over the documents folder. Only an override
// can yield no folder, so only then is canSendMail false.
std::optional<std::filesystem::path> MailComposer::outboxFolder()
{
    if (outboxOverride().set) return outboxOverride().folder;
    std::string configured = Settings::shared().getString(kOutboxSetting);
    if (!configured.empty()) return std::filesystem::path(configured);
    return Files::documentsPath(kOutboxFolderName);
}

const char* MailComposer::resultDiagnostic(MailComposeResult result)
{
    switch (result) {
    case MailComposeResult::Cancelled: return "Mail cancelled: you cancelled the operation and no email message was queued.";
    case MailComposeResult::Saved: return "Mail saved: you saved the email message in the drafts folder.";
    case MailComposeResult::Sent: return "Mail send: the email message is queued in the outbox. It is ready to send.";
    case MailComposeResult::Failed:
        return "Mail failed: the email message was not saved or queued, possibly due to an error.";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "Mail not sent.";
}

bool MailComposer::canSendMail() { return outboxFolder().has_value(); }

void MailComposer::setOutboxFolderForTesting(std::optional<std::filesystem::path> folder)
{
    outboxOverride() = {true, std::move(folder)};
}

void MailComposer::resetOutboxFolder()
{
    outboxOverride() = {};
    nextResult() = MailComposeResult::Sent;
}

void MailComposer::setNextResultForTesting(MailComposeResult result) { nextResult() = result; }

void MailComposer::setMessageBody(std::string body, bool isHTML)
{
    m_body = std::move(body);
    m_isHTML = isHTML;
}

std::string MailComposer::mimeMessage() const
{
    std::string to;
    for (const auto& r : m_to) to += (to.empty() ? "" : ", ") + r;
    std::string message = "MIME-Version: 1.0\r\n";
    message += "Date: " + rfc2822Date() + "\r\n";
    // Without recipients the header is left out instead of written empty.
    if (!to.empty()) message += "To: " + to + "\r\n";
    message += "Subject: " + encodedWord(m_subject) + "\r\n";
    message += std::string("Content-Type: ") + (m_isHTML ? "text/html" : "text/plain") + "; charset=UTF-8\r\n";
    // The second line break makes the blank line that ends the headers.
    message += "Content-Transfer-Encoding: base64\r\n\r\n";
    std::string encoded = base64(m_body);
    // A body of 100 bytes encodes to 136 characters, so it is written as lines of 76 and 60. An
    // empty body adds no line.
    for (std::size_t i = 0; i < encoded.size(); i += kBodyLineLength)
        message += encoded.substr(i, kBodyLineLength) + "\r\n";
    return message;
}

void MailComposer::present()
{
    // The delegate may drop the last reference to the composer during its call; this one keeps it
    // alive until present returns. The composer must be owned by a shared_ptr, as create provides,
    // or shared_from_this throws.
    auto keep = shared_from_this();
    MailComposeResult result = nextResult();
    // Reset before the delegate is called, so that an outcome set from inside the callback is kept
    // for the next mail.
    nextResult() = MailComposeResult::Sent;
    std::optional<std::string> error;

    auto outbox = outboxFolder();
    // Only Sent and Saved write a file, so a cancelled or failed mail needs no outbox.
    if ((result == MailComposeResult::Sent || result == MailComposeResult::Saved) && !outbox) {
        result = MailComposeResult::Failed;
        error = "no outbox folder";
    }
    if (result == MailComposeResult::Sent || result == MailComposeResult::Saved) {
        std::filesystem::path folder = result == MailComposeResult::Sent ? *outbox : *outbox / kDraftsFolderName;
        std::filesystem::path file = folder / (Uuid::generateString() + ".eml");
        Status written = Files::createDirectory(folder);
        // Skipped when the folder could not be made, so the error reported is that of the first
        // step that failed.
        if (written) written = Files::writeFileAtomically(file, mimeMessage());
        if (!written) {
            result = MailComposeResult::Failed;
            error = written.error();
        } else {
            m_writtenFile = file;
        }
    }
    // The file is already in place here, and a delegate that no longer exists does not undo it.
    if (auto d = m_delegate.lock()) d->mailComposeController(*this, result, error);
}

} // namespace platform
