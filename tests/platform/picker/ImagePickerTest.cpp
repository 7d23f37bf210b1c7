// The picker over a folder of pictures, driven by touches on its drawn
// browser: a picture, something that is not one, cancel, a touch outside,
// the camera stand-in, and files dropped on the window.
#include "../EnvironmentOverride.h"
#include "../TempFolder.h"
#include "engine/EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SceneDump.h"
#include "platform/host/MainQueue.h"
#include "platform/picker/ImagePicker.h"
#include "platform/picker/PickerBrowser.h"
#include "platform/ui/OverlayRoot.h"

#include <nlohmann/json.hpp>

#include <fstream>

using platform::ImagePicker;
using platform::PickResult;
using platform::PickSource;

namespace {

// Drives the picker end to end through the real touch dispatcher and checks which answer, if any,
// reaches the caller. The fixture fills a temporary folder, names it in the environment and
// collects answers in one list. A touch on a tile starts a read on a worker, and its result
// arrives only when the shared main queue is drained, so tests call settle() before looking at a
// picked file. Cancelling or touching outside involves no read and answers at once.
const std::filesystem::path kData = PICKER_TEST_DATA;

class ImagePickerTest : public EngineTest {
protected:
    // The a_, b_, c_ prefixes fix the tile order the tests rely on: slot 0 is the upright picture,
    // slot 1 the turned one, slot 2 the text file.
    void SetUp() override
    {
        EngineTest::SetUp();
        director().runWithScene(engine::Scene::create());
        frames(1);
        std::filesystem::copy_file(kData / "upright.png", m_folder / "a_upright.png");
        std::filesystem::copy_file(kData / "turned6.jpg", m_folder / "b_turned.jpg");
        std::ofstream(m_folder / "c_notes.txt") << "not a picture\n";
        std::ofstream(m_folder / ".hidden.png") << "hidden";
        std::filesystem::create_directory(m_folder / "d_folder");
        // The picker member already exists when these variables are set, so the tests depend on it
        // reading them later, when it is used.
        m_env.set("PLANDREL_PICKER_FOLDER", m_folder.path().string());
        m_env.set("PLANDREL_PICKER_CAMERA_IMAGE", std::nullopt);
    }
    void TearDown() override
    {
        // The picker goes first, then the shared queue is emptied while the fixture and engine
        // still exist. A task left behind would otherwise run in a later test, and the answer
        // callback writes to m_results, which is destroyed before m_picker.
        m_picker.reset();
        platform::MainQueue::shared().drain();
        EngineTest::TearDown();
    }

    // Reads finish on workers; their answers run when the main queue drains.
    void settle()
    {
        // The wait must come before the drain: a worker finishing after the drain would leave its
        // answer in the queue.
        m_picker->waitIdle();
        platform::MainQueue::shared().drain();
    }
    // Null means no browser is open, which the tests use as their check for closing. The raw
    // pointer is good only while the overlay holds the node, so fetch it again after anything that
    // may close the browser.
    platform::PickerBrowser* browser()
    {
        for (const auto& child : platform::OverlayRoot::get()->getChildren())
            if (auto b = std::dynamic_pointer_cast<platform::PickerBrowser>(child)) return b.get();
        return nullptr;
    }
    // Window points with the origin bottom-left, as the browser reports its tiles.
    void tap(engine::Vec2 p)
    {
        // The dispatcher takes y from the top, hence the flip: a tap at y = 3 is sent as 765 on
        // the 768-point-high stage.
        auto& t = director().getTouchDispatcher();
        t.touchesBegan({{3, {p.x, 768 - p.y}}});
        t.touchesEnded({{3, {p.x, 768 - p.y}}});
    }
    // Needs an open browser; the pointer is not checked.
    void tapTile(int slot)
    {
        auto r = browser()->tileRect(slot);
        tap({r.midX(), r.midY()});
    }
    bool present(PickSource source, ImagePicker::Presentation presentation = ImagePicker::Presentation::Modal)
    {
        // Answers from every presentation in a test are appended to the same list, so the indexes
        // count on across them.
        return m_picker->present({source, presentation, {"Library", "Cancel", "No pictures"},
                                  [this](PickResult r) { m_results.push_back(std::move(r)); }});
    }

