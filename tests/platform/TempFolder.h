// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class TempFolder final {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plandrel-test-XXXXXX").string();
        // mkdtemp fills in the six X characters in the string's own buffer and returns that
        // buffer. On failure it returns null and m_path stays empty.
        if (char* made = ::mkdtemp(pattern.data())) m_path = made;
    }
    ~TempFolder()
    {
        std::error_code ec;
        // The empty check skips removal when no folder was made; passing ec reports a failed
        // removal there instead of throwing.
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};
