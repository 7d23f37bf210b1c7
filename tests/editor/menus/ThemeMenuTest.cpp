// The theme menu: a card per catalogue pack on swiped pages, the current
// theme marked and not choosable, arrows and dots that follow the page,
// choices reported to the theme step without closing the menu, and a title
// and names that stand on plates of their own.
#include "EditorFixture.h"

#include "editor/widgets/LabelPlate.h"
#include "editor/menus/PDEditorSetThemeMenu.h"
#include "frame/text/BitmapLabelHelper.h"
#include "menus/packs/PDLevelpackNavigationButton.h"
#include "menus/packs/PDLevelpackSelectionHelper.h"
#include "menus/packs/PDLevelpackSelectionNavigationDisplay.h"
#include "platform/host/DeviceProfile.h"
#include "platform/ui/ModalLayer.h"

#include <algorithm>

namespace {

class ThemeStepDouble final : public PDEditorSetThemeMenuDelegate {
public:
    int getThemeID() const override { return theme; }
    void themeSelectedWithID(int id) override { chosen.push_back(id); }
    void themeSelectionMenuDisplayed() override { ++displayed; }
    void themeSelectionMenuRemoved() override { ++removed; }
    int theme = 3;
    std::vector<int> chosen;
    int displayed = 0, removed = 0;
};

} // namespace

class ThemeMenu : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Over the editor, whose sheets hold the menu's art.
        auto editorScene = PDEditor::scene();
        engine::Director::shared().runWithScene(editorScene);
        frames(1);
        menu = PDEditorSetThemeMenu::menuTarget([this] { ++cancels; });
        step = std::make_shared<ThemeStepDouble>();
        menu->setDelegate(step);
        editorScene->addChild(menu, 100);
        frames(1);
    }
    std::shared_ptr<PDLevelpackNavigationButton> arrow(int tag)
    {
        return menu->getMenuItems()->getChildByTag<PDLevelpackNavigationButton>(tag);
    }
    PDEditorThemeThumbnailRef card(int id)
    {
        for (auto& c : menu->getLevelpackThumbnails())
            if (static_cast<int>(c->getLevelpackID()) == id) return c;
        return nullptr;
    }
    float holderX() { return menu->getChildByTag(PDEditorSetThemeMenu::kCardsHolderTag)->getPositionX(); }
    int packs() const { return static_cast<int>(progress::GameData::getLevelPacks().size()); }
    int cardsPerPage() const { return PDLevelpackSelectionHelper::kColumns * PDLevelpackSelectionHelper::kRows; }

    PDEditorSetThemeMenuRef menu;
    std::shared_ptr<ThemeStepDouble> step;
    int cancels = 0;
};

TEST_F(ThemeMenu, OneCardPerPackOnPagesOfEight)
{
    ASSERT_GT(packs(), cardsPerPage()) << "the shipped catalogue fills more than one page";
    EXPECT_EQ(static_cast<int>(menu->getLevelpackThumbnails().size()), packs());
    EXPECT_EQ(menu->totalPages(), (packs() + cardsPerPage() - 1) / cardsPerPage());
    // The first card of the second page is the ninth pack.
    EXPECT_EQ(menu->getLevelpackIDFromPageNumber(1), cardsPerPage());
}

TEST_F(ThemeMenu, OpensOnTheFirstPageWithTheCurrentThemeMarked)
{
    menu->navigateToPage(1, true);
    menu->show();
    frames(40);
    EXPECT_EQ(menu->currentPage(), 0);
    EXPECT_FLOAT_EQ(holderX(), 0);
    EXPECT_EQ(step->displayed, 1);
    for (auto& c : menu->getLevelpackThumbnails()) {
        SCOPED_TRACE(c->getLevelpackID());
        bool current = static_cast<int>(c->getLevelpackID()) == step->theme;
        EXPECT_EQ(c->isCurrent(), current);
        EXPECT_EQ(c->getCurrentMarker()->isVisible(), current);
    }
    EXPECT_TRUE(arrow(PDEditorSetThemeMenu::kPreviousArrowTag)->isHidden());
    EXPECT_FALSE(arrow(PDEditorSetThemeMenu::kNextArrowTag)->isHidden());
    auto dots = menu->getChildByTag<PDLevelpackSelectionNavigationDisplay>(PDEditorSetThemeMenu::kPageDotsTag);
    EXPECT_EQ(dots->pagesCount(), static_cast<unsigned>(menu->totalPages()));

    // Another theme is marked the next time it opens.
    menu->hide();
    frames(40);
    EXPECT_EQ(step->removed, 1);
    step->theme = 0;
    menu->show();
    frames(40);
    EXPECT_TRUE(card(0)->isCurrent());
    EXPECT_FALSE(card(3)->isCurrent());
}

