// printf-style formatting of localised texts without trusting the table: the
// specifiers a translation uses must match those of the English text, and the
// arguments are typed, so a bad translation can never read a wrong argument.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

class LocalizedFormat final {
public:
    using Argument = std::variant<long long, double, std::string>;

    // One conversion in a format: which argument (0-based) and its kind.
    struct Specifier {
        int argument = 0;
        char kind = 'd';  // 'd' integer, 'f' floating, '@' text
        bool operator==(const Specifier&) const = default;
    };

    // The conversions of a format in argument order, or nothing when the format
    // is malformed (unknown conversion, mixed positional and plain forms).
    static std::optional<std::vector<Specifier>> specifiers(const std::string& format);

    // True when both formats take the same arguments as the same kinds.
    static bool compatible(const std::string& format, const std::string& reference);

    // Formats `format` when it is compatible with `reference` (the English text),
    // else `reference`. Arguments of the wrong kind are converted, never misread.
    static std::string format(const std::string& format, const std::string& reference,
                              const std::vector<Argument>& arguments);
};
