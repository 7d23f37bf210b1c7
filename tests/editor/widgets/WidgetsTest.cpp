// The editor's buttons and popups: labels that fit, blocked and disabled
// buttons, the popups' timings and the loading bar's clipping.
#include "EditorFixture.h"

#include "editor/steps/PDEditorStepNavigationButton.h"
#include "editor/widgets/PDEditorCancelCornerButton.h"
#include "editor/widgets/PDEditorDonePopup.h"
#include "editor/widgets/PDEditorHint.h"
#include "editor/widgets/PDEditorLoadingPopup.h"
#include "editor/widgets/PDEditorMenuButton.h"
#include "editor/widgets/PDEditorProcessingPopup.h"
#include "engine/input/Menu.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/text/BitmapLabelHelper.h"
#include "platform/host/DeviceProfile.h"
#include "platform/ui/ModalLayer.h"

class EditorWidgets : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The editor loads the sheets these pieces are drawn from.
        scene = PDEditor::scene();
        // Running a scene only queues it; the frame that follows makes it the running one. Nodes
        // added before that would not yet be on a live stage, so their actions would not advance.
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }
    // Hands the same node back with its concrete type, so a factory call can be wrapped in place
    // and the popup's own methods stay reachable.
    template <class T>
    std::shared_ptr<T> onStage(std::shared_ptr<T> node, int z = 200)
    {
        scene->addChild(node, z);
        return node;
    }
    engine::SceneRef scene;
};

TEST_F(EditorWidgets, AMenuButtonsLabelFitsInFourFifthsOfIt)
{
    for (const char* key : {"editor_menu_button_continue", "editor_unsaved_description"}) {
        SCOPED_TRACE(key);
        auto b = PDEditorMenuButton::buttonWithLabel(key, {});
        // The label is taken as the last child, so a piece added to the button after it makes the
        // cast fail and stops the test here.
        auto label = std::dynamic_pointer_cast<engine::LabelBMFont>(b->getChildren().back());
        ASSERT_TRUE(label);
        float width = b->getContentSize().width;
        // With a width of 0 the bound below would shrink to the 0.01 rounding allowance and say
        // nothing about the share.
        ASSERT_GT(width, 0);
        EXPECT_LE(label->boundingBox().size.width, PDEditorMenuButton::kLabelWidthShare * width + 0.01f);
        // A short label keeps its size.
        if (std::string(key) == "editor_menu_button_continue") EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    }
}

TEST_F(EditorWidgets, ABlockedOrDisabledButtonDoesNothing)
{
    int fired = 0;
    auto b = PDEditorMenuButton::buttonWithLabel("editor_menu_button_continue", [&](engine::MenuItem*) { ++fired; });
    auto menu = engine::Menu::create({b});
    menu->setPosition(0, 0);
    b->setPosition(300, 300);
    onStage(menu);
    b->show();
    // 40 frames are two thirds of a second, enough for the showing to end so that the tap meets a
    // button that takes input.
    frames(40);
    tapNode(b);
    EXPECT_EQ(fired, 1);
    // Hiding blocks at once, before the fade has ended.
    b->hide();
    EXPECT_TRUE(b->isBlocked());
    // Called directly, without a touch, so the count shows that the button itself refuses and not
    // that a tap missed it.
    b->activate();
    EXPECT_EQ(fired, 1);
    b->show();
    frames(40);
    b->disable();
    EXPECT_EQ(b->getOpacity(), PDEditorMenuButton::kDisabledOpacity);
    tapNode(b);
    EXPECT_EQ(fired, 1);
    b->enable();
    tapNode(b);
    EXPECT_EQ(fired, 2);
}

TEST_F(EditorWidgets, SlidingButtonsHideBelowOrBesideWhereTheyShow)
{
    auto next = PDEditorStepNavigationButton::nextStepButtonWithTarget({});
    next->setVisiblePosition({900, 40});
    // The hidden place is two button heights straight down: a button 60 high shown at y 40 hides
    // at y -80, with x unchanged.
    EXPECT_EQ(next->hiddenPosition(), (engine::Vec2{900, 40 - 2 * next->getContentSize().height}));
    auto cancel = PDEditorCancelCornerButton::buttonWithLabel("Cancel", {});
    cancel->setVisiblePosition({0, 768});
    // Here the way out is to the left, by the width and one more: a button 100 wide hides at x
    // -101.
    EXPECT_EQ(cancel->hiddenPosition(), (engine::Vec2{-(cancel->getContentSize().width + 1), 768}));
    onStage(next);
    next->hideInstantly();
    EXPECT_FALSE(next->isVisible());
    EXPECT_EQ(next->getPosition(), next->hiddenPosition());
    next->show();
    frames(40);
    EXPECT_EQ(next->getPosition(), next->visiblePosition());
}

