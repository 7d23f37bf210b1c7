// The achievement banner: one at a time at the top of the screen, the next
// after the last has slid out.
#include "engine/EngineFixture.h"
#include "platform/ui/AchievementBanner.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/LabelBMFont.h"
#include "platform/host/DeviceProfile.h"
#include "platform/data/Files.h"

using platform::AchievementBanner;

namespace {

// Drives the achievement banner frame by frame and reads back its panel's place, size, text and
// letter size. A test reports achievements with notify(), steps the engine with frames(), and
// finds the drawn panel by its tag under the director's notification node. A whole showing is two
// slides and one stay, which showingFrames() turns into frames at 60 a second. The tests that
// change the device profile put the tablet back at their end, because that setting is static.
class Banner : public EngineTest {
protected:
    void TearDown() override
    {
        // Reset while the engine is still up, since the panel hangs under the director's
        // notification node.
        m_banner.reset();
        EngineTest::TearDown();
    }
    // Null both when there is no notification node and when it has no banner, so the tests read
    // null as nothing drawn. The node tree owns the panel, so fetch it again after frames have
    // run.
    engine::Node* panel()
    {
        auto holder = director().getNotificationNode();
        return holder ? holder->getChildByTag(AchievementBanner::kBannerTag).get() : nullptr;
    }
    // Frames of a banner's whole showing: in, stay, out.
    static int showingFrames()
    {
        // The cast drops any part of a frame, so two more are added to be sure the slide out has
        // ended.
        return static_cast<int>((2 * AchievementBanner::kSlideSeconds + AchievementBanner::kShowSeconds) * 60) + 2;
    }

    AchievementBanner m_banner;
};

} // namespace

TEST_F(Banner, BannersShowOneAtATimeInTheOrderReported)
{
    m_banner.notify("First Steps", "You solved a level", "gk-icon.png");
    m_banner.notify("Go Pro", "Pro mode", "gk-icon.png");
    // Stops the test on failure, because showing() is dereferenced next. The banner on screen is
    // not counted in waiting(), hence 1 and not 2.
    ASSERT_TRUE(m_banner.isShowing());
    EXPECT_EQ(m_banner.showing()->title, "First Steps");
    EXPECT_EQ(m_banner.waiting(), 1u);
    ASSERT_NE(panel(), nullptr);

    // Slid in: its top edge at the top of the screen, centred, 0.6 of a tablet's width.
    frames(static_cast<int>(AchievementBanner::kSlideSeconds * 60) + 1);
    // The position is the panel's lower left corner, with y counted from the bottom of the screen.
    // For the width, 1024 * 0.6 = 614.4, which leaves x = 409.6 / 2 = 204.8.
    EXPECT_FLOAT_EQ(panel()->getPosition().y, 768 - AchievementBanner::kHeight);
    EXPECT_FLOAT_EQ(panel()->getContentSize().width, 1024 * 0.6f);
    EXPECT_FLOAT_EQ(panel()->getPosition().x, (1024 - 1024 * 0.6f) / 2);
    EXPECT_EQ(m_banner.showing()->title, "First Steps") << "still the first while it stays";

    // The slide in has already been stepped, so a whole showing more runs past the first banner's
    // end and into the second's.
    frames(showingFrames());
    ASSERT_TRUE(m_banner.isShowing());
    EXPECT_EQ(m_banner.showing()->title, "Go Pro");
    EXPECT_EQ(m_banner.waiting(), 0u);
    frames(showingFrames());
    EXPECT_FALSE(m_banner.isShowing());
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(Banner, WithoutATitleTheBannerSaysAchievementUnlocked)
{
    m_banner.notify("", "Done", "gk-icon.png");
    // The replacement title is in the entry that showing() returns, not only in the drawn label.
    EXPECT_EQ(m_banner.showing()->title, "Achievement Unlocked");
}

TEST_F(Banner, PhonesUseMostOfTheWidthButKeepTheTopCornersFree)
{
    // Phones: 0.88 of the width, but never over the 100 points of each top
    // corner where the screens keep their menu and restart buttons.
    const struct {
        // The smaller of two widths wins. At 480 the share is 422.4 but the corners leave 280, so
        // 280; at 568 it is 499.84 against 368, so 368; at 2000 the share of 1760 is under 1800
        // and is used.
        float width;
        float expected;
    } cases[] = {{480, 480 - 2 * 100}, {568, 568 - 2 * 100}, {2000, 2000 * 0.88f}};
    platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("phone"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        director().setWinSize({c.width, 320});
        // Clears the banner of the pass before; otherwise the new one would wait behind it and the
        // old panel would be measured.
        m_banner.reset();
        m_banner.notify("A", "B", "");
        ASSERT_NE(panel(), nullptr);
        EXPECT_FLOAT_EQ(panel()->getContentSize().width, c.expected);
        EXPECT_FLOAT_EQ(panel()->getPosition().x, (c.width - c.expected) / 2) << "centred";
    }
    platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("tablet"));
}

namespace {

// Points of a banner line as drawn: its scale times its font's own size.
float drawnPoints(const engine::LabelBMFont& label)
{
    // Dividing by contentScale turns the font's own size into points: size 30 at content scale 2,
    // drawn at scale 0.5, gives 7.5.
    return label.getScaleY() * label.font()->configuration().fontSize / label.font()->contentScale();
}

} // namespace