    TempFolder m_folder;
    EnvironmentOverride m_env;
    std::unique_ptr<ImagePicker> m_picker = std::make_unique<ImagePicker>();
    std::vector<PickResult> m_results;
};

} // namespace

TEST_F(ImagePickerTest, TheLibraryListsTheFolderWithThumbnailsAndAPickedPhotoComesUpright)
{
    // The three are both pictures and the text file: listing does not filter by content, which is
    // only found out on reading.
    EXPECT_EQ(ImagePicker::libraryFiles(m_folder.path()).size(), 3u) << "hidden files and folders are left out";
    ASSERT_TRUE(present(PickSource::Library));
    ASSERT_TRUE(browser());
    EXPECT_TRUE(m_picker->isPresented());
    settle();
    EXPECT_EQ(browser()->thumbnailsShown(), 2) << "the two pictures, not the text";

    tapTile(1);
    EXPECT_TRUE(m_results.empty()) << "the answer waits for the picture to be read";
    settle();
    ASSERT_EQ(m_results.size(), 1u);
    EXPECT_EQ(m_results[0].kind, PickResult::Kind::Image);
    EXPECT_EQ(m_results[0].source, PickSource::Library);
    EXPECT_EQ(m_results[0].path.filename(), "b_turned.jpg");
    ASSERT_TRUE(m_results[0].image);
    EXPECT_EQ(m_results[0].image->width(), 32) << "the EXIF turn applied";
    EXPECT_EQ(m_results[0].image->height(), 16);
    EXPECT_FALSE(browser()) << "the browser closes with its answer";
    EXPECT_FALSE(m_picker->isPresented());
}

TEST_F(ImagePickerTest, EachWayOutGivesItsOwnAnswer)
{
    // A file that is not a picture.
    ASSERT_TRUE(present(PickSource::Library));
    // Tapped without settling first: a tile can be chosen before the thumbnails are in.
    tapTile(2);
    settle();
    ASSERT_EQ(m_results.size(), 1u);
    EXPECT_EQ(m_results[0].kind, PickResult::Kind::NotImage);
    EXPECT_FALSE(m_results[0].image);

    // The cancel button.
    ASSERT_TRUE(present(PickSource::Library));
    nlohmann::json state;
    browser()->dumpState(state);
    auto cancel = state["cancel"];
    // The first two numbers of the dumped entry are the button's corner; 5 points further lands
    // inside it.
    tap({cancel[0].get<float>() + 5, cancel[1].get<float>() + 5});
    ASSERT_EQ(m_results.size(), 2u);
    EXPECT_EQ(m_results[1].kind, PickResult::Kind::Cancelled);

    // A touch outside the popover's panel.
    ASSERT_TRUE(present(PickSource::Library, ImagePicker::Presentation::Popover));
    tap({3, 3});
    ASSERT_EQ(m_results.size(), 3u);
    EXPECT_EQ(m_results[2].kind, PickResult::Kind::Dismissed);

    // Full screen, the same corner is part of the picker: no answer.
    ASSERT_TRUE(present(PickSource::Library));
    tap({3, 700});
    EXPECT_EQ(m_results.size(), 3u);
    EXPECT_TRUE(m_picker->isPresented());
}

TEST_F(ImagePickerTest, ADismissedPickerNeverAnswers)
{
    ASSERT_TRUE(present(PickSource::Library));
    tapTile(0);
    // Dismissed while the read of the tapped file is still undelivered; settling then gives the
    // late answer its chance to arrive, and it must not.
    m_picker->dismiss();
    settle();
    EXPECT_TRUE(m_results.empty());
    EXPECT_FALSE(browser());
}

