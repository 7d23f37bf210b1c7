// Where the engine tests find their fixtures, and a scratch folder per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace rendertest {

// Leads tests to the read-only fixtures in dataDir and gives them ScratchDir, a folder they may
// fill by writing bytes or copying fixtures. The folder lives exactly as long as its object.
inline std::string dataDir() { return RENDER_TEST_DATA; }

// A fresh empty folder under the build tree, removed when the object goes.
class ScratchDir final {
public:
    // Must run inside a test, since the folder is named after the current one, as in
    // FileUtils.RetinaVariantGoesBeforeTheExtension. A second object in the same test would empty
    // the first one's folder. Clearing first drops what an interrupted run left.
    ScratchDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::path(PLANDREL_BINARY_DIR) / "test-scratch" /
                 (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() { std::filesystem::remove_all(m_path); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path() const { return m_path.string(); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories((m_path / name).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk when
        // write returns.
        std::ofstream(m_path / name, std::ios::binary) << bytes;
    }
    void copyFromData(const std::string& name, const std::string& as = "") const
    {
        std::filesystem::copy_file(std::filesystem::path(dataDir()) / name, m_path / (as.empty() ? name : as),
                                   std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path m_path;
};

} // namespace rendertest