TEST_F(Banner, LinesAreReadableOnEveryDeviceAndLongTitlesFitTheBanner)
{
    // The sizes come from real fonts, so the real bundle is needed. Files and FileUtils each keep
    // a bundle folder of their own, and both are set.
    platform::Files::setBundleFolder(PLANDREL_BUNDLE_DIR);
    engine::FileUtils::shared().setBundleRoot(PLANDREL_BUNDLE_DIR);
    const std::string longTitle = "A very long achievement title that runs past the banner's width";
    // Title bold 15 points, the achieved text 11 (10 to fit); never under 9
    // points on phones or 12 on tablets.
    const struct {
        const char* profile;
        engine::Size window;
        std::string title;
        float titlePoints;  // 0: shrunk to the banner, not under the smallest
        // On tablets the usual 11 points would be under the smallest allowed, so 12 is expected;
        // phones, with a smallest of 9, keep 11.
        float messagePoints;
        float smallest;
    } cases[] = {
        {"tablet", {1024, 768}, "First Steps", 15, 12, 12},
        {"phone", {480, 320}, "First Steps", 15, 11, 9},
        {"phone-568", {568, 320}, "Grandmaster of Creation", 15, 11, 9},
        {"phone", {480, 320}, longTitle, 0, 11, 9},
        {"tablet", {1024, 768}, longTitle + " " + longTitle, 0, 12, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.title);
        const platform::DeviceProfile profile = *platform::DeviceProfile::named(c.profile);
        platform::DeviceProfile::setCurrent(profile);
        // Set before notify(), which builds the panel at once, so that the labels find the fonts
        // of this device's edition.
        engine::FileUtils::shared().setEditionFolders(profile.isTablet() ? std::vector<std::string>{}
                                                                         : std::vector<std::string>{"phone"});
        director().setWinSize(c.window);
        m_banner.reset();
        m_banner.notify(c.title, "Achievement unlocked", "gk-icon.png");
        ASSERT_NE(panel(), nullptr);
        // Keeps only the labels among the panel's children, in child order: the title is lines[0]
        // and the achieved text lines[1].
        std::vector<std::shared_ptr<engine::LabelBMFont>> lines;
        for (const auto& child : panel()->getChildren())
            if (auto label = std::dynamic_pointer_cast<engine::LabelBMFont>(child)) lines.push_back(label);
        ASSERT_EQ(lines.size(), 2u);
        const float width = panel()->getContentSize().width;
        if (c.titlePoints > 0) {
            EXPECT_NEAR(drawnPoints(*lines[0]), c.titlePoints, 0.01f);
        } else {
            EXPECT_LT(drawnPoints(*lines[0]), 15.0f) << "shrunk";
            EXPECT_GE(drawnPoints(*lines[0]), c.smallest - 0.01f);
            const float drawn = lines[0]->getContentSize().width * lines[0]->getScaleX();
            // The smallest size goes before the fit. A phone title already down to 9 points is let
            // off the width check, while one drawn at 12 has to fit the banner.
            if (drawnPoints(*lines[0]) > c.smallest + 0.01f) EXPECT_LE(drawn, width + 0.5f);
        }
        EXPECT_NEAR(drawnPoints(*lines[1]), c.messagePoints, 0.01f);
    }
    engine::FileUtils::shared().setEditionFolders({});
    platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("tablet"));
}

TEST_F(Banner, TheLinesAreTheTitleAndTheAchievedText)
{
    platform::Files::setBundleFolder(PLANDREL_BUNDLE_DIR);
    engine::FileUtils::shared().setBundleRoot(PLANDREL_BUNDLE_DIR);
    m_banner.notify("Master Of Layers", "You turned a level with four layers", "gk-icon.png");
    ASSERT_NE(panel(), nullptr);
    std::vector<std::string> texts;
    for (const auto& child : panel()->getChildren())
        if (auto label = std::dynamic_pointer_cast<engine::LabelBMFont>(child)) {
            texts.push_back(label->getString());
            // The content size leaves out the label's scale, so the drawn width is the product of
            // the two. Half a point is allowed for rounding.
            EXPECT_LE(label->getContentSize().width * label->getScaleX(), panel()->getContentSize().width + 0.5f);
        }
    EXPECT_EQ(texts, (std::vector<std::string>{"Master Of Layers", "You turned a level with four layers"}));
}

TEST_F(Banner, BannersWaitWhileHeldAndAShowingOneComesBackWhole)
{
    m_banner.notify("First Steps", "You solved a level", "gk-icon.png");
    frames(static_cast<int>(AchievementBanner::kSlideSeconds * 60) + 1);
    ASSERT_NE(panel(), nullptr);

    {
        // The hold lasts as long as the returned object lives, so the end of this block lets it
        // go.
        auto popup = m_banner.hold();
        EXPECT_FALSE(m_banner.isShowing()) << "a panel over the banner's place sends it back";
        EXPECT_EQ(panel(), nullptr);
        {
            // A second hold inside the first. Its end must not release the banner while popup is
            // still alive.
            auto ceremony = m_banner.hold();
            m_banner.notify("Go Pro", "Pro mode", "gk-icon.png");
        }
        EXPECT_TRUE(m_banner.isHeld()) << "held until the last hold is let go";
        // Long enough for two showings, yet nothing moves while held: the banner sent back and the
        // new one both still wait, which makes 2.
        frames(2 * showingFrames());
        EXPECT_FALSE(m_banner.isShowing());
        EXPECT_EQ(m_banner.waiting(), 2u);
    }
    // No frame is stepped after the block, so letting go of the last hold shows the banner by
    // itself.
    ASSERT_TRUE(m_banner.isShowing());
    EXPECT_EQ(m_banner.showing()->title, "First Steps") << "the one sent back shows first, from its start";
    frames(showingFrames());
    ASSERT_TRUE(m_banner.isShowing());
    EXPECT_EQ(m_banner.showing()->title, "Go Pro");
}
