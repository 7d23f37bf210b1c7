/*
 * Formats a translated text after checking it against its English reference. parse() splits a
 * format into conversions; specifiers() reduces these to sorted argument and kind pairs, which
 * compatible() compares. format() then picks the translation or the reference, and apply() copies
 * the plain text across while render() prints each argument through a specification built here, so
 * no text from a table reaches printf unparsed. A text that cannot be parsed or shown drops to the
 * next fallback, and the last one is the reference shown as it stands.
 */
#include "frame/text/LocalizedFormat.h"

#include "platform/host/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>

namespace {

// Tables never take more arguments than this; a larger index is a typo or
// an attack on the formatter.
constexpr int kMaxArgument = 32;
// Widths and precisions beyond this are nonsense from a bad table.
constexpr int kMaxWidth = 64;
// Bounds the memory of logOnce(): once this many different messages are kept, new ones are dropped
// silently.
constexpr std::size_t kMaxLoggedFaults = 256;

// Digits at text[from, to) as a number, or -1 when it exceeds limit.
int boundedNumber(const std::string& text, std::size_t from, std::size_t to, int limit)
{
    // The limit is tested after each digit, so a long run of digits cannot overflow the int. With
    // limit 32, "33" goes 3, 33 and returns -1; an empty range gives 0.
    int value = 0;
    for (std::size_t i = from; i < to; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) return -1;
    }
    return value;
}

// One parsed conversion: where it sits in the text and how to print it.
struct Conversion {
    std::size_t begin = 0, end = 0;  // [begin, end) in the format
    int argument = 0;
    char kind = 'd';
    // Length modifiers are left out, because render() adds the one that suits the type it passes.
    std::string printfSpec;          // flags, width and precision, e.g. "02" or ".2"
    bool literalPercent = false;
};

// Letters of one kind become interchangeable, so "%i" in a translation matches "%d" in the
// English. Just the kind survives: integers print as decimal and floating values in the "%f" form.
// Returns 0 for an unknown letter.
char kindOf(char conversion)
{
    switch (conversion) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c': return 'd';
    case 'f': case 'F': case 'g': case 'G': case 'e': case 'E': return 'f';
    case '@': case 's': return '@';
    default: return 0;
    }
}

// Lists the conversions in text order, or nothing for a malformed format. "%2$@ %1$d" gives
// argument 1 of kind '@', then argument 0 of kind 'd'. A "*" width is refused as an unknown
// conversion, so it cannot claim an argument of its own.
std::optional<std::vector<Conversion>> parse(const std::string& format)
{
    std::vector<Conversion> out;
    int next = 0;
    bool positional = false, plain = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        Conversion c;
        c.begin = i;
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            c.end = j + 1;
            c.literalPercent = true;
            out.push_back(c);
            // Stops on the second percent sign; the loop's own increment then steps past it. A
            // literal percent uses up no argument number.
            i = j;
            continue;
        }
        // Positional form: %N$...
        std::size_t k = j;
        while (k < format.size() && std::isdigit(static_cast<unsigned char>(format[k]))) ++k;
        int argument;
        // Digits are an argument number only when "$" follows. In "%02d" they are not, so j stays
        // put and the same digits are read below as flag 0 and width 2.
        if (k < format.size() && k > j && format[k] == '$') {
            // Turns the 1-based number into an index. "%0$d" becomes -1 and a number over the
            // limit -2, so one test refuses both.
            argument = boundedNumber(format, j, k, kMaxArgument) - 1;
            if (argument < 0) return std::nullopt;
            positional = true;
            j = k + 1;
        } else {
            argument = next++;
            plain = true;
        }
        std::size_t specBegin = j;
        while (j < format.size() && std::strchr("-+ #0", format[j])) ++j;
        std::size_t digits = j;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        // The limits on width and precision keep padding well inside render()'s buffer.
        if (boundedNumber(format, digits, j, kMaxWidth) < 0) return std::nullopt;
        if (j < format.size() && format[j] == '.') {
            // A dot without digits is accepted and, as in printf, means precision 0.
            digits = ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
            if (boundedNumber(format, digits, j, kMaxWidth) < 0) return std::nullopt;
        }
        std::string spec = format.substr(specBegin, j - specBegin);
        while (j < format.size() && std::strchr("hlqLzjt", format[j])) ++j;  // length modifiers
        // The text ended inside a conversion, as in "100%" with a single percent sign.
        if (j >= format.size()) return std::nullopt;
        char kind = kindOf(format[j]);
        if (!kind) return std::nullopt;
        c.end = j + 1;
        c.argument = argument;
        c.kind = kind;
        c.printfSpec = spec;
        out.push_back(c);
        i = j;
    }
    // With both forms in one text, the plain ones would count from 0 regardless of the numbered
    // ones and could name the same argument twice.
    if (positional && plain) return std::nullopt;
    return out;
}

