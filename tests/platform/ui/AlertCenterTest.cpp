// Alerts and forms as the game and its scripts use them: queued one at a
// time over the scene, answered by index, drawn modal.
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SceneDump.h"
#include "engine/input/TouchDispatcher.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertOverlay.h"
#include "platform/ui/OverlayRoot.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace platform;

namespace {

// Exercises the shared alert centre with its two kinds of panel, button alerts and text forms, by
// pressing buttons, typing keys and touching the drawn overlay. LoggingDelegate writes down its
// calls in order and can run onClick from inside a click, so a test can show an alert while
// another is being answered. The fixture starts each test with a fresh director and a scene
// holding one greedy touch layer, which counts the touches that get past an alert. The centre and
// the director are shared statics, so TearDown resets both, the centre first.
class LoggingDelegate final : public AlertViewDelegate {
public:
    void willPresentAlertView(AlertView& a, AlertPresentation& p) override
    {
        log.push_back("present " + a.title());
        p.fontScale = 0.8f;
    }
    void clickedButtonAtIndex(AlertView& a, int i) override
    {
        log.push_back("clicked " + a.title() + " " + std::to_string(i));
        // Runs after the click is logged, so whatever it sets off comes later in the log.
        if (onClick) onClick();
    }
    void didDismissWithButtonIndex(AlertView& a, int i) override
    {
        log.push_back("dismissed " + a.title() + " " + std::to_string(i));
    }
    std::vector<std::string> log;
    std::function<void()> onClick;
};

// Something under the alert that would like the touches.
class Greedy final : public engine::Layer {
public:
    bool ccTouchBegan(engine::Touch&, const engine::TouchEvent&) override
    {
        ++touches;
        return true;
    }
    int touches = 0;
};

class AlertCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::resetShared();
        auto& d = engine::Director::shared();
        d.setWinSize({1024, 768});
        auto scene = engine::Scene::create();
        greedy = std::make_shared<Greedy>();
        greedy->setTouchEnabled(true);
        greedy->setTouchMode(engine::TouchMode::OneByOne);
        // The alert has to take touches ahead of a one-by-one listener with this priority, not
        // just ahead of a passive scene.
        greedy->setTouchPriority(-128);
        scene->addChild(greedy);
        d.runWithScene(scene);
        d.step(1 / 60.0f);
    }
    void TearDown() override
    {
        AlertCenter::shared().reset();
        engine::Director::resetShared();
    }
    // x and y count from the top-left of the window, while button rectangles count from the
    // bottom, so callers pass 768 - y for a point taken from a rectangle.
    void tap(float x, float y)
    {
        auto& t = engine::Director::shared().getTouchDispatcher();
        t.touchesBegan({{7, {x, y}}});
        t.touchesEnded({{7, {x, y}}});
    }
    std::shared_ptr<Greedy> greedy;
};

} // namespace

TEST_F(AlertCenterTest, ButtonsAreIndexedCancelFirstAndTheDelegateHearsInOrder)
{
    auto delegate = std::make_shared<LoggingDelegate>();
    // The cancel title takes index 0 and the others follow it: No 0, Yes 1, Buy 2.
    auto a = AlertView::create("Hints", "Use one?", "No", {"Yes", "Buy"}, delegate, 42);
    a->show();
    EXPECT_EQ(a->buttonTitles(), (std::vector<std::string>{"No", "Yes", "Buy"}));
    EXPECT_EQ(a->cancelButtonIndex(), 0);
    auto dump = AlertCenter::shared().alertsDump();
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0]["title"], "Hints");
    EXPECT_EQ(dump[0]["tag"], 42);

    // Index 3 is one past the last button. The press is refused, the alert stays up, and the log
    // compared below holds no trace of it.
    EXPECT_FALSE(AlertCenter::shared().pressAlertButton(3));
    EXPECT_TRUE(AlertCenter::shared().pressAlertButton(2));
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"present Hints", "clicked Hints 2", "dismissed Hints 2"}));
    EXPECT_FALSE(AlertCenter::shared().isShowing());

    // An empty cancel title means no cancel button: its index is -1 and the other buttons start at
    // 0.
    auto noCancel = AlertView::create("Done", "", "", {"OK"});
    EXPECT_EQ(noCancel->cancelButtonIndex(), -1);
    EXPECT_EQ(noCancel->buttonTitles(), std::vector<std::string>{"OK"});
}

