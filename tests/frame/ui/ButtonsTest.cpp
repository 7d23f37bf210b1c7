/*
 * Drives menu buttons, back buttons and invisible buttons with simulated touches and frames, then
 * checks which callbacks fire, in what order and with what sound. The fixture runs an empty scene;
 * a test adds its button and sends touches in screen points. Time passes only through frames(), so
 * a hold is measured by counting frames. The back button test instead builds textures per device
 * profile and inspects the resulting pictures and labels.
 */
#include "FrameFixture.h"

#include "engine/nodes/Layer.h"
#include "engine/input/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/ui/BackButton.h"
#include "frame/ui/MenuButton.h"
#include "frame/ui/PDInvisibleButton.h"

namespace {

class ButtonTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }

    // A 100 x 50 button whose lower-left corner is at (100, 100).
    MenuButtonRef addMenuButton(int& fired)
    {
        auto normal = engine::Sprite::create();
        normal->setContentSize({100, 50});
        auto selected = engine::Sprite::create();
        selected->setContentSize({100, 50});
        auto button = MenuButton::create(normal, selected, [&fired](engine::MenuItem*) { ++fired; });
        button->setAnchorPoint({0, 0});
        button->setPosition(100, 100);
        auto menu = engine::Menu::create({button});
        // With the menu at the origin, the button's position is also its place on screen, and
        // (150, 125) is its centre.
        menu->setPosition(0, 0);
        scene->addChild(menu);
        return button;
    }

    // A frame passes between press and release, as with a real tap, and both happen at the same
    // point.
    void tap(engine::Vec2 p)
    {
        touch(engine::TouchPhase::Began, p);
        frames(1);
        touch(engine::TouchPhase::Ended, p);
    }

    engine::SceneRef scene;
};

// A standard handler under the invisible button, like a page swiper.
class PageSwiper final : public engine::Layer {
public:
    int began = 0;
    // Adds up touches rather than calls, so two fingers landing together count as two.
    void ccTouchesBegan(const engine::TouchSet& touches, const engine::TouchEvent&) override { began += touches.size(); }
};

} // namespace

TEST_F(ButtonTest, EveryFireClicks)
{
    int fired = 0;
    addMenuButton(fired);
    for (int i = 0; i < 3; ++i) tap({150, 125});
    EXPECT_EQ(fired, 3);
    // The vector comparison ties the sounds to the fires: three taps, exactly three clicks.
    EXPECT_EQ(audio->effectsPlayed, std::vector<std::string>(3, "button_click.mp3"));
}

TEST_F(ButtonTest, ADisabledButtonIsSilentAndFiresNothing)
{
    int fired = 0;
    auto button = addMenuButton(fired);
    button->setEnabled(false);
    tap({150, 125});
    // Calling activate() directly bypasses hit testing, so the disabled state has to be respected
    // there as well.
    button->activate();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(audio->effectsPlayed.empty());
}

TEST_F(ButtonTest, ThePressedLookIsAnAdditiveTintedCopyCoveringTheContainer)
{
    writePicture("knob.png", 40, 20, {255, 255, 255, 255});
    auto container = engine::Sprite::create("knob.png");
    ASSERT_TRUE(container);
    auto highlight = MenuButton::createRolloverHighlightFromImage("knob.png", *container);
    ASSERT_TRUE(highlight);
    EXPECT_EQ(highlight->getParent(), container.get());
    EXPECT_EQ(highlight->getBlendFunc(), engine::kBlendAdditive);
    EXPECT_EQ(highlight->getColor().r, 190);
    // The highlight is centred on the 40 x 20 container, hence (20, 10).
    EXPECT_FLOAT_EQ(highlight->getPositionX(), 20);
    EXPECT_FLOAT_EQ(highlight->getPositionY(), 10);
    // The last argument replaces the default tint of 190.
    auto bright = MenuButton::createRolloverHighlightFromImage("knob.png", *container, false, 90);
    EXPECT_EQ(bright->getColor().g, 90);
}

