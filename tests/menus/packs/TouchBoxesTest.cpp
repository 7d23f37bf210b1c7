// The invisible buttons over the pack thumbnails and the pack card, built
// from the shipped bundle on every device profile: each covers what it sits
// on and no more, at the same size in points whatever the screen density.
#include "fakes/ShippedBundle.h"

#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/ui/PDHelper.h"
#include "frame/ui/PDInvisibleButton.h"
#include "frame/ui/PDUserInterfaceHelper.h"
#include "menus/packs/PDLevelpackCard.h"
#include "menus/packs/PDLevelpackSelectionHelper.h"
#include "menus/packs/PDLevelpackThumbnail.h"
#include "platform/data/Files.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Profile {
    const char* name;
    float pointsPerTabletPixel;
};

const Profile kProfiles[] = {
    {"tablet", 1.0f}, {"tablet-retina", 1.0f}, {"phone", 0.5f}, {"phone-retina", 0.5f}, {"phone-568", 0.5f},
};

// A pack card is drawn 720 x 450 tablet pixels (it stands under the page heading).
constexpr float kCardWidth = 720, kCardHeight = 450;
// Half a phone pixel of rounding in the pictures' sizes.
constexpr float kRounding = 1.0f;

class TouchBoxes : public ::testing::TestWithParam<Profile> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fakes::useShippedBundle(GetParam().name));
        progress::GameData::initLevelPacks();
        progress::GameData::setGameState(progress::GameState::defaultGameState());
        ASSERT_FALSE(progress::GameData::getLevelPacks().empty());
    }
    void TearDown() override
    {
        fakes::leaveShippedBundle();
        progress::GameData::setGameState(nullptr);
        progress::GameData::setLevelPacks({});
    }
    float points(float tabletPixels) const { return tabletPixels * GetParam().pointsPerTabletPixel; }
};

} // namespace

TEST_P(TouchBoxes, AThumbnailsButtonStaysInsideItsPlaceOnThePage)
{
    const auto& pack = *progress::GameData::getLevelPacks().front();
    auto thumbnail = PDLevelpackThumbnail::levelpackThumbnailWithID(0, pack.thumbnail());
    auto button = thumbnail->getInvisibleButton();
    ASSERT_TRUE(button);
    engine::Rect box = button->boundingBox();
    // Thumbnails stand this far apart: a larger box would take its neighbours' taps.
    float across = PDHelper::convertPixelsToPoints(PDLevelpackSelectionHelper::kHorizontalSpace);
    float down = PDHelper::convertPixelsToPoints(PDLevelpackSelectionHelper::kVerticalSpace);
    EXPECT_LE(box.size.width, across + 0.01f) << GetParam().name;
    EXPECT_LE(box.size.height, down + 0.01f) << GetParam().name;
    // ... and it is centred on the thumbnail's icon and covers most of it.
    EXPECT_TRUE(box.contains({0, 0}));
    auto icon = thumbnail->getChildByTag(PDLevelpackThumbnail::kIconTag);
    ASSERT_TRUE(icon);
    EXPECT_GE(box.size.width, 0.75f * icon->boundingBox().size.width) << GetParam().name;
    // The same box in points on both densities of a device.
    EXPECT_NEAR(box.size.width, points(PDLevelpackSelectionHelper::kHorizontalSpace), kRounding) << GetParam().name;
}

TEST_P(TouchBoxes, TheCardsButtonCoversTheCardExactly)
{
    const auto& pack = *progress::GameData::getLevelPacks().front();
    auto card = PDLevelpackCard::cardForLevelpackData(pack, 0, true, false);
    ASSERT_TRUE(card);
    auto button = card->getChildByTag<PDInvisibleButton>(PDLevelpackCard::kWholeCardButtonTag);
    ASSERT_TRUE(button);
    engine::Rect box = button->boundingBox();
    EXPECT_NEAR(box.size.width, points(kCardWidth), kRounding) << GetParam().name;
    EXPECT_NEAR(box.size.height, points(kCardHeight), kRounding) << GetParam().name;
    auto picture = card->getBackgroundContainer()->getChildByTag(PDLevelpackCard::kCardPictureTag);
    ASSERT_TRUE(picture);
    engine::Rect shown = picture->boundingBox();
    EXPECT_NEAR(box.size.width, shown.size.width, kRounding) << GetParam().name;
    EXPECT_NEAR(box.size.height, shown.size.height, kRounding) << GetParam().name;
    EXPECT_NEAR(box.midX(), shown.midX(), kRounding);
    EXPECT_NEAR(box.midY(), shown.midY(), kRounding);
}

INSTANTIATE_TEST_SUITE_P(Devices, TouchBoxes, ::testing::ValuesIn(kProfiles), [](const auto& info) {
    std::string name = info.param.name;
    for (auto& c : name)
        if (c == '-') c = '_';
    return name;
});