TEST_F(AlertCenterTest, AlertsQueueAndAnAlertShownFromADelegateWaitsItsTurn)
{
    auto delegate = std::make_shared<LoggingDelegate>();
    AlertView::create("First", "", "OK", {}, delegate)->show();
    AlertView::create("Second", "", "OK", {}, delegate)->show();
    delegate->onClick = [&] {
        delegate->onClick = nullptr;
        AlertView::create("Third", "", "OK", {}, delegate)->show();
    };
    // The count includes the alert in front, not only those behind it.
    EXPECT_EQ(AlertCenter::shared().count(), 2u);
    EXPECT_EQ(AlertCenter::shared().frontAlert()->title(), "First");
    AlertCenter::shared().pressAlertButton(0);
    EXPECT_EQ(AlertCenter::shared().frontAlert()->title(), "Second");
    AlertCenter::shared().pressAlertButton(0);
    EXPECT_EQ(AlertCenter::shared().frontAlert()->title(), "Third");
    AlertCenter::shared().pressAlertButton(0);
    // The next alert is presented between the click and the dismissal of the one before, so
    // "present Second" precedes "dismissed First 0". Third, asked for during First's click, joins
    // behind Second and is not presented until Second has been clicked.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"present First", "clicked First 0", "present Second",
                                                       "dismissed First 0", "clicked Second 0", "present Third",
                                                       "dismissed Second 0", "clicked Third 0", "dismissed Third 0"}));
}

TEST_F(AlertCenterTest, TheDrawnAlertIsModalAndItsButtonsWorkByTouch)
{
    auto delegate = std::make_shared<LoggingDelegate>();
    AlertView::create("Quit?", "Progress is saved.", "No", {"Yes"}, delegate)->show();
    engine::Director::shared().step(1 / 60.0f);
    ASSERT_EQ(OverlayRoot::get()->getChildrenCount(), 1u);

    tap(5, 5);  // the dimmed scene, outside the panel
    EXPECT_EQ(greedy->touches, 0) << "nothing under an alert gets a touch";
    EXPECT_TRUE(AlertCenter::shared().isShowing());

    auto overlay = std::dynamic_pointer_cast<AlertOverlay>(OverlayRoot::get()->getChildren().front());
    ASSERT_TRUE(overlay);
    // The dim says in the dump that the scene under it is inactive; the panel and its boxes do not.
    std::vector<engine::Size> marked;
    // A child whose dump has no state gets an empty object and then false, so it counts as not
    // modal instead of raising an error.
    for (const auto& child : overlay->getChildren())
        if (engine::SceneDump::node(*child).value("state", nlohmann::json::object()).value("modal", false))
            marked.push_back(child->getContentSize());
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].width, 1024);
    EXPECT_EQ(marked[0].height, 768);
    engine::Rect no = overlay->buttonRect(0), yes = overlay->buttonRect(1);
    EXPECT_FLOAT_EQ(no.minY(), yes.minY()) << "two buttons share a row";
    EXPECT_LT(no.maxX(), yes.minX()) << "cancel on the left";
    // Touches come in window points with the origin at the top-left.
    auto& t = engine::Director::shared().getTouchDispatcher();
    // Turns the rectangle's y over for the touch: a button whose middle is at 300 from the bottom
    // is touched at 768 - 300 = 468.
    t.touchesBegan({{7, {yes.midX(), 768 - yes.midY()}}});
    t.touchesMoved({{7, {5, 5}}});
    t.touchesEnded({{7, {5, 5}}});
    EXPECT_TRUE(AlertCenter::shared().isShowing()) << "a press dragged off its button does nothing";
    tap(yes.midX(), 768 - yes.midY());
    EXPECT_FALSE(AlertCenter::shared().isShowing());
    EXPECT_EQ(delegate->log.back(), "dismissed Quit? 1");
    // The overlay leaves with the answer itself; no frame is stepped in between.
    EXPECT_EQ(OverlayRoot::get()->getChildrenCount(), 0u);
    tap(5, 5);
    EXPECT_EQ(greedy->touches, 1) << "once it has gone, touches reach the scene again";
}

TEST_F(AlertCenterTest, AFormRetitledWhileShownIsDrawnWithItsNewTitleAndButtons)
{
    auto form = TextEntryForm::create("Save level", {{"Name", "", 20}}, "Save", "Cancel");
    form->show();
    engine::Director::shared().step(1 / 60.0f);
    // Looks the overlay up afresh at each call, because a redraw may put a new one in its place.
    auto overlay = [] { return std::dynamic_pointer_cast<AlertOverlay>(OverlayRoot::get()->getChildren().front()); };
    auto first = overlay();
    ASSERT_TRUE(first && first->drawnFor(*form));
    AlertCenter::shared().typeText("La");
    EXPECT_EQ(overlay(), first) << "typing only redraws the fields";
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two would have different types and the braced list could not be deduced.
    for (auto retitle : {+[](TextEntryForm& f) { f.setTitle("Share level"); },
                         +[](TextEntryForm& f) { f.setConfirmTitle("Share"); }}) {
        // Holding the old overlay keeps its memory in use, so a new one cannot have the same
        // address and slip past the comparison below.
        const auto before = overlay();
        retitle(*form);
        EXPECT_FALSE(before->drawnFor(*form));
        AlertCenter::shared().typeText("k");
        ASSERT_EQ(OverlayRoot::get()->getChildrenCount(), 1u) << "drawn anew, not twice";
        EXPECT_NE(overlay(), before);
        EXPECT_TRUE(overlay()->drawnFor(*form)) << "what the player reads is what the form says";
    }
    // "La" from the start and one "k" from each of the two passes.
    EXPECT_EQ(form->fields()[0].text, "Lakk") << "the typing survives the redraws";
}