namespace {
// The inherited constructors let createButtonWithTarget() build this type, and className() shows
// that the result is the subclass and not a plain BackButton.
class ShareButton final : public BackButton {
public:
    using BackButton::BackButton;
    std::string className() const override { return "ShareButton"; }
};
} // namespace

TEST_F(ButtonTest, BackButtonsCarryTheLabelAndSubclassesGetThemselves)
{
    struct Row {
        const char* profile;
        const char* frame;
        const char* font;
        float labelX, labelY;  // fractions of the picture
    };
    // Positions are fractions of the picture. On the tablet a picture of 120 x 60 puts the label
    // at 0.36 * 120 = 43.2 and 0.62 * 60 = 37.2. Retina looks for the "-hd" frame and has its own
    // font.
    for (Row row : {Row{"tablet", "hud_button_back.png", "myriadpro_white_24.fnt", 0.36f, 0.62f},
                    Row{"phone", "hud_button_back.png", "myriadpro_white_15pts.fnt", 0.39f, 0.61f},
                    Row{"phone-retina", "hud_button_back-hd.png", "myriadpro_white_30pts.fnt", 0.39f, 0.61f}}) {
        useProfile(row.profile);
        auto texture = engine::Texture::create(engine::Image(120, 60), platform::DeviceProfile::current().contentScale());
        // The frame is registered under the name this profile should ask for, so a wrong name
        // cannot produce the texture compared below.
        engine::SpriteFrameCache::shared().addSpriteFrame(
            engine::SpriteFrame::create(texture, {0, 0, texture->contentSize().width, texture->contentSize().height}),
            row.frame);
        int fired = 0;
        auto button = BackButton::backButtonWithTarget([&](engine::MenuItem*) { ++fired; });
        ASSERT_TRUE(button);
        auto normal = std::dynamic_pointer_cast<engine::Sprite>(button->getNormalImage());
        auto selected = std::dynamic_pointer_cast<engine::Sprite>(button->getSelectedImage());
        ASSERT_TRUE(normal && selected);
        EXPECT_EQ(normal->getTexture(), texture) << row.profile;
        EXPECT_EQ(texture->filter(), engine::TextureFilter::Nearest);
        engine::LabelBMFont* label = nullptr;
        // The label is found by type because the picture may hold other children.
        for (auto& c : normal->getChildren())
            if (auto* l = dynamic_cast<engine::LabelBMFont*>(c.get())) label = l;
        ASSERT_TRUE(label) << row.profile;
        EXPECT_EQ(label->getString(), "ABC");
        EXPECT_EQ(label->fntFile(), row.font);
        EXPECT_FLOAT_EQ(label->getPositionX(), row.labelX * normal->getContentSize().width);
        EXPECT_FLOAT_EQ(label->getPositionY(), row.labelY * normal->getContentSize().height);
        // The pressed picture has the highlight and its own label.
        EXPECT_EQ(selected->getChildrenCount(), 2u);
        button->activate();
        EXPECT_EQ(fired, 1);
        // Emptying the cache makes the next row find its own texture; two rows share a frame name.
        engine::SpriteFrameCache::shared().removeSpriteFrames();
    }
    auto share = BackButton::createButtonWithTarget<ShareButton>({}, "hud_button_back", "AB");
    ASSERT_TRUE(share);
    EXPECT_EQ(share->className(), "ShareButton");
}

