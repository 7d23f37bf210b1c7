// The library's browser as the editor opens it, on every device profile in
// every language: each text in the game's language, readable (never under the
// smallest size), inside its place (button, tile, panel) and clear of the others;
// long file names and folder paths shortened in the middle.
#include "EditorFixture.h"

#include "editor/steps/PDEditorStepImageSelection.h"
#include "editor/steps/PDEditorStepsManager.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/LabelBMFont.h"
#include "platform/host/DeviceProfile.h"
#include "platform/picker/ImagePicker.h"
#include "platform/picker/PickerBrowser.h"
#include "platform/ui/OverlayRoot.h"
#include "../../platform/EnvironmentOverride.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// The smallest readable text, window points.
constexpr float kSmallestPhoneText = 9;
// checkTexts applies this limit from a window width of 600 points upward; anything narrower uses
// the phone limit.
constexpr float kSmallestTabletText = 12;
// Tolerance in points for rounding: a box may stick out of its place by up to 0.5, and two boxes
// must share more than 0.5 on both axes to count as overlapping.
constexpr float kSlack = 0.5f;
// More files than a tablet's page of 12 holds.
constexpr int kFiles = 13;
// The test looks for a shortened form that starts with "a very" and ends with "sea.png", so a
// change to this name must change those literals too.
const std::string kLongName = "a very long name of a holiday photo from the summer by the sea.png";
const std::string kDeepestFolder = "where no pictures are";

// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is never scanned.
bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }
bool endsWith(const std::string& s, const std::string& tail)
{
    // The size check has to come first: with a longer tail the unsigned subtraction would wrap and
    // compare would throw std::out_of_range.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Box {
    float x0, y0, x1, y1;
    bool inside(const Box& o) const
    {
        return x0 >= o.x0 - kSlack && y0 >= o.y0 - kSlack && x1 <= o.x1 + kSlack && y1 <= o.y1 + kSlack;
    }
    bool overlaps(const Box& o) const
    {
        // The shared width is the smaller right edge minus the larger left edge, and is negative
        // when the boxes are apart. Spans 0 to 10 and 9.8 to 20 share 0.2, which the slack
        // ignores.
        return std::min(x1, o.x1) - std::max(x0, o.x0) > kSlack && std::min(y1, o.y1) - std::max(y0, o.y0) > kSlack;
    }
};

// Rectangles in the dumped state are arrays of x, y, width and height; they become corners here,
// so [10, 20, 30, 40] gives 10, 20, 40, 60.
Box boxOf(const nlohmann::json& r)
{
    const float x = r[0], y = r[1], w = r[2], h = r[3];
    return {x, y, x + w, y + h};
}

struct Text {
    std::string text;
    Box box;
    float points;
};

class PickerTexts : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_full = root / "Pictures";
        std::filesystem::create_directories(m_full);
        std::ofstream(m_full / kLongName) << "not a picture";
        // Counting starts at 1 because the long-named file is already there: 1 + 12 makes the 13
        // of kFiles.
        for (int i = 1; i < kFiles; ++i) std::ofstream(m_full / ("photo " + std::to_string(i) + ".jpg")) << "x";
        // A deep folder, as a desktop's can be.
        m_empty = root / "a folder with a long name" / "and another one inside it" / kDeepestFolder;
        std::filesystem::create_directories(m_empty);
        m_env.set("PLANDREL_PICKER_CAMERA_IMAGE", std::nullopt);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body before its own dismiss, so an open browser is
        // closed here as well.
        platform::ImagePicker::shared().dismiss();
        EditorTest::TearDown();
    }

    // Returns the first browser among the overlay's direct children, or nullptr. The pointer does
    // not own it, so it must not be used after the picker is dismissed.
    platform::PickerBrowser* browser()
    {
        for (const auto& child : platform::OverlayRoot::get()->getChildren())
            if (auto b = std::dynamic_pointer_cast<platform::PickerBrowser>(child)) return b.get();
        return nullptr;
    }
    // The editor's library button, as a player presses it.
    platform::PickerBrowser* openLibrary(const std::filesystem::path& folder)
    {
        // Set before the editor opens and the button is tapped, so that the browser comes up on
        // this folder.
        m_env.set("PLANDREL_PICKER_FOLDER", folder.string());
        auto e = open();
        settle();
        auto selection = e->getStepsManager()->getStepWithTag(PDEditorStepsManager::kImageSelection);
        // A missing step or menu ends in nullptr instead of a crash, and the caller's ASSERT then
        // names the profile and language.
        auto menu = selection ? selection->getChildByTag(PDEditorStepImageSelection::kMenuTag) : nullptr;
        if (!menu) return nullptr;
        tapNode(menu->getChildByTag(PDEditorStepImageSelection::kLibraryTag));
        // The picker's pending work has to finish, and one frame has to run, before the overlay is
        // searched for the browser.
        platform::ImagePicker::shared().waitIdle();
        frames(1);
        return browser();
    }
    // Takes copies of what is shown at this moment, so the result has to be gathered again after a
    // page change.
    static std::vector<Text> texts(const platform::PickerBrowser& b)
    {
        std::vector<Text> out;
        for (const auto& child : b.getChildren()) {
            auto l = std::dynamic_pointer_cast<engine::LabelBMFont>(child);
            // find_first_not_of gives npos for an empty string as well as for one made of spaces,
            // so both kinds of blank label are skipped.
            if (!l || !l->isVisible() || l->getString().find_first_not_of(' ') == std::string::npos) continue;
            const engine::Size s = l->getContentSize();
            const engine::Vec2 a = l->convertToWorldSpace({0, 0}), c = l->convertToWorldSpace({s.width, s.height});
            // The line's padding above and below the glyphs is not text.
            const float pad = (c.y - a.y) * 0.2f;
            // The font's size is brought from pixels to points and then multiplied by the label's
            // own scale: size 48 at content scale 2 and label scale 0.5 counts as 12 points.
            const float points = l->font()->configuration().fontSize / l->font()->contentScale() * l->getScale();
            out.push_back({l->getString(), {a.x, a.y + pad, c.x, c.y - pad}, points});
        }
        return out;
    }
    // Every text readable, inside the panel and clear of the others.
    void checkTexts(const platform::PickerBrowser& b, const std::string& where)
    {
        nlohmann::json state;
        b.dumpState(state);
        const Box panel = boxOf(state["panel"]);
        const float smallest = win().width < 600 ? kSmallestPhoneText : kSmallestTabletText;
        const auto all = texts(b);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Text& t = all[i];
            EXPECT_GE(t.points, smallest - 0.01f) << where << " \"" << t.text << "\" is too small";
            EXPECT_TRUE(t.box.inside(panel)) << where << " \"" << t.text << "\" leaves the panel";
            // Starting at i + 1 compares each pair once and never a text with itself.
            for (std::size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(t.box.overlaps(all[j].box)) << where << " \"" << t.text << "\" over \"" << all[j].text << "\"";
        }
    }
    // Matches the whole string, so a shortened text is not found under its full name. The pointer
    // refers into the vector passed in and is valid only while that vector lives unchanged.
    const Text* find(const std::vector<Text>& all, const std::string& text)
    {
        for (const auto& t : all)
            if (t.text == text) return &t;
        return nullptr;
    }

    EnvironmentOverride m_env;
    std::filesystem::path m_full, m_empty;
};

} // namespace

