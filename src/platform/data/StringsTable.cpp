/*
 * Reads key and value text into a map in one forward pass. load() fetches the file within a size
 * limit and gives its bytes to parse(), which lets a Parser fill the entries of a fresh table. The
 * Parser has one position, m_pos, that its helpers move forward as they accept text; when a
 * required piece is not found, run() stops with the line it had reached. An empty error means
 * success, and the half-filled table of a failed parse is dropped.
 */
#include "platform/data/StringsTable.h"

#include "engine/base/RegularFile.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Our largest table is a few kilobytes.
constexpr std::size_t kMaxTableBytes = 16u * 1024 * 1024;

class Parser {
public:
    // Keeps a reference, so the text must outlive the Parser; parse() uses it within one
    // statement.
    explicit Parser(const std::string& text) : m_text(text) {}

    StringsTable::Loaded run(std::map<std::string, std::string>& out)
    {
        // A UTF-8 byte-order mark is allowed at the start.
        if (m_text.compare(0, 3, "\xEF\xBB\xBF") == 0) m_pos = 3;
        while (true) {
            if (!skipSpaceAndComments()) return fail("unterminated comment");
            // The text may end only here, between entries, so an empty file or one of comments
            // alone gives an empty table.
            if (m_pos >= m_text.size()) return {};
            std::string key, value;
            if (!quoted(key)) return fail("expected a quoted key");
            // The result is not needed here: an unterminated comment leaves m_pos on its first
            // slash, and the expect() that follows fails.
            skipSpaceAndComments();
            if (!expect('=')) return fail("expected '=' after \"" + key + "\"");
            skipSpaceAndComments();
            if (!quoted(value)) return fail("expected a quoted value for \"" + key + "\"");
            skipSpaceAndComments();
            if (!expect(';')) return fail("expected ';' after the value of \"" + key + "\"");
            // When a key is repeated, the last value wins.
            out[key] = value;
        }
    }

private:
    StringsTable::Loaded fail(const std::string& why) const
    {
        int line = 1;
        for (std::size_t i = 0; i < m_pos && i < m_text.size(); ++i)
            if (m_text[i] == '\n') ++line;
        return {std::nullopt, "line " + std::to_string(line) + ": " + why};
    }

    bool skipSpaceAndComments()
    {
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++m_pos;
            } else if (m_text.compare(m_pos, 2, "/*") == 0) {
                auto end = m_text.find("*/", m_pos + 2);
                if (end == std::string::npos) return false;
                m_pos = end + 2;
            } else if (m_text.compare(m_pos, 2, "//") == 0) {
                auto end = m_text.find('\n', m_pos);
                m_pos = end == std::string::npos ? m_text.size() : end + 1;
            } else {
                break;
            }
        }
        return true;
    }

    bool expect(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // False means either that no quote opens here or that the text ended before the closing one.
    // Newlines inside the quotes are kept.
    bool quoted(std::string& out)
    {
        if (!expect('"')) return false;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) return false;
            char e = m_text[m_pos++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '\'': out += '\''; break;
            // An unknown escape keeps its backslash: \q stays two characters.
            default: out += '\\'; out += e; break;
            }
        }
        return false;
    }

    const std::string& m_text;
    std::size_t m_pos = 0;
};

} // namespace

StringsTable::Loaded StringsTable::parse(const std::string& text)
{
    StringsTable table;
    Loaded result = Parser(text).run(table.m_entries);
    if (!result.error.empty()) return result;
    return {std::move(table), {}};
}

StringsTable::Loaded StringsTable::load(const std::string& path)
{
    auto bytes = engine::RegularFile::read(path, kMaxTableBytes);
    if (!bytes) return {std::nullopt, bytes.error()};
    Loaded result = parse(std::string(bytes->begin(), bytes->end()));
    if (!result.error.empty()) result.error = path + ": " + result.error;
    return result;
}

std::optional<std::string> StringsTable::find(const std::string& key) const
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return std::nullopt;
    return it->second;
}

} // namespace platform
