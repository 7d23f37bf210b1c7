// Reading plane layouts and choosing which one a level uses.
#include "play/puzzle/PlanesFile.h"
#include "platform/host/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

using play::PlanesFile;

namespace {

// Covers the path from a layout number to a list of planes: naming the file, parsing its property
// list, drawing a number at random and falling back to another layout when one cannot be used.
// Parsing is tested on text held in memory, while the fallback tests build a scratch folder whose
// finder is handed to the loader. A log sink collects what the loader reports about the layouts it
// passes over. Input that cannot be read yields an empty list, which the loader takes as a reason
// to go on.
std::string fixture(int n) { return std::string(PLANDREL_SOURCE_DIR) + "/tests/play/data/" + PlanesFile::fileName(n); }

// Three planes, of which one can be used. Id 7.9 has all its keys, mixes integer and real numbers,
// and carries a fifth vertex and an unknown key that must do no harm. Id 8 has no position,
// rotation or vertices. Id 9 has a single vertex.
const char* kOnePlane = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>planes</key><array>
<dict><key>id</key><real>7.9</real><key>size</key><integer>120</integer>
<key>position</key><dict><key>x</key><integer>100</integer><key>y</key><real>40</real><key>z</key><integer>-20</integer></dict>
<key>rotation</key><dict><key>x</key><real>10</real><key>y</key><real>-5</real><key>z</key><real>2</real></dict>
<key>vertices</key><array>
<dict><key>x</key><real>0.1</real><key>y</key><real>0.2</real></dict>
<dict><key>x</key><real>0.3</real><key>y</key><real>0.2</real></dict>
<dict><key>x</key><real>0.3</real><key>y</key><real>0.4</real></dict>
<dict><key>x</key><real>0.1</real><key>y</key><real>0.4</real></dict>
<dict><key>x</key><real>9</real><key>y</key><real>9</real></dict>
</array><key>extra</key><string>ignored</string></dict>
<dict><key>id</key><real>8</real><key>size</key><real>50</real></dict>
<dict><key>id</key><real>9</real><key>size</key><real>50</real>
<key>position</key><dict><key>x</key><real>0</real><key>y</key><real>0</real><key>z</key><real>0</real></dict>
<key>rotation</key><dict><key>x</key><real>0</real><key>y</key><real>0</real><key>z</key><real>0</real></dict>
<key>vertices</key><array><dict><key>x</key><real>0</real><key>y</key><real>0</real></dict></array></dict>
</array></dict></plist>)";

} // namespace

TEST(PlanesFile, NamesTheFiveLayouts)
{
    EXPECT_EQ(PlanesFile::fileName(1), "planes_01.plist");
    EXPECT_EQ(PlanesFile::fileName(5), "planes_05.plist");
}

TEST(PlanesFile, ReadsKeysAndSkipsIncompletePlanes)
{
    auto planes = PlanesFile::parse(kOnePlane);
    ASSERT_EQ(planes.size(), 1u) << "planes without position or with three corners are skipped";
    const auto& p = planes[0];
    EXPECT_EQ(p.id, 7);   // read as a float, truncated
    EXPECT_FLOAT_EQ(p.size, 120);
    EXPECT_EQ(p.position, (engine::Vec3{100, 40, -20}));
    EXPECT_EQ(p.rotation, (engine::Vec3{10, -5, 2}));
    // Corners are taken in file order: top left, top right, bottom right, bottom left. Had the
    // fifth vertex been used in place of one of them, a 9 would show up here.
    EXPECT_FLOAT_EQ(p.area.topLeft.u, 0.1f);
    EXPECT_FLOAT_EQ(p.area.topRight.u, 0.3f);
    EXPECT_FLOAT_EQ(p.area.bottomRight.v, 0.4f);
    EXPECT_FLOAT_EQ(p.area.bottomLeft.u, 0.1f);
    EXPECT_FLOAT_EQ(p.area.bottomLeft.v, 0.4f);
}

TEST(PlanesFile, BadInputReadsAsNoPlanes)
{
    // Each input breaks at a different depth: no text, no markup, a list with no dictionary around
    // it, and a planes key that holds a string where an array is expected.
    for (const char* bad : {"", "not a plist", "<plist><array/></plist>",
                            "<plist version=\"1.0\"><dict><key>planes</key><string>x</string></dict></plist>"})
        EXPECT_TRUE(PlanesFile::parse(bad).empty()) << bad;
    EXPECT_TRUE(PlanesFile::read("/nonexistent/planes_09.plist").empty());
}

TEST(PlanesFile, FixtureLayoutsAllRead)
{
    for (int n = 1; n <= 5; ++n) EXPECT_GE(PlanesFile::read(fixture(n)).size(), 6u) << n;
}

