// The plate under a label: the box it wraps, the room each caller asks for
// around it, refitting after the text changes and the parent's variant.
#include "EditorFixture.h"

#include "editor/widgets/LabelPlate.h"
#include "engine/nodes/LabelBMFont.h"
#include "frame/text/BitmapLabelHelper.h"
#include "menus/common/MenuArt.h"

#include <algorithm>

namespace {

constexpr const char* kFont = "myriadpro_white_24.fnt";
constexpr const char* kFrame = "editor_load_level_text_plate.png";
constexpr float kTolerance = 0.01f;

engine::Rect wrappedBox(const engine::LabelBMFont& label, LabelPlate::Fit fit)
{
    if (fit == LabelPlate::Fit::Letters) return BitmapLabelHelper::lettersBox(label);
    const engine::Size line = label.getContentSize();
    return {0, 0, line.width, line.height};
}

void expectWraps(const engine::Rect& plate, const engine::Rect& box, LabelPlate::Margins margins)
{
    const float h = box.size.height;
    EXPECT_NEAR(plate.midX(), box.midX(), kTolerance);
    EXPECT_NEAR(plate.midY(), box.midY(), kTolerance);
    EXPECT_NEAR(plate.size.width, box.size.width + 2 * margins.sides * h, kTolerance);
    EXPECT_NEAR(plate.size.height, h + 2 * margins.ends * h, kTolerance);
}

} // namespace

class LabelPlates : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The editor loads the sheet the plates are cut from.
        engine::Director::shared().runWithScene(PDEditor::scene());
        frames(1);
    }

    struct Case {
        LabelPlate::Fit fit;
        LabelPlate::Margins margins;
    };
    static constexpr Case kCases[] = {
        {LabelPlate::Fit::Letters, {0.3f, 0.3f}},
        {LabelPlate::Fit::Line, {0.45f, 0.1f}},
        {LabelPlate::Fit::Line, {0.2f, 0.1f}},
    };
};

TEST_F(LabelPlates, APlateWrapsItsBoxWithTheMarginsAskedForAndFollowsTheText)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fit == LabelPlate::Fit::Letters ? "letters" : "line");
        auto label = MenuArt::label(kFont, "Ship");
        label->setScale(0.5f);
        auto plate = LabelPlate::under(*label, kFrame, c.fit, c.margins);
        ASSERT_TRUE(plate);
        ASSERT_GT(plate->getContentSize().width, 0) << "the plate's picture is in the sheets";
        EXPECT_EQ(LabelPlate::of(*label), plate);
        EXPECT_LT(plate->getZOrder(), 0) << "under the letters";
        EXPECT_TRUE(plate->isVisible());
        expectWraps(plate->boundingBox(), wrappedBox(*label, c.fit), c.margins);

        // A longer text: the same plate, refitted.
        label->setString("A much longer ship name");
        EXPECT_EQ(LabelPlate::under(*label, kFrame, c.fit, c.margins), plate);
        const auto& children = label->getChildren();
        EXPECT_EQ(std::count_if(children.begin(), children.end(),
                                [](const engine::NodeRef& n) { return n->getTag() == LabelPlate::kTag; }),
                  1);
        expectWraps(plate->boundingBox(), wrappedBox(*label, c.fit), c.margins);

        // Nothing to read, nothing shown.
        label->setString("");
        LabelPlate::under(*label, kFrame, c.fit, c.margins);
        EXPECT_FALSE(plate->isVisible());
    }
}

// The parent's variant stands where the scaled, moved label's letters are.
TEST_F(LabelPlates, AStandingPlateWrapsTheLabelWhereItStandsInItsParent)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fit == LabelPlate::Fit::Letters ? "letters" : "line");
        auto label = MenuArt::label(kFont, "Themes", {0.25f, 0.75f});
        label->setScale(1.5f);
        label->setPosition(120, 340);
        auto holder = LabelPlate::standUnder(*label, kFrame, c.fit, c.margins);
        ASSERT_TRUE(holder);
        auto plate = holder->getChildByTag(LabelPlate::kTag);
        ASSERT_TRUE(plate);
        const engine::Rect own = wrappedBox(*label, c.fit);
        const engine::Vec2 anchor = label->getAnchorPointInPoints();
        const engine::Rect inParent{120 + (own.minX() - anchor.x) * 1.5f, 340 + (own.minY() - anchor.y) * 1.5f,
                                    own.size.width * 1.5f, own.size.height * 1.5f};
        expectWraps(plate->boundingBox(), inParent, c.margins);
        // It waits hidden until the parent shows its elements.
        EXPECT_FALSE(holder->isVisible());

        EXPECT_FALSE(LabelPlate::standUnder(*MenuArt::label(kFont, ""), kFrame, c.fit, c.margins));
    }
}
