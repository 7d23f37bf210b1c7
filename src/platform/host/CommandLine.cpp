/*
 * Turns the argument list into a filled CommandLine, a request for help or one error message.
 * Arguments are read left to right and the first bad one ends the parse, so those after it go
 * unexamined. The device name is checked last, once the loop has settled its final value.
 */
#include "platform/host/CommandLine.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace platform {
namespace {

constexpr std::array<const char*, 5> kProfiles{"tablet", "tablet-retina", "phone", "phone-retina",
                                               "phone-568"};

// Frames are counted in an int, seeds in 32 bits.
constexpr long kMostFrames = std::numeric_limits<std::int32_t>::max();
constexpr long kLargestSeed = std::numeric_limits<std::uint32_t>::max();

// Accepts the text only when all of it is a decimal number: "12x", "+5", an empty text or a value
// too large for long give nullopt. A minus sign does parse, so the caller checks the range.
std::optional<long> parseNumber(const std::string& text)
{
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args)
{
    CommandLine cl;
    auto fail = [](std::string message) { return Result{std::nullopt, std::move(message), false}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves the loop's index past it. arg
        // stays bound to the option itself, so error messages still name it.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;

        if (arg == "--help" || arg == "-h") return Result{std::nullopt, kUsage, true};
        if (arg == "--headless") { cl.headless = true; continue; }
        if (arg == "--fullscreen") { cl.fullscreen = true; continue; }

        std::string* target = nullptr;
        if (arg == "--device") target = &cl.device;
        else if (arg == "--data-dir") target = &cl.dataDir;
        else if (arg == "--bundle") target = &cl.bundleDir;
        else if (arg == "--lang") target = &cl.lang;
        else if (arg == "--open") target = &cl.openUrl;
        else if (arg == "--script") target = &cl.scriptPath;
        else if (arg == "--screenshot") target = &cl.screenshotPath;
        else if (arg == "--dump-scene") target = &cl.dumpScenePath;

        // A repeated option overwrites its earlier value. An empty value is refused rather than
        // stored.
        if (target) {
            if (!value(*target) || target->empty()) return fail(arg + " needs a value");
            continue;
        }
        if (arg == "--frames" || arg == "--seed") {
            if (!value(text)) return fail(arg + " needs a number");
            auto n = parseNumber(text);
            if (!n || *n < 0) return fail(arg + " needs a number of 0 or more, not \"" + text + "\"");
            const long largest = arg == "--frames" ? kMostFrames : kLargestSeed;
            // Checked before the casts below, which would change a larger number: 2147483648 is
            // refused for frames but fits a seed.
            if (*n > largest) return fail(arg + " is at most " + std::to_string(largest) + ", not " + text);
            if (arg == "--frames") cl.frames = static_cast<int>(*n);
            else cl.seed = static_cast<std::uint32_t>(*n);
            continue;
        }
        return fail("unknown option \"" + arg + "\"\n" + kUsage);
    }

    bool knownProfile = false;
    for (const char* p : kProfiles) knownProfile = knownProfile || cl.device == p;
    if (!knownProfile) return fail("unknown device profile \"" + cl.device + "\"\n" + kUsage);
    return Result{cl, {}, false};
}

} // namespace platform
