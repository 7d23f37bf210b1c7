// The alert seam over the engine-drawn alert centre: answers come from the
// pressed button; a waiting popup goes away without one.
#include "engine/EngineFixture.h"
#include "platform/ui/AlertCenterPresenter.h"

using platform::AlertCenter;
using platform::AlertCenterPresenter;

namespace {

// Shows alerts through the presenter over an alert centre of the fixture's own, presses their
// buttons there and checks which callbacks ran. The presenter refers to m_center and is a local of
// each test, so it is gone before TearDown resets the centre.
class AlertSeam : public EngineTest {
protected:
    void TearDown() override
    {
        m_center.reset();
        EngineTest::TearDown();
    }
    AlertCenter m_center;
};

} // namespace

TEST_F(AlertSeam, PressedButtonsAnswerInTurnAndAWaitingPopupLeavesSilently)
{
    AlertCenterPresenter presenter(m_center);
    std::vector<int> answers;
    // An answer from the waiting popup would be recorded with 100 added, so it could not pass for
    // the second alert's 1.
    auto waiting = presenter.show({"", "iap_retrieving_data", "", {}, 0, true}, [&](int b) { answers.push_back(100 + b); });
    presenter.show({"icloud_settings_title", "icloud_sync_alert", "iap_confirm_no", {"iap_confirm_yes"}, 1}, [&](int b) { answers.push_back(b); });
    ASSERT_EQ(m_center.count(), 2u);
    EXPECT_EQ(m_center.alertsDump()[0]["message"], "iap_retrieving_data");
    EXPECT_FALSE(m_center.pressAlertButton(0)) << "the waiting popup has no button";

    presenter.dismiss(waiting);
    ASSERT_EQ(m_center.count(), 1u);
    EXPECT_EQ(m_center.frontAlert()->tag(), 1);
    EXPECT_EQ(m_center.frontAlert()->buttonTitles(), (std::vector<std::string>{"iap_confirm_no", "iap_confirm_yes"}));
    EXPECT_TRUE(m_center.pressAlertButton(1));
    EXPECT_EQ(answers, std::vector<int>{1});
    // Neither the dismissed popup nor the answered alert is left behind in the presenter.
    EXPECT_EQ(presenter.pending(), 0u);
    EXPECT_FALSE(m_center.isShowing());
}

TEST_F(AlertSeam, AnAnswerMayShowTheNextAlert)
{
    AlertCenterPresenter presenter(m_center);
    int second = -1;
    // The second alert is shown from inside the first one's answer, while pressAlertButton is
    // still running. second starts at -1, so 0 proves that the inner callback ran.
    presenter.show({"first", "", "OK", {}}, [&](int) { presenter.show({"second", "", "OK", {}}, [&](int b) { second = b; }); });
    EXPECT_TRUE(m_center.pressAlertButton(0));
    ASSERT_EQ(m_center.count(), 1u);
    EXPECT_EQ(m_center.frontAlert()->title(), "second");
    EXPECT_TRUE(m_center.pressAlertButton(0));
    EXPECT_EQ(second, 0);
}