TEST_F(PickerTexts, EveryTextOfTheLibraryIsLocalisedReadableAndInItsPlaceOnEveryProfile)
{
    for (const std::string& profile : platform::DeviceProfile::names())
        for (const char* language : LocalizationHelper::kShippedLanguages) {
            const std::string where = profile + " " + language;
            useProfile(profile);
            LocalizationHelper::changeLanguageTo(language, false);
            auto* b = openLibrary(m_full);
            // ASSERT ends the whole test, including the remaining profiles and languages, while
            // the EXPECT checks let the loop go on.
            ASSERT_TRUE(b) << where;
            checkTexts(*b, where);
            nlohmann::json state;
            // Dumped once, on the first page; the check of the back button on page two still reads
            // its "previous" rectangle from here.
            b->dumpState(state);
            const auto all = texts(*b);
            const auto loc = [](const char* key) { return LocalizationHelper::localizeString(key); };

            // The bar: cancel, the page line and the next button in their places.
            const Text* cancel = find(all, loc("iap_button_cancel"));
            ASSERT_TRUE(cancel) << where;
            EXPECT_TRUE(cancel->box.inside(boxOf(state["cancel"]))) << where;
            const Text* next = find(all, loc("editor_navigation_button_next"));
            ASSERT_TRUE(next) << where << ": a second page to go to";
            EXPECT_TRUE(next->box.inside(boxOf(state["next"]))) << where;
            // Two pages are expected on every profile, which for 13 files means a page must hold
            // between 7 and 12 tiles.
            const std::string pageLine = LocalizationHelper::localizeFormat("editor_picker_page", {1LL, 2LL});
            EXPECT_TRUE(find(all, pageLine)) << where << ": \"" << pageLine << "\" whole";

            // Each tile's name inside its tile; the long one cut in its middle.
            int names = 0;
            // A name that sticks out of its tile by more than the slack is not counted, so the sum
            // then falls short of the number of tiles.
            for (std::size_t slot = 0; slot < state["tiles"].size(); ++slot) {
                const Box tile = boxOf(state["tiles"][slot]["rect"]);
                for (const auto& t : all)
                    if (t.box.inside(tile)) ++names;
            }
            EXPECT_EQ(names, static_cast<int>(state["tiles"].size())) << where << ": one name in every tile";
            EXPECT_FALSE(find(all, kLongName)) << where << ": the long name does not fit whole";
            bool shortened = false;
            for (const auto& t : all)
                shortened |= startsWith(t.text, "a very") && endsWith(t.text, "sea.png") &&
                             t.text.find("...") != std::string::npos;
            EXPECT_TRUE(shortened) << where << ": both ends of the long name kept";

            // The second page: back, no next.
            b->showPage(1);
            const auto second = texts(*b);
            checkTexts(*b, where + " page 2");
            const Text* back = find(second, loc("editor_navigation_button_back"));
            ASSERT_TRUE(back) << where;
            EXPECT_TRUE(back->box.inside(boxOf(state["previous"]))) << where;
            EXPECT_FALSE(find(second, loc("editor_navigation_button_next"))) << where << ": no third page";
            platform::ImagePicker::shared().dismiss();

            // An empty folder says so, and where it is.
            b = openLibrary(m_empty);
            ASSERT_TRUE(b) << where;
            checkTexts(*b, where + " empty");
            const auto empty = texts(*b);
            EXPECT_TRUE(find(empty, loc("editor_picker_empty"))) << where;
            bool folder = false;
            // Only the first four characters of the path are compared, as the root differs between
            // machines. Dots are not required, so a path that fits whole passes too.
            for (const auto& t : empty)
                folder |= startsWith(t.text, m_empty.string().substr(0, 4)) && endsWith(t.text, kDeepestFolder);
            EXPECT_TRUE(folder) << where << ": the folder's both ends";
            // Closed before the next round, since browser() returns the first one it meets and
            // could otherwise pick this old one.
            platform::ImagePicker::shared().dismiss();
        }
}