TEST_F(ImagePickerTest, PagesHoldTwelveOnATablet)
{
    for (int i = 0; i < 14; ++i) std::filesystem::copy_file(kData / "upright.png", m_folder / ("p" + std::to_string(10 + i) + ".png"));
    ASSERT_TRUE(present(PickSource::Library));
    auto* b = browser();
    EXPECT_EQ(b->tilesPerPage(), platform::PickerBrowser::kTabletColumns * platform::PickerBrowser::kTabletRows);
    // 14 copies plus the fixture's 3 listed files; at 12 a page, 17 files need 2 pages.
    EXPECT_EQ(b->pageCount(), 2);  // 17 files
    // Its dim marks the scene under it inactive in the dump, and only the dim does.
    int marked = 0;
    // A child without a state or a modal entry counts as false, so the sum is the number of
    // children marked modal.
    for (const auto& child : b->getChildren())
        marked += engine::SceneDump::node(*child).value("state", nlohmann::json::object()).value("modal", false);
    EXPECT_EQ(marked, 1);
    b->showPage(1);
    settle();
    nlohmann::json state;
    b->dumpState(state);
    EXPECT_EQ(state["tiles"].size(), 17u - 12u);
    // Page 0 holds the a_, b_ and c_ files and then p10 to p18, which makes 12, so p19 opens page
    // 1.
    EXPECT_EQ(state["tiles"][0]["file"], "p19.png");
    b->showPage(5);
    EXPECT_EQ(b->page(), 1) << "clamped to the last page";
}

TEST_F(ImagePickerTest, TheCameraExistsOnlyWhenASettingNamesAPicture)
{
    EXPECT_TRUE(m_picker->isSourceAvailable(PickSource::Library));
    EXPECT_FALSE(m_picker->isSourceAvailable(PickSource::Camera));
    EXPECT_FALSE(present(PickSource::Camera));
    // The same picker changes its answer as the variable changes, so availability must not be
    // remembered from an earlier call.
    m_env.set("PLANDREL_PICKER_CAMERA_IMAGE", (m_folder / "c_notes.txt").string());
    EXPECT_FALSE(m_picker->isSourceAvailable(PickSource::Camera)) << "a text is no shot";
    m_env.set("PLANDREL_PICKER_CAMERA_IMAGE", (kData / "turned6.jpg").string());
    EXPECT_TRUE(m_picker->isSourceAvailable(PickSource::Camera));

    ASSERT_TRUE(present(PickSource::Camera));
    EXPECT_EQ(browser()->tilesPerPage(), 1);
    tapTile(0);  // the shutter
    settle();
    ASSERT_EQ(m_results.size(), 1u);
    EXPECT_EQ(m_results[0].kind, PickResult::Kind::Image);
    EXPECT_EQ(m_results[0].source, PickSource::Camera);
    EXPECT_EQ(m_results[0].image->width(), 32);
}

TEST_F(ImagePickerTest, ADroppedFileIsALibraryPickWhileSomethingTakesDrops)
{
    m_picker->fileDropped(kData / "upright.png");
    settle();
    EXPECT_TRUE(m_results.empty()) << "nobody takes drops yet";

    std::vector<PickResult> dropped;
    m_picker->setDropHandler([&](PickResult r) { dropped.push_back(std::move(r)); });
    EXPECT_TRUE(m_picker->acceptsDrops());
    ASSERT_TRUE(present(PickSource::Library));
    m_picker->fileDropped(kData / "turned8.png");
    // Checked before settling: the browser closes on the drop itself, not when the file has been
    // read.
    EXPECT_FALSE(browser()) << "the drop is the choice: the browser goes";
    m_picker->fileDropped(m_folder / "c_notes.txt");
    settle();
    // Both drops reach the handler, in the order they were made, though the browser was already
    // gone for the second.
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].kind, PickResult::Kind::Image);
    EXPECT_EQ(dropped[0].source, PickSource::Library);
    EXPECT_EQ(dropped[0].image->width(), 32);
    EXPECT_EQ(dropped[1].kind, PickResult::Kind::NotImage);
    EXPECT_TRUE(m_results.empty()) << "the browser's own request went without an answer";

    // A drop whose handler went before the file was read is dropped too.
    m_picker->fileDropped(kData / "upright.png");
    // Answers are delivered only by the drain in settle(), so the handler is certain to be gone
    // before this one is due.
    m_picker->setDropHandler(nullptr);
    settle();
    EXPECT_EQ(dropped.size(), 2u);
    EXPECT_FALSE(m_picker->acceptsDrops());
}
