#include "frame/text/LocalizedFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One parsed conversion: where it sits in the text and how to print it.
struct Conversion {
    std::size_t begin = 0, end = 0;  // [begin, end) in the format
    int argument = 0;
    char kind = 'd';
    std::string printfSpec;          // flags, width and precision, e.g. "02" or ".2"
    bool literalPercent = false;
};

char kindOf(char conversion)
{
    switch (conversion) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c': return 'd';
    case 'f': case 'F': case 'g': case 'G': case 'e': case 'E': return 'f';
    case '@': case 's': return '@';
    default: return 0;
    }
}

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
            i = j;
            continue;
        }
        // Positional form: %N$...
        std::size_t k = j;
        while (k < format.size() && std::isdigit(static_cast<unsigned char>(format[k]))) ++k;
        int argument;
        if (k < format.size() && k > j && format[k] == '$') {
            argument = std::stoi(format.substr(j, k - j)) - 1;
            if (argument < 0 || argument > 32) return std::nullopt;
            positional = true;
            j = k + 1;
        } else {
            argument = next++;
            plain = true;
        }
        std::size_t specBegin = j;
        while (j < format.size() && std::strchr("-+ #0", format[j])) ++j;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        }
        std::string spec = format.substr(specBegin, j - specBegin);
        while (j < format.size() && std::strchr("hlqLzjt", format[j])) ++j;  // length modifiers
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
    if (positional && plain) return std::nullopt;
    return out;
}

std::string render(const Conversion& c, const LocalizedFormat::Argument* arg)
{
    char buf[128];
    std::string spec = "%" + c.printfSpec;
    if (c.kind == 'd') {
        long long v = 0;
        if (arg) {
            if (auto p = std::get_if<long long>(arg)) v = *p;
            else if (auto q = std::get_if<double>(arg)) v = static_cast<long long>(*q);
            else v = std::atoll(std::get<std::string>(*arg).c_str());
        }
        std::snprintf(buf, sizeof buf, (spec + "lld").c_str(), v);
        return buf;
    }
    if (c.kind == 'f') {
        double v = 0;
        if (arg) {
            if (auto p = std::get_if<double>(arg)) v = *p;
            else if (auto q = std::get_if<long long>(arg)) v = static_cast<double>(*q);
            else v = std::atof(std::get<std::string>(*arg).c_str());
        }
        std::snprintf(buf, sizeof buf, (spec + "f").c_str(), v);
        return buf;
    }
    if (!arg) return {};
    if (auto p = std::get_if<std::string>(arg)) return *p;
    if (auto q = std::get_if<long long>(arg)) return std::to_string(*q);
    std::snprintf(buf, sizeof buf, "%g", std::get<double>(*arg));
    return buf;
}

std::string apply(const std::string& format, const std::vector<Conversion>& conversions,
                  const std::vector<LocalizedFormat::Argument>& arguments)
{
    std::string out;
    std::size_t at = 0;
    for (const auto& c : conversions) {
        out.append(format, at, c.begin - at);
        if (c.literalPercent) {
            out += '%';
        } else {
            const LocalizedFormat::Argument* arg =
                c.argument < static_cast<int>(arguments.size()) ? &arguments[c.argument] : nullptr;
            out += render(c, arg);
        }
        at = c.end;
    }
    out.append(format, at, std::string::npos);
    return out;
}

} // namespace

std::optional<std::vector<LocalizedFormat::Specifier>> LocalizedFormat::specifiers(const std::string& format)
{
    auto parsed = parse(format);
    if (!parsed) return std::nullopt;
    std::vector<Specifier> out;
    for (const auto& c : *parsed)
        if (!c.literalPercent) out.push_back({c.argument, c.kind});
    std::stable_sort(out.begin(), out.end(), [](const Specifier& a, const Specifier& b) {
        return a.argument < b.argument;
    });
    return out;
}

bool LocalizedFormat::compatible(const std::string& format, const std::string& reference)
{
    auto a = specifiers(format);
    auto b = specifiers(reference);
    return a && b && *a == *b;
}

std::string LocalizedFormat::format(const std::string& format, const std::string& reference,
                                    const std::vector<Argument>& arguments)
{
    const std::string& chosen = compatible(format, reference) ? format : reference;
    auto parsed = parse(chosen);
    if (!parsed) return chosen;  // even the reference is malformed: show it as text
    return apply(chosen, *parsed, arguments);
}