TEST_F(AlertCenterTest, FormsLimitLengthGateConfirmAndAnswerKeys)
{
    std::vector<std::string> confirmed;
    bool cancelled = false;
    auto form = TextEntryForm::create("Save level", {{"Name", "", 5}, {"Author", "", 10}}, "Save", "Cancel");
    // The values come in field order, so v[0] is the name. An empty author does not hold the
    // confirm back.
    form->setConfirmEnabledRule([](const TextEntryForm::Values& v) { return !v[0].empty(); });
    form->setOnConfirm([&](const TextEntryForm::Values& v) { confirmed = v; });
    form->setOnCancel([&] { cancelled = true; });
    form->show();

    auto& center = AlertCenter::shared();
    EXPECT_FALSE(center.pressKey("Return")) << "confirm is off while the name is empty";
    // Button 1 is the confirm, after the cancel at 0. The rule blocks the button as well as the
    // Return key.
    EXPECT_FALSE(center.pressAlertButton(1));
    center.typeText("Brücke über");  // 11 characters, 5 fit
    // The limit counts characters, not bytes: these 5 take 6 bytes, as the ü has two. Without
    // refuseOverflow, text that is too long is cut to what fits.
    EXPECT_EQ(form->fields()[0].text, "Brück");
    center.pressKey("Backspace");
    EXPECT_EQ(form->fields()[0].text, "Brüc");
    // Moves the typing on to the second field, which focusedField confirms below.
    center.pressKey("Tab");
    center.typeText("Ann\x01\xff");  // a control byte and a stray byte are dropped
    EXPECT_EQ(form->fields()[1].text, "Ann");
    auto dump = center.alertsDump();
    EXPECT_EQ(dump[0]["fields"][1]["text"], "Ann");
    EXPECT_EQ(dump[0]["focusedField"], 1);
    EXPECT_EQ(dump[0]["confirmEnabled"], true);

    EXPECT_TRUE(center.pressKey("Return"));
    EXPECT_EQ(confirmed, (std::vector<std::string>{"Brüc", "Ann"}));
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(center.isShowing());

    auto other = TextEntryForm::create("Again", {{"Name", "x", 5}}, "Save", "Cancel");
    // The same flag as for the first form, where it was seen to stay false, so a true now can only
    // come from this Escape.
    other->setOnCancel([&] { cancelled = true; });
    other->show();
    EXPECT_TRUE(center.pressKey("Escape"));
    EXPECT_TRUE(cancelled);
}

TEST_F(AlertCenterTest, FieldsThatRefuseOverflowTakeAWholePasteOrNothingAndReportChanges)
{
    TextEntryForm::Field name{"Name", "", 4};
    name.refuseOverflow = true;
    auto form = TextEntryForm::create("Save level", {name}, "Save", "Cancel");
    std::vector<std::string> asked;
    int changes = 0;
    // Asked with the text of a change before it is made; returning false leaves the field as it
    // was.
    form->setShouldChange([&](std::size_t, const std::string& text) {
        asked.push_back(text);
        return text != "nope";
    });
    form->setOnChange([&](std::size_t field) {
        EXPECT_EQ(field, 0u);
        ++changes;
    });
    form->show();
    auto& center = AlertCenter::shared();
    center.typeText("\xc3\xa9t\xc3\xa9");  // 3 characters, 5 bytes
    EXPECT_EQ(form->fields()[0].text, "\xc3\xa9t\xc3\xa9");
    // 3 characters and 2 more are over the limit of 4. A field that cuts would have taken the "a".
    center.typeText("ab");  // would make 5: refused whole
    EXPECT_EQ(form->fields()[0].text, "\xc3\xa9t\xc3\xa9");
    center.typeText("\xe2\x9c\x93");  // the 4th character fits
    EXPECT_EQ(TextEntryForm::characterCount(form->fields()[0].text), 4u);
    center.pressKey("Backspace");
    EXPECT_EQ(form->fields()[0].text, "\xc3\xa9t\xc3\xa9");
    // The three are the first word, the tick and the backspace, each a single change however many
    // characters it holds. The refused "ab" adds to neither count.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(asked.size(), 3u) << "a refused overflow never reaches the rule";

    // Emptied so that the 4 letters of "nope" fit the limit and only the rule can turn them down.
    form->setFieldText(0, "");
    center.typeText("nope");
    EXPECT_EQ(form->fields()[0].text, "") << "the rule refuses";
    // Five characters in 10 bytes become four in 8. Text set by code is cut even though the field
    // refuses an overflow from typing.
    form->setFieldText(0, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    EXPECT_EQ(form->fields()[0].text, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9") << "cut at a character boundary";
    // The form is still up and its callbacks refer to locals of this test, so it is closed before
    // they go out of scope.
    center.reset();
}
