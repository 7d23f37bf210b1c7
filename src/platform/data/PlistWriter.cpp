#include "platform/data/PlistWriter.h"

#include "platform/data/Files.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace platform {
namespace {

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistNode = std::unique_ptr<void, PlistDeleter>;

// libplist keeps dates as whole seconds and microseconds.
plist_t newDate(Date date)
{
    const double seconds = date.secondsSince2001();
    double whole = std::floor(seconds);
    double micros = std::round((seconds - whole) * 1e6);
    if (micros >= 1e6) {
        whole += 1;
        micros -= 1e6;
    }
    constexpr double kMin = -2147483648.0, kMax = 2147483647.0;
    whole = std::clamp(whole, kMin, kMax);
    return plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(micros));
}

plist_t toNode(const PlistValue& value, std::string& error)
{
    switch (value.type()) {
    case PlistValue::Type::None:
        error = "a property list cannot hold a none value";
        return nullptr;
    case PlistValue::Type::Boolean: return plist_new_bool(value.asBool() ? 1 : 0);
    case PlistValue::Type::Integer: return plist_new_uint(static_cast<std::uint64_t>(value.asInt()));
    case PlistValue::Type::Real: return plist_new_real(value.asDouble());
    case PlistValue::Type::String: return plist_new_string(value.asString().c_str());
    case PlistValue::Type::Date: return newDate(*value.asDate());
    case PlistValue::Type::Data: {
        const auto& data = value.asData();
        return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
    }
    case PlistValue::Type::Uid: return plist_new_uid(*value.asUid());
    case PlistValue::Type::Array: {
        PlistNode array(plist_new_array());
        for (const auto& item : value.asArray()) {
            plist_t child = toNode(item, error);
            if (!child) return nullptr;
            plist_array_append_item(array.get(), child);
        }
        return array.release();
    }
    case PlistValue::Type::Dictionary: {
        PlistNode dict(plist_new_dict());
        for (const auto& [key, item] : value.asDictionary()) {
            plist_t child = toNode(item, error);
            if (!child) return nullptr;
            plist_dict_set_item(dict.get(), key.c_str(), child);
        }
        return dict.release();
    }
    }
    error = "unknown value type";
    return nullptr;
}

} // namespace

Result<std::vector<std::uint8_t>> PlistWriter::write(const PlistValue& value, Format format)
{
    using Bytes = std::vector<std::uint8_t>;
    std::string error;
    PlistNode root(toNode(value, error));
    if (!root) return Result<Bytes>::failure(error);
    char* out = nullptr;
    std::uint32_t length = 0;
    if (format == Format::Binary)
        plist_to_bin(root.get(), &out, &length);
    else
        plist_to_xml(root.get(), &out, &length);
    if (!out) return Result<Bytes>::failure("property list could not be serialised");
    Bytes bytes(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<std::uint8_t*>(out) + length);
    if (format == Format::Binary)
        plist_to_bin_free(out);
    else
        plist_to_xml_free(out);
    return Result<Bytes>::success(std::move(bytes));
}

Status PlistWriter::writeFile(const std::filesystem::path& path, const PlistValue& value, Format format)
{
    auto bytes = write(value, format);
    if (!bytes) return Status::failure(bytes.error());
    return Files::writeFileAtomically(path, bytes.value());
}

} // namespace platform
