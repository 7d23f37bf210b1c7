// The catalogue the build bakes, read back through the game's own reader:
// what the packs and pictures are is ours to choose, but it must hold the
// conventions the rest of the game counts on.
#include "engine/render/Image.h"
#include "progress/catalogue/GameData.h"
#include "progress/catalogue/LevelPack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// The stars a player can earn in packs 1 .. n-1 with two stars a level,
// against what opening pack n takes (40 x (n - 2)).
constexpr int kStarsPerLevelAssumed = 2;
constexpr int kStarsPerPackStep = 40;

} // namespace

TEST(ShippedCatalogue, ReadsBackWithTheNormalPacksInOrderThenTheSpecialOnes)
{
    auto packs = progress::GameData::readLevelPacks(fs::path(PLANDREL_BUNDLE_DIR) / "LevelsPacks.plist");
    ASSERT_EQ(packs.size(), 14u);
    for (std::uint32_t i = 0; i < 12; ++i) {
        const auto& p = *packs[i];
        EXPECT_EQ(p.levelPackID(), i + 1) << "normal packs are numbered by position";
        EXPECT_FALSE(p.isCustom());
        EXPECT_FALSE(p.title().empty()) << i;
        EXPECT_FALSE(p.background().empty()) << i;
        EXPECT_FALSE(p.cardBackground().empty()) << i;
        EXPECT_FALSE(p.thumbnail().empty()) << i;
        EXPECT_FALSE(p.card().empty()) << i;
        EXPECT_FALSE(p.icon().empty()) << i;
        EXPECT_FALSE(p.music().empty()) << i;
        EXPECT_EQ(p.leaderboard().empty(), i == 0) << "every pack but the tutorial has a leaderboard";
        EXPECT_GE(p.count(), i == 0 ? 4 : 12) << i;
    }
    std::set<std::uint32_t> specials{packs[12]->levelPackID(), packs[13]->levelPackID()};
    EXPECT_EQ(specials, (std::set<std::uint32_t>{998, 999}));
    EXPECT_TRUE(packs[12]->isCustom() && packs[13]->isCustom());

    EXPECT_NE(packs[8]->background().find("xmas"), std::string::npos);
    EXPECT_NE(packs[11]->background().find("halloween"), std::string::npos);
    for (int i = 0; i < 12; ++i) {
        if (i != 8) EXPECT_EQ(packs[i]->background().find("xmas"), std::string::npos) << i;
        if (i != 11) EXPECT_EQ(packs[i]->background().find("halloween"), std::string::npos) << i;
    }
}

TEST(ShippedCatalogue, EveryPackOpensByPlayingAndEveryLevelHasItsPictures)
{
    auto packs = progress::GameData::readLevelPacks(fs::path(PLANDREL_BUNDLE_DIR) / "LevelsPacks.plist");
    ASSERT_GE(packs.size(), 12u);
    int levelsBefore = 0;
    std::set<std::string> names;
    for (int n = 1; n <= 12; ++n) {
        if (n >= 2)
            EXPECT_GE(levelsBefore * kStarsPerLevelAssumed, kStarsPerPackStep * (n - 2)) << "pack " << n;
        const auto& p = *packs[n - 1];
        ASSERT_TRUE(p.levels()) << n;
        for (const auto& level : *p.levels()) {
            EXPECT_TRUE(names.insert(level).second) << level << " is in two packs";
            for (const char* kind : {"-final.png", "-clean.png"}) {
                fs::path file = fs::path(PLANDREL_BUNDLE_DIR) / (level + kind);
                auto image = engine::Image::load(file.string());
                ASSERT_TRUE(image) << file << ": " << image.error();
                EXPECT_EQ(image->width(), 1024) << file;
                EXPECT_EQ(image->height(), 768) << file;
            }
        }
        levelsBefore += p.count();
    }
    // Advanced opens at 30 stars and Pro at 50: both within the first two packs.
    EXPECT_GE((packs[0]->count() + packs[1]->count()) * kStarsPerLevelAssumed, 50);
}