TEST_F(EditorWidgets, TheProcessingPopupTurnsItsSpinnerAndTiltsInAndOut)
{
    auto popup = onStage(PDEditorProcessingPopup::processingPopup());
    popup->placeInWindowCentre();
    EXPECT_FLOAT_EQ(popup->getPositionY(), win().height / 2 + PDEditorProcessingPopup::kRaiseShare * popup->getContentSize().height);
    auto spinner = popup->getChildByTag(PDEditorProcessingPopup::kSpinnerTag);
    ASSERT_TRUE(spinner);
    float before = spinner->getRotation();
    // The spinner turns without show() having been called. Its rotation must keep growing past a
    // full turn: 13 steps of 30 degrees are 390, and a value brought back into 0 to 360 would miss
    // the range.
    frames(60);
    // 30 degrees every 0.075 s: 13 steps in a second of frames.
    EXPECT_NEAR(spinner->getRotation() - before, 13 * PDEditorProcessingPopup::kSpinnerStepDegrees,
                PDEditorProcessingPopup::kSpinnerStepDegrees);
    popup->show();
    // show() sets the full tilt itself, before any frame, and the frames after it bring the popup
    // upright.
    EXPECT_FLOAT_EQ(popup->rotationX(), PDEditorProcessingPopup::kTiltDegrees);
    frames(150);
    EXPECT_NEAR(popup->rotationX(), 0, 0.01);
    EXPECT_NEAR(popup->getVertexZ(), 0, 0.01);
    popup->hide();
    frames(150);
    EXPECT_NEAR(popup->rotationX(), PDEditorProcessingPopup::kTiltDegrees, 0.01);
    EXPECT_NEAR(popup->getVertexZ(), PDEditorProcessingPopup::kSunkDepth, 0.01);
    EXPECT_FALSE(popup->isVisible());
    popup->setLabelTextTo("Saving...");
    EXPECT_EQ(popup->getLabel()->getString(), "Saving...");
}

TEST_F(EditorWidgets, TheDonePopupHidesItselfFiveShowTimesLater)
{
    auto popup = onStage(PDEditorDonePopup::donePopup());
    EXPECT_FALSE(popup->getChildByTag(PDEditorProcessingPopup::kSpinnerTag));
    EXPECT_TRUE(popup->getChildByTag(PDEditorDonePopup::kDoneIconTag));
    popup->show();
    // The stay is counted in shares of a half-second showing: a share of 5 gives 5 * 0.5 * 60 =
    // 150 frames, so 145 are stepped. The 60 after them leave time for the popup to hide.
    frames(static_cast<int>(PDEditorDonePopup::kStayShare * 0.5f * 60) - 5);
    EXPECT_TRUE(popup->isVisible());
    frames(60);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(EditorWidgets, TheLoadingBarShowsTheFractionDoneClamped)
{
    auto popup = onStage(PDEditorLoadingPopup::downloadPopup());
    auto empty = popup->getLoadingEmptyBar();
    ASSERT_TRUE(empty);
    // Half the width is taken off because the bar's position is its middle.
    float left = empty->getPositionX() - empty->getContentSize().width / 2;
    float width = empty->getContentSize().width;
    ASSERT_GT(width, 0);
    struct Case {
        float progress, shown;
    };
    for (const Case& c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{3, 1}}) {
        SCOPED_TRACE(c.progress);
        popup->setProgress(c.progress);
        EXPECT_FLOAT_EQ(popup->progress(), c.shown);
        // The clipping region is measured from the popup's left edge, not the bar's, so the margin
        // before the bar is part of it. With left 50 and width 200, a progress of 0.25 gives 50 +
        // 50 = 100, and 0 leaves only the margin.
        EXPECT_NEAR(popup->getClippingMask()->getClippingRegion().size.width, left + c.shown * width, 1e-3);
    }
    popup->hideStatusBar();
    EXPECT_FALSE(popup->getLoadingEmptyBar()->isVisible());
    EXPECT_FALSE(popup->getLoadingBar()->isVisible());
}