TEST(PlanesChoice, RoundsHalvesUpward)
{
    struct Case {
        float u;
        int n;
    };
    // The number is 1 + floor(4u + 0.5). For 0.374 that is 1 + floor(1.996) = 2, and for 0.375 it
    // is 1 + floor(2.0) = 3. Numbers 1 and 5 therefore get half the share of the others.
    for (Case c : {Case{0, 1}, Case{0.1249f, 1}, Case{0.125f, 2}, Case{0.374f, 2}, Case{0.375f, 3},
                   Case{0.625f, 4}, Case{0.874f, 4}, Case{0.875f, 5}, Case{0.999f, 5}}) {
        // 0 is no layout number, so the first draw is accepted. A previous number equal to the
        // result would be redrawn, and this source returns the same value each time.
        int previous = 0;
        EXPECT_EQ(PlanesFile::chooseNumber([&] { return c.u; }, previous), c.n) << c.u;
        EXPECT_EQ(previous, c.n);
    }
}

TEST(PlanesChoice, NeverTheSameTwiceInARow)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> dist(0, 1);
    auto uniform = [&] { return dist(gen); };
    int previous = 0;
    int last = 0;
    // Six slots let the layout number serve as the index; slot 0 stays unused.
    int seen[6] = {};
    for (int i = 0; i < 2000; ++i) {
        int n = PlanesFile::chooseNumber(uniform, previous);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 5);
        ASSERT_NE(n, last) << "draw " << i;
        last = n;
        ++seen[n];
    }
    for (int n = 1; n <= 5; ++n) EXPECT_GT(seen[n], 0) << n;
    // The same value drawn again is redrawn.
    float seq[] = {0.5f, 0.5f, 0.5f, 0.0f};
    int k = 0;
    previous = 3;
    EXPECT_EQ(PlanesFile::chooseNumber([&] { return seq[k++]; }, previous), 1);
    EXPECT_EQ(k, 4);
}

namespace {

// Layout files in a scratch folder: present, missing or damaged by number.
class LayoutFolder final {
public:
    LayoutFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer. The
        // unique name keeps test runs side by side from sharing a folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "pd3d-planes-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) m_path = made;
    }
    ~LayoutFolder() { std::filesystem::remove_all(m_path); }
    void copy(int n) { std::filesystem::copy_file(fixture(n), m_path / PlanesFile::fileName(n)); }
    void write(int n, const std::string& text) { std::ofstream(m_path / PlanesFile::fileName(n)) << text; }
    // Turns a file name into a full path, or into an empty string when the file is not there; the
    // loader reports that result as missing. The path is captured by value, so the function does
    // not depend on the folder object staying alive.
    std::function<std::string(const std::string&)> finder() const
    {
        return [path = m_path](const std::string& name) {
            return std::filesystem::exists(path / name) ? (path / name).string() : std::string();
        };
    }

private:
    std::filesystem::path m_path;
};

// Collects log lines for as long as it lives. The sink captures this, so the destructor has to
// remove it, or later logging would write into a destroyed string.
class CapturedLog final {
public:
    CapturedLog() { platform::setLogSink([this](const std::string& line) { text += line + "\n"; }); }
    ~CapturedLog() { platform::setLogSink(nullptr); }
    std::string text;
};

} // namespace

TEST(PlanesFile, AMissingOrDamagedLayoutGivesWayToTheNextThatReads)
{
    LayoutFolder folder;
    // 2 is missing, 3 is cut off, 4 is a list with no planes, 5 reads.
    folder.write(3, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>planes</key><array><dict>");
    folder.write(4, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>planes</key><array/></dict></plist>");
    folder.copy(5);
    folder.copy(1);
    CapturedLog log;
    // The search runs 2, 3, 4, 5 and stops at the first layout that gives planes. Layout 1 is also
    // present but comes after 5, so choosing it would mean the order is wrong.
    auto chosen = PlanesFile::loadWithFallback(2, folder.finder());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->number, 5);
    EXPECT_EQ(chosen->planes.size(), PlanesFile::read(fixture(5)).size());
    for (const char* name : {"planes_02.plist missing", "planes_03.plist unreadable", "planes_04.plist unreadable"})
        EXPECT_NE(log.text.find(name), std::string::npos) << name << " in\n" << log.text;

    // After the last number the first comes again.
    auto wrapped = PlanesFile::loadWithFallback(3, folder.finder());
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->number, 5);
    // A requested layout that reads is used as it is, with no move to another number.
    auto first = PlanesFile::loadWithFallback(1, folder.finder());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->number, 1);
}

TEST(PlanesFile, WhenNoLayoutReadsThereIsNone)
{
    LayoutFolder folder;
    folder.write(1, "garbage");
    CapturedLog log;
    EXPECT_FALSE(PlanesFile::loadWithFallback(1, folder.finder()));
    // The log must name each of the layouts, which proves that the search tried them all before
    // giving up, not just the damaged first one.
    for (int n = PlanesFile::kFirstNumber; n < PlanesFile::kFirstNumber + PlanesFile::kLayoutCount; ++n)
        EXPECT_NE(log.text.find(PlanesFile::fileName(n)), std::string::npos) << n;
}