namespace {

class InvisibleButtonTest : public ButtonTest {
protected:
    void SetUp() override
    {
        ButtonTest::SetUp();
        // Each callback appends its name to one list, so tests can compare the order as well as
        // the number of calls.
        button = PDInvisibleButton::invisibleButtonWithTarget(
            [this](PDInvisibleButton*) { calls.push_back("click"); },
            [this](PDInvisibleButton*) { calls.push_back("rollover"); },
            [this](PDInvisibleButton*) { calls.push_back("rollout"); },
            [this](PDInvisibleButton*) { calls.push_back("hold"); });
        // The 10 x 10 transparent picture scaled to cover 100 x 100 at (200, 200).
        button->setAnchorPoint({0, 0});
        // Ten times 10 points makes the active area run from 200 to 300 on both axes.
        button->setScale(10);
        button->setPosition(200, 200);
        scene->addChild(button);
    }
    PDInvisibleButtonRef button;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(InvisibleButtonTest, APressReleasedInsideRollsOverOutAndClicks)
{
    EXPECT_TRUE(button->isEnabled());
    tap({250, 250});
    // The rollout comes before the click, so the pressed look is already gone when the click
    // handler runs.
    EXPECT_EQ(calls, (Calls{"rollover", "rollout", "click"}));
    EXPECT_EQ(audio->effectsPlayed, Calls{"button_click.mp3"});
}

TEST_F(InvisibleButtonTest, TheSlightestMoveCancelsTheClick)
{
    touch(engine::TouchPhase::Began, {250, 250});
    // One point to the right is still well inside the area, so it is the movement itself that
    // cancels the click. The rollout still arrives, so a pressed look is not left behind.
    touch(engine::TouchPhase::Moved, {251, 250});
    touch(engine::TouchPhase::Ended, {251, 250});
    EXPECT_EQ(calls, (Calls{"rollover", "rollout"}));
    EXPECT_TRUE(audio->effectsPlayed.empty());
}

TEST_F(InvisibleButtonTest, APressOutsideIsNotClaimed)
{
    tap({150, 150});
    EXPECT_TRUE(calls.empty());
}

TEST_F(InvisibleButtonTest, HoldingLongerThanOneAndAHalfSecondsFiresTheHoldOnceThenTheClick)
{
    touch(engine::TouchPhase::Began, {250, 250});
    // At 60 frames a second, 90 frames are the limit itself, and the hold fires only beyond it.
    // The 96th frame is past it.
    frames(90);  // exactly 1.5 s: not yet
    EXPECT_EQ(calls, Calls{"rollover"});
    frames(6);   // 1.6 s
    EXPECT_EQ(calls, (Calls{"rollover", "hold"}));
    // Two more seconds add nothing: the hold does not repeat within one press. It does not use up
    // the click either, which follows on release.
    frames(120);
    EXPECT_EQ(calls, (Calls{"rollover", "hold"}));
    touch(engine::TouchPhase::Ended, {250, 250});
    EXPECT_EQ(calls, (Calls{"rollover", "hold", "rollout", "click"}));
}

TEST_F(InvisibleButtonTest, LeavingTheAreaStopsTheHold)
{
    touch(engine::TouchPhase::Began, {250, 250});
    frames(30);
    // At x = 350 the finger is outside the area, after only half a second of holding. The 120
    // frames that follow would have been ample for a hold.
    touch(engine::TouchPhase::Moved, {350, 250});
    frames(120);
    // Released outside: rollout, then the cancel handling's rollout.
    touch(engine::TouchPhase::Ended, {350, 250});
    EXPECT_EQ(calls, (Calls{"rollover", "rollout", "rollout"}));
}

TEST_F(InvisibleButtonTest, ACancelledTouchRollsOut)
{
    touch(engine::TouchPhase::Began, {250, 250});
    touch(engine::TouchPhase::Cancelled, {250, 250});
    // The wait shows that a cancelled touch leaves no hold timer running.
    frames(120);
    EXPECT_EQ(calls, (Calls{"rollover", "rollout"}));
}

TEST_F(InvisibleButtonTest, TheTouchGoesOnToHandlersBelow)
{
    auto swiper = std::make_shared<PageSwiper>();
    swiper->setTouchEnabled(true);
    scene->addChild(swiper);
    frames(1);
    tap({250, 250});
    EXPECT_EQ(calls.back(), "click");
    // The button handles the press without swallowing it, so a page can still be swiped when the
    // finger lands on a button.
    EXPECT_EQ(swiper->began, 1);
}

TEST_F(InvisibleButtonTest, OffTheStageTouchesAreIgnored)
{
    // The fixture's reference keeps the button alive after removal, so its state can still be
    // read. Being off the stage is enough to disable it.
    button->removeFromParent();
    EXPECT_FALSE(button->isEnabled());
    tap({250, 250});
    EXPECT_TRUE(calls.empty());
}
