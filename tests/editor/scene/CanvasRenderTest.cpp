// The editor's canvas drawn offscreen: a filter result shows on it pixel for
// pixel, erasing strokes fade its lines, and undo after several strokes
// brings back exactly the picture of the last filtering.
#include "EditorFixture.h"

#include "editor/menus/PDEditorSetThemeMenu.h"
#include "engine/render/HeadlessView.h"
#include "menus/packs/PDLevelpackSelectionHelper.h"

// Fixture with a real offscreen view, so that the canvas can be read back as pixels and the screen
// written to a picture.
class EditorCanvas : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        auto made = engine::HeadlessView::create(win());
        // A fatal failure in SetUp skips the test body but still runs TearDown.
        ASSERT_TRUE(made) << made.error();
        view = std::move(*made);
    }
    void TearDown() override
    {
        // The order matters: first the undo picture's background write ends, then the Director
        // lets go of the scene while the view it draws with still exists, and only then does the
        // view go.
        if (auto e = editor()) e->waitForUndoImage();
        engine::Director::resetShared();
        view.reset();
        EditorTest::TearDown();
    }
    static EditorImageRef photo()
    {
        engine::Image image(800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                // A bright ring 200 from the centre and almost 80 wide. At (600, 300) the distance
                // is 200, so the pixel is 240; at the centre it is 0, which is 200 off, so the
                // pixel is 30.
                bool ring = std::abs(std::hypot(x - 400.0, y - 300.0) - 200) < 40;
                uint8_t v = ring ? 240 : 30;
                image.setPixelAt(x, y, {v, v, v, 255});
            }
        return std::make_shared<const engine::Image>(std::move(image));
    }
    static int differingPixels(const engine::Image& a, const engine::Image& b)
    {
        int n = 0;
        // Steps by whole RGBA pixels, so a pixel with several changed channels counts once. Only
        // the common length is compared, which is why the first test checks the canvas size
        // beforehand.
        for (std::size_t i = 0; i < a.byteSize() && i < b.byteSize(); i += 4)
            n += std::memcmp(a.data() + i, b.data() + i, 4) != 0;
        return n;
    }
    std::unique_ptr<engine::HeadlessView> view;
};

TEST_F(EditorCanvas, UndoAfterSeveralStrokesGivesThePostFilterPixelsExactly)
{
    auto e = open();
    auto lines = PDImageFilters::plandrelImage(photo(), PDImageFilters::kDefaultRadius, false);
    ASSERT_TRUE(lines.ok()) << lines.error;
    e->image(lines.originalImage, lines.resultImage, true);
    auto canvas = e->getCanvas();
    ASSERT_TRUE(canvas);
    engine::Image drawn = canvas->readPixels();
    ASSERT_EQ(drawn.width(), 1024);
    ASSERT_EQ(drawn.height(), 768);
    EXPECT_EQ(differingPixels(drawn, *lines.resultImage), 0);

    // Strokes across the ring's lines (window points of the tablet, origin bottom-left).
    for (float y : {384.0f, 300.0f, 460.0f}) e->eraseLevelImageFromPoint({250, y}, {780, y}, 0.75f);
    engine::Image erased = canvas->readPixels();
    int faded = 0;
    // Starts at byte 3 to visit only the alpha values: 3, 7, 11 and so on. Erasing shows as alpha
    // lower than in the filter result.
    for (std::size_t i = 3; i < erased.byteSize(); i += 4) faded += erased.data()[i] < lines.resultImage->data()[i];
    EXPECT_GT(faded, 1000);
    EXPECT_TRUE(e->brushTrace()->isVisible());

    // Without the finished file, undo would redraw from the line art, and this test would no
    // longer cover the stored picture.
    e->waitForUndoImage();
    e->undoLastErasingOperation();
    EXPECT_EQ(e->getCanvas(), canvas);
    EXPECT_EQ(differingPixels(canvas->readPixels(), *lines.resultImage), 0);
}

TEST_F(EditorCanvas, AStrokeOfOnePointOrLessDrawsNothing)
{
    auto e = open();
    auto lines = PDImageFilters::plandrelImage(photo(), PDImageFilters::kDefaultRadius, false);
    ASSERT_TRUE(lines.ok());
    e->image(lines.originalImage, lines.resultImage, true);
    // The stroke is 0.8 across and 0.5 up, about 0.94 long, just under one point.
    e->eraseLevelImageFromPoint({600, 384}, {600.8f, 384.5f}, 1.0f);
    EXPECT_EQ(differingPixels(e->getCanvas()->readPixels(), *lines.resultImage), 0);
}

TEST_F(EditorCanvas, TheThemeMenuOverTheEditorForTheReviewSheet)
{
    auto e = open();
    auto menu = PDEditorSetThemeMenu::menuTarget({});
    engine::Director::shared().getRunningScene()->addChild(menu, 100);
    frames(1);
    menu->show();
    // A second and a half for the menu to come to rest before it is drawn and measured.
    frames(90);
    engine::Director::shared().drawScene(view->renderer());
    auto dir = std::filesystem::path(PLANDREL_BINARY_DIR) / "review" / "screens";
    std::filesystem::create_directories(dir);
    auto shot = view->writeScreenshot((dir / "editor-tablet-theme-menu.png").string());
    ASSERT_TRUE(shot) << shot.error();
    // The first page's cards and their names stand inside the window.
    int onPage = 0;
    for (auto& card : menu->getLevelpackThumbnails()) {
        auto centre = card->convertToWorldSpace({0, 0});
        // Cards of other pages stand beside the window and are left out of the checks.
        if (centre.x < 0 || centre.x > win().width) continue;
        ++onPage;
        auto name = card->getChildByTag(PDLevelpackThumbnail::kNameLabelTag);
        ASSERT_TRUE(name);
        auto box = name->boundingBox();
        // The name's box is in the card's coordinates, so both corners are converted to compare
        // them with the window.
        auto lo = card->convertToWorldSpace(box.origin);
        auto hi = card->convertToWorldSpace({box.origin.x + box.size.width, box.origin.y + box.size.height});
        EXPECT_GE(lo.x, 0);
        EXPECT_GE(lo.y, 0);
        EXPECT_LE(hi.x, win().width);
        EXPECT_LE(hi.y, win().height);
    }
    // Guards the loop above: had it skipped every card, its checks would have passed without
    // testing anything.
    EXPECT_EQ(onPage, PDLevelpackSelectionHelper::kColumns * PDLevelpackSelectionHelper::kRows);
    // The cancel button's label stays on its plate.
    auto cancel = menu->getCancelButton();
    // Takes the label to be the button's last child. Its box is in the button's coordinates, so it
    // is compared with the button's own width.
    auto label = cancel->getChildren().back();
    auto box = label->boundingBox();
    EXPECT_GE(box.origin.x, 0);
    EXPECT_LE(box.origin.x + box.size.width, cancel->getContentSize().width);
}