// The text of one conversion, or nothing when the argument cannot be shown
// that way (a non-finite or out-of-range number for an integer).
std::optional<std::string> render(const Conversion& c, const LocalizedFormat::Argument* arg)
{
    char buf[128];
    std::string spec = "%" + c.printfSpec;
    if (c.kind == 'd') {
        long long v = 0;
        // A missing argument prints as 0 for the number kinds and as an empty text for '@'.
        if (arg) {
            if (auto p = std::get_if<long long>(arg)) {
                v = *p;
            } else if (auto q = std::get_if<double>(arg)) {
                // 2^63 is exact as a double; anything at or past it does not fit.
                constexpr double kLimit = 9223372036854775808.0;
                // Converting such a double to an integer is undefined in C++, so it is refused
                // first. Exactly -2^63 fits and passes; 2.9 is cut to 2.
                if (!std::isfinite(*q) || *q >= kLimit || *q < -kLimit) return std::nullopt;
                v = static_cast<long long>(*q);
            } else {
                v = std::strtoll(std::get<std::string>(*arg).c_str(), nullptr, 10);  // saturates
            }
        }
        // A stored "02" becomes "%02lld", so 7 prints as "07". The modifier must match the long
        // long passed.
        std::snprintf(buf, sizeof buf, (spec + "lld").c_str(), v);
        return std::string(buf);
    }
    if (c.kind == 'f') {
        double v = 0;
        if (arg) {
            if (auto p = std::get_if<double>(arg)) v = *p;
            else if (auto q = std::get_if<long long>(arg)) v = static_cast<double>(*q);
            else v = std::strtod(std::get<std::string>(*arg).c_str(), nullptr);
        }
        // A huge value can need more than 300 digits in this form; snprintf cuts it to the buffer.
        std::snprintf(buf, sizeof buf, (spec + "f").c_str(), v);
        return std::string(buf);
    }
    if (!arg) return std::string();
    // Texts are copied whole, so a width or precision in the format has no effect on them and
    // their length is not bound by the buffer.
    if (auto p = std::get_if<std::string>(arg)) return *p;
    if (auto q = std::get_if<long long>(arg)) return std::to_string(*q);
    std::snprintf(buf, sizeof buf, "%g", std::get<double>(*arg));
    return std::string(buf);
}

std::optional<std::string> apply(const std::string& format, const std::vector<Conversion>& conversions,
                                 const std::vector<LocalizedFormat::Argument>& arguments)
{
    std::string out;
    std::size_t at = 0;
    for (const auto& c : conversions) {
        // Copies the plain text since the last conversion. This relies on the conversions being in
        // text order without overlap, as parse() delivers them.
        out.append(format, at, c.begin - at);
        if (c.literalPercent) {
            out += '%';
        } else {
            const LocalizedFormat::Argument* arg =
                c.argument < static_cast<int>(arguments.size()) ? &arguments[c.argument] : nullptr;
            auto text = render(c, arg);
            // One argument that cannot be shown discards the whole text, so that no half-filled
            // line appears.
            if (!text) return std::nullopt;
            out += *text;
        }
        at = c.end;
    }
    out.append(format, at, std::string::npos);
    return out;
}

// The arguments as a log shows them.
std::string describe(const std::vector<LocalizedFormat::Argument>& arguments)
{
    std::string out;
    for (const auto& arg : arguments) {
        if (!out.empty()) out += ", ";
        if (auto p = std::get_if<long long>(&arg)) out += std::to_string(*p);
        else if (auto q = std::get_if<double>(&arg)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", *q);
            out += buf;
        } else out += "\"" + std::get<std::string>(arg) + "\"";
    }
    return out;
}

// Texts are formatted every frame; one line per fault is enough.
void logOnce(const std::string& message)
{
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard lock(mutex);
    // The size is tested first, so a full set takes no more entries. The lock covers the set when
    // several threads format texts.
    if (logged.size() < kMaxLoggedFaults && logged.insert(message).second) PDLog("%s", message.c_str());
}

} // namespace

std::optional<std::vector<LocalizedFormat::Specifier>> LocalizedFormat::specifiers(const std::string& format)
{
    auto parsed = parse(format);
    if (!parsed) return std::nullopt;
    std::vector<Specifier> out;
    for (const auto& c : *parsed)
        if (!c.literalPercent) out.push_back({c.argument, c.kind});
    // Sorting lets a translation reorder its arguments: "%2$d %1$@" equals "%1$@ %2$d", and also
    // plain "%@ %d". Repeats count, so using an argument twice does not match using it once. The
    // stable sort keeps repeats of one argument in text order.
    std::stable_sort(out.begin(), out.end(), [](const Specifier& a, const Specifier& b) {
        return a.argument < b.argument;
    });
    return out;
}

bool LocalizedFormat::compatible(const std::string& format, const std::string& reference)
{
    auto a = specifiers(format);
    auto b = specifiers(reference);
    // A malformed text on either side counts as incompatible, even when both are the same.
    return a && b && *a == *b;
}

std::string LocalizedFormat::format(const std::string& format, const std::string& reference,
                                    const std::vector<Argument>& arguments)
{
    if (compatible(format, reference)) {
        // Dereferencing the parse result is sound here because compatible() has already parsed
        // this same text successfully.
        if (auto done = apply(format, *parse(format), arguments)) return *done;
        logOnce("format \"" + format + "\" cannot show its arguments (" + describe(arguments) + "), trying the English text");
    } else if (format != reference) {
        logOnce("bad format \"" + format + "\" (English \"" + reference + "\"), showing the English text");
    }
    // Reached when the translation was refused or could not show its arguments, or when both texts
    // are the same malformed one, which is not logged.
    auto parsed = parse(reference);
    if (!parsed) return reference;  // even the reference is malformed: show it as text
    if (auto done = apply(reference, *parsed, arguments)) return *done;
    logOnce("format \"" + reference + "\" cannot show its arguments (" + describe(arguments) + "), showing it as text");
    return reference;
}