TEST_F(ThemeMenu, ArrowsTurnThePagesAndFollowThem)
{
    menu->show();
    frames(40);
    tapNode(arrow(PDEditorSetThemeMenu::kNextArrowTag));
    frames(60);
    EXPECT_EQ(menu->currentPage(), 1);
    EXPECT_EQ(menu->currentPackID(), cardsPerPage());
    EXPECT_FLOAT_EQ(holderX(), -win().width);
    EXPECT_FALSE(arrow(PDEditorSetThemeMenu::kPreviousArrowTag)->isHidden());
    EXPECT_TRUE(arrow(PDEditorSetThemeMenu::kNextArrowTag)->isHidden());
    tapNode(arrow(PDEditorSetThemeMenu::kPreviousArrowTag));
    frames(60);
    EXPECT_EQ(menu->currentPage(), 0);
    EXPECT_FLOAT_EQ(holderX(), 0);
}

TEST_F(ThemeMenu, SwipesTurnPagesAndShortOnesSnapBack)
{
    menu->show();
    frames(40);
    const float threshold = PDEditorSetThemeMenu::kTransitionShare * win().width;
    struct Swipe {
        float dx;
        int page;
    };
    // Finger to the left brings the next page; a short move snaps back.
    for (const Swipe& s : {Swipe{-(threshold + 30), 1}, Swipe{-(threshold + 30), 1}, Swipe{threshold - 30, 1},
                           Swipe{threshold + 30, 0}, Swipe{-(threshold - 30), 0}}) {
        SCOPED_TRACE(s.dx);
        swipe(s.dx, 420);
        frames(60);
        EXPECT_EQ(menu->currentPage(), s.page);
        EXPECT_FLOAT_EQ(holderX(), -win().width * static_cast<float>(s.page));
    }
}

TEST_F(ThemeMenu, ThePagesFollowTheFingerWhileItMoves)
{
    menu->show();
    frames(40);
    touch(engine::TouchPhase::Began, {500, 420});
    frames(1);
    touch(engine::TouchPhase::Moved, {440, 420});
    frames(1);
    EXPECT_FLOAT_EQ(holderX(), -60);
    touch(engine::TouchPhase::Ended, {440, 420});
    frames(60);
    EXPECT_FLOAT_EQ(holderX(), 0);
}

TEST_F(ThemeMenu, ACardReportsItsThemeAndTheCurrentOneDoesNothing)
{
    menu->show();
    frames(40);
    tapNode(card(step->theme)->getIcon());
    frames(5);
    EXPECT_TRUE(step->chosen.empty());
    tapNode(card(1)->getIcon());
    frames(5);
    EXPECT_EQ(step->chosen, std::vector<int>{1});
    // The menu stays open: the step closes it.
    EXPECT_TRUE(menu->isOpen());
}

TEST_F(ThemeMenu, CancelAndDoneBothAskTheStepToClose)
{
    menu->show();
    frames(90);
    ASSERT_GT(menu->getCancelButton()->getContentSize().width, 0);
    tapNode(menu->getCancelButton());
    frames(5);
    EXPECT_EQ(cancels, 1);
    auto done = menu->getDoneButton();
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->isVisible());
    EXPECT_FALSE(done->isBlocked());
    auto at = centreOf(*done);
    EXPECT_NEAR(at.y, 0.05f * win().height, 1.0f) << at.x;
    tapNode(done);
    frames(5);
    EXPECT_EQ(cancels, 2);
}

TEST_F(ThemeMenu, AfterHidingSwipesAreIgnored)
{
    menu->show();
    frames(40);
    menu->hide();
    frames(40);
    EXPECT_FALSE(menu->isOpen());
    swipe(-400, 420);
    frames(60);
    EXPECT_EQ(menu->currentPage(), 0);
}

