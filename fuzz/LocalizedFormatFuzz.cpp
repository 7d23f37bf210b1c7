// Format strings from a translated table against the English one, with
// arguments of every kind, edge values included.
#include "FuzzInput.h"
#include "frame/text/LocalizedFormat.h"
#include "platform/host/Log.h"

#include <cmath>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (platform::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    // The text before the first NUL is the translation and the rest is the English; without a NUL
    // the English is empty.
    const auto [translation, english] = fuzzing::splitAtNul(data, size);
    using Arg = LocalizedFormat::Argument;
    // The sets go from no arguments, through one of each kind, to extremes such as the smallest
    // integer, NaN and infinity.
    const std::vector<std::vector<Arg>> argumentSets = {
        {},
        {Arg{3LL}, Arg{2.5}, Arg{std::string("text")}},
        {Arg{std::numeric_limits<long long>::min()}, Arg{std::nan("")}, Arg{std::string("99999999999999999999999")}},
        {Arg{std::numeric_limits<double>::infinity()}, Arg{-1e300}, Arg{std::string("")}, Arg{7LL}},
    };
    (void)LocalizedFormat::specifiers(translation);
    (void)LocalizedFormat::compatible(translation, english);
    // The second call passes the translation as its own English text, so a mismatch between the
    // two cannot end the work early.
    for (const auto& args : argumentSets) {
        (void)LocalizedFormat::format(translation, english, args);
        (void)LocalizedFormat::format(translation, translation, args);
    }
    return 0;
}
