// A string table as shipped in a language folder: UTF-8 text of
// `"key" = "value";` lines, with C escapes and /* */ or // comments.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

class StringsTable final {
public:
    struct Loaded;
    // Parses the text; a syntax error names the line.
    static Loaded parse(const std::string& text);
    static Loaded load(const std::string& path);

    // The value for the key, or nothing when the table does not hold it.
    std::optional<std::string> find(const std::string& key) const;
    std::size_t size() const { return m_entries.size(); }
    const std::map<std::string, std::string>& entries() const { return m_entries; }

private:
    std::map<std::string, std::string> m_entries;
};

struct StringsTable::Loaded {
    std::optional<StringsTable> table;
    std::string error;
};

} // namespace platform
