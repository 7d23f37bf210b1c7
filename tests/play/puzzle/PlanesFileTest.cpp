// Reading plane layouts and choosing which one a level uses.
#include "play/puzzle/PlanesFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using play::PlanesFile;

namespace {

std::string fixture(int n) { return std::string(PLANDREL_SOURCE_DIR) + "/tests/play/data/" + PlanesFile::fileName(n); }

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
    EXPECT_FLOAT_EQ(p.area.topLeft.u, 0.1f);
    EXPECT_FLOAT_EQ(p.area.topRight.u, 0.3f);
    EXPECT_FLOAT_EQ(p.area.bottomRight.v, 0.4f);
    EXPECT_FLOAT_EQ(p.area.bottomLeft.u, 0.1f);
    EXPECT_FLOAT_EQ(p.area.bottomLeft.v, 0.4f);
}

TEST(PlanesFile, BadInputReadsAsNoPlanes)
{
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
    for (Case c : {Case{0, 1}, Case{0.1249f, 1}, Case{0.125f, 2}, Case{0.374f, 2}, Case{0.375f, 3},
                   Case{0.625f, 4}, Case{0.874f, 4}, Case{0.875f, 5}, Case{0.999f, 5}}) {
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
