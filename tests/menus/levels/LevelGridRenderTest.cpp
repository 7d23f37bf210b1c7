// The level grid with its marks drawn offscreen from the shipped bundle; the
// picture is kept under build/screens for a look.
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/text/LocalizationHelper.h"
#include "menus/levels/LevelSelection.h"
#include "platform/host/DeviceProfile.h"
#include "platform/data/Files.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/LevelPackState.h"
#include "progress/state/LevelProgress.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds a game state with one button per kind of mark, draws the grid into an offscreen view and
// compares two pixels of the picture. The global set-up comes first: profile, view, folders,
// language, packs, then the state made from those packs. The scene is run last, and at the end the
// shared caches and state are emptied again. The pixel helpers count from the bottom, as the
// layout does.
engine::Color4B pixel(const engine::Image& image, int x, int yFromBottom)
{
    // The image counts rows from the top: in a picture 768 high, y 0 is row 767.
    return image.pixelAt(x, image.height() - 1 - yFromBottom);
}

int difference(engine::Color4B a, engine::Color4B b)
{
    // Alpha is left out. Three channels that differ by 10 each give 30, which is still not enough
    // for the check below.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

} // namespace

TEST(LevelGridRender, MarksAreDrawnOnTheButtons)
{
    namespace fs = std::filesystem;
    auto profile = platform::DeviceProfile::named("tablet");
    ASSERT_TRUE(profile);
    platform::DeviceProfile::setCurrent(*profile);
    // At scale 1 a point is a pixel, which the sample positions below rely on.
    auto view = engine::HeadlessView::create(profile->screenSize(), 1.0f);
    ASSERT_TRUE(view) << view.error();
    auto documents = fs::path(PLANDREL_BINARY_DIR) / "test-scratch" / "menus.LevelGridRender";
    // A failed ASSERT returns before the clean-up at the end, so a folder may be left from an
    // earlier run.
    fs::remove_all(documents);
    fs::create_directories(documents);

    // Reset before the reference is taken, so that it refers to the new director.
    engine::Director::resetShared();
    auto& director = engine::Director::shared();
    director.setWinSize(profile->screenSize());
    platform::Files::setBundleFolder(PLANDREL_BUNDLE_DIR);
    platform::Files::setDocumentsFolder(documents);
    engine::FileUtils::shared().setBundleRoot(PLANDREL_BUNDLE_DIR);
    engine::FileUtils::shared().setContentScale(1);
    LocalizationHelper::reset();
    LocalizationHelper::setBundlePath(PLANDREL_BUNDLE_DIR);
    LocalizationHelper::changeLanguageTo("en", false);
    progress::GameData::initLevelPacks();
    ASSERT_GE(progress::GameData::getLevelPacks().size(), 2u);
    auto state = progress::GameState::defaultGameState(progress::GameData::getLevelPacks());
    progress::GameData::setGameState(state);

    // Pack 2: levels 1 to 3 completed in Normal, Advanced and Pro; 4 solved with a hint; 5 in progress.
    auto& pack = *state->levelPacks()[1];
    // These ids count from 0 like the level indexes: 1 to 5 open the second to sixth buttons. The
    // sixth gets no mark and serves for comparison.
    for (int l = 1; l <= 5; ++l) pack.unblockLevelWithID(l);
    auto level = [&](int l) -> progress::LevelState& { return *pack.levels()->at(static_cast<std::size_t>(l)); };
    for (int l = 0; l <= 3; ++l) {
        level(l).setCompleted(true);
        level(l).setCompleteTime(8.0f + 10.0f * static_cast<float>(l));
        level(l).setScore(6000 - 500 * static_cast<unsigned>(l));
    }
    level(1).setCompletedInAdvancedMode(true);
    level(2).setCompletedInProMode(true);
    level(3).setCheated(true);
    auto progress = progress::LevelProgress::create();
    progress->saveProgressForCurrentGameMode(progress::PlandrelStateList{progress::PlandrelState::create()}, 20.0f);
    level(4).setProgress(progress);

    director.runWithScene(LevelSelection::sceneWithLevelsPack(2));
    // The scene is entered only at the next step, so drawing has to wait for some.
    for (int i = 0; i < 5; ++i) director.step(engine::kFrameStep);
    director.drawScene((*view)->renderer());
    engine::Image image = (*view)->readPixels();
    fs::create_directories(fs::path(PLANDREL_BINARY_DIR) / "screens");
    EXPECT_TRUE(image.writePng((fs::path(PLANDREL_BINARY_DIR) / "screens" / "tablet-level-grid-marks.png").string()));

    // The mark corner of a completed button is drawn otherwise than that of an open one.
    auto gridX = [&](int column) { return static_cast<int>(1024 / 2 - 350 + 100 * column); };
    // 384 + 186 puts the row at 570 from the bottom; 64 down and 96 up gives 602.
    int markY = 768 / 2 + 186 - 64 + 96;  // the grid's first row, a button's mark spot
    int markDx = 98 - 64;
    // Column 2 is the level completed in Pro: x is 162 + 200 + 34 = 396.
    auto gold = pixel(image, gridX(2) + markDx, markY);
    auto open = pixel(image, gridX(5) + markDx, markY);
    // Both samples lie at the same spot of their buttons, so the mark is what should set them
    // apart.
    EXPECT_GT(difference(gold, open), 30);

    director.getRunningScene()->onExit();
    engine::Director::resetShared();
    // The view is a local and still exists here, so the textures go before it does.
    engine::TextureCache::shared().removeAllTextures();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    progress::GameData::setGameState(nullptr);
    progress::GameData::setLevelPacks({});
    LocalizationHelper::reset();
    fs::remove_all(documents);
}