namespace {

struct Box {
    float x0, y0, x1, y1;
    // Holds `inner` with at least `margin` to spare on every side.
    bool holds(const Box& inner, float margin) const
    {
        return x0 <= inner.x0 - margin && y0 <= inner.y0 - margin && x1 >= inner.x1 + margin &&
               y1 >= inner.y1 + margin;
    }
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box worldBox(const engine::Node& node, engine::Rect r)
{
    const engine::Vec2 a = node.convertToWorldSpace({r.minX(), r.minY()});
    const engine::Vec2 b = node.convertToWorldSpace({r.maxX(), r.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Box lettersOf(const engine::LabelBMFont& label) { return worldBox(label, BitmapLabelHelper::lettersBox(label)); }

Box boxOf(const engine::Node& node)
{
    const engine::Size s = node.getContentSize();
    return worldBox(node, {0, 0, s.width, s.height});
}

float points(const engine::LabelBMFont& label)
{
    return label.font()->configuration().fontSize / label.font()->contentScale() * label.getScale();
}

} // namespace

// The grey title is drawn for paper and the white names for a dark ground:
// each stands on a plate of its own, in every language on every device, the
// title's clear of the cancel button, and the plates come and go with the menu.
TEST_F(ThemeMenu, TheTitleAndEveryThemeNameStandOnTheirOwnPlates)
{
    for (const std::string& profile : platform::DeviceProfile::names())
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            SCOPED_TRACE(profile + " " + language);
            auto editorScene = openEditorOn(profile, language);
            auto m = PDEditorSetThemeMenu::menuTarget({});
            m->setDelegate(step);
            editorScene->addChild(m, 100);
            frames(1);

            auto title = m->getChildByTag<engine::LabelBMFont>(PDEditorSetThemeMenu::kTitleTag);
            auto holder = m->getChildByTag(PDEditorSetThemeMenu::kTitlePlateTag);
            ASSERT_TRUE(title && holder);
            auto plate = holder->getChildByTag(LabelPlate::kTag);
            ASSERT_TRUE(plate);
            const Box letters = lettersOf(*title);
            const float margin = PDEditorSetThemeMenu::kTitlePlateMargin * (letters.y1 - letters.y0) * 0.99f;
            EXPECT_TRUE(boxOf(*plate).holds(letters, margin));
            // Drawn before the item menu (the corner cancel button stays whole
            // over it), the title after it.
            const auto& children = m->getChildren();
            auto at = [&](const engine::NodeRef& n) {
                return std::find(children.begin(), children.end(), n) - children.begin();
            };
            EXPECT_LT(at(holder), at(m->getMenuItems()));
            EXPECT_GT(at(title), at(m->getMenuItems()));

            // A fresh card's name is as large as a pack card's.
            auto fresh = PDEditorThemeThumbnail::levelpackThumbnailWithID(0, std::nullopt);
            const float packScale = fresh->getChildByTag(PDLevelpackThumbnail::kNameLabelTag)->getScale();
            for (auto& c : m->getLevelpackThumbnails()) {
                auto name = c->getChildByTag<engine::LabelBMFont>(PDLevelpackThumbnail::kNameLabelTag);
                ASSERT_TRUE(name);
                SCOPED_TRACE(name->getString());
                auto tag = name->getChildByTag(LabelPlate::kTag);
                ASSERT_TRUE(tag);
                const Box nameLetters = lettersOf(*name);
                const float nameMargin = PDEditorThemeThumbnail::kNamePlateMargin * (nameLetters.y1 - nameLetters.y0) * 0.99f;
                EXPECT_TRUE(boxOf(*tag).holds(nameLetters, nameMargin));
                EXPECT_GE(name->getScale(), packScale - 1e-4f);
                EXPECT_GE(points(*name), platform::ModalLayer::smallestTextPoints() - 0.01f);
                // Grown past a pack card's size only as far as the icon is wide.
                const Box icon = boxOf(*c->getIcon());
                if (name->getScale() > packScale + 1e-4f)
                    EXPECT_LE(nameLetters.x1 - nameLetters.x0, icon.x1 - icon.x0 + 0.5f);
            }

            m->show();
            frames(40);
            EXPECT_TRUE(holder->isVisible());
            EXPECT_EQ(plate->displayedOpacity(), 255);
            // Shown, the corner cancel button covers neither the title nor its plate.
            auto cancel = m->getMenuItems()->getChildByTag(PDEditorSetThemeMenu::kCancelTag);
            ASSERT_TRUE(cancel);
            EXPECT_FALSE(boxOf(*cancel).meets(boxOf(*plate)));
            m->hide();
            frames(40);
            EXPECT_TRUE(!holder->isVisible() || plate->displayedOpacity() == 0);
            for (auto& c : m->getLevelpackThumbnails()) {
                auto name = c->getChildByTag(PDLevelpackThumbnail::kNameLabelTag);
                EXPECT_EQ(name->getChildByTag(LabelPlate::kTag)->displayedOpacity(), 0);
            }
        }
}