TEST_F(EditorWidgets, TheErasingHintIsTiltedAndGoesAwayByItself)
{
    auto hint = onStage(PDEditorHint::hint());
    EXPECT_FLOAT_EQ(hint->getRotation(), PDEditorHint::kTiltDegrees);
    ASSERT_TRUE(hint->getText());
    EXPECT_LE(hint->getText()->boundingBox().size.width, 0.8f * hint->getBody()->getContentSize().width + 0.01f);
    hint->show();
    frames(30);
    EXPECT_TRUE(hint->isVisible());
    frames(static_cast<int>(PDEditorHint::kStayShare * 0.5f * 60) + 60);
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(EditorWidgets, TheErasingHintIsNeverSmallerThanAPhoneCanShowAndStaysOnItsBody)
{
    // The smallest readable text: 9 points on phones, 12 on tablets.
    struct Case {
        const char* profile;
        float smallest;
    };
    for (const Case& c : {Case{"phone", 9}, Case{"phone-retina", 9}, Case{"phone-568", 9}, Case{"tablet", 12}})
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(std::string(c.profile) + " " + language);
            // Each round starts from a new director, and profile and language are set before the
            // scene and hint are made, so their text and art come from this round's choice.
            engine::Director::resetShared();
            useProfileWithItsArt(c.profile);
            LocalizationHelper::changeLanguageTo(language, false);
            scene = PDEditor::scene();
            engine::Director::shared().runWithScene(scene);
            frames(1);
            auto hint = onStage(PDEditorHint::hint());
            auto text = std::dynamic_pointer_cast<engine::LabelBMFont>(hint->getText());
            ASSERT_TRUE(text && text->font());
            // The font size is in pixels of the loaded sheet, so the content scale is divided out:
            // 36 at a scale of 2 is 18 points, and a label scaled by 0.5 then shows 9.
            const float points = text->font()->configuration().fontSize / text->font()->contentScale();
            EXPECT_GE(points * text->getScale(), c.smallest - 0.01f);
            // The size floor and the body pull against each other: a long text held at its
            // smallest size must still fit, in width and in height.
            EXPECT_LE(text->boundingBox().size.width, hint->getBody()->getContentSize().width);
            EXPECT_LE(text->boundingBox().size.height, hint->getBody()->getContentSize().height);
        }
}

// Fitted into its narrow place a long "Cancel" would shrink past reading on a
// phone: it keeps the smallest readable size and stays on the button.
TEST_F(EditorWidgets, TheCornerCancelLabelStaysReadableAndOnItsButtonInEveryLanguage)
{
    for (const std::string& profile : platform::DeviceProfile::names())
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(profile + " " + language);
            scene = openEditorOn(profile, language);
            auto cancel = PDEditorCancelCornerButton::buttonWithLabel(
                LocalizationHelper::localizeString("iap_button_cancel"), {});
            std::shared_ptr<engine::LabelBMFont> label;
            for (const auto& child : cancel->getChildren())
                if (auto l = std::dynamic_pointer_cast<engine::LabelBMFont>(child)) label = l;
            ASSERT_TRUE(label && label->font());
            const float points =
                label->font()->configuration().fontSize / label->font()->contentScale() * label->getScale();
            EXPECT_GE(points, platform::ModalLayer::smallestTextPoints() - 0.01f);
            const engine::Rect letters = BitmapLabelHelper::lettersBox(*label);
            // The letters' box is in the label's own unscaled space, so it is moved by the anchor
            // and then scaled. With position 60, minX 4, anchor 50 and scale 0.5 the left edge is
            // 60 - 23 = 37; letters 92 wide end at 37 + 46 = 83.
            const float left =
                label->getPositionX() + (letters.minX() - label->getAnchorPointInPoints().x) * label->getScale();
            const float right = left + letters.size.width * label->getScale();
            EXPECT_GE(left, 0);
            EXPECT_LE(right, cancel->getContentSize().width);
        }
}
