/*
 * Shows queued achievement banners one after another on the director's notification node. notify
 * queues an entry and showNext moves it into m_showing, builds a panel and runs its slide; the end
 * of that action calls finished, which clears both and starts the next. Holds are counted, and
 * while the count is above zero showNext does nothing. The node is referenced weakly because the
 * notification node owns it.
 */
#include "platform/ui/AchievementBanner.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "platform/host/DeviceProfile.h"
#include "platform/data/Files.h"
#include "platform/ui/ModalLayer.h"

#include <algorithm>

namespace platform {

namespace {
constexpr engine::Color4B kPanelColor{40, 40, 40, 220};
constexpr float kTitleBaseline = 0.68f;   // of the banner's height
constexpr float kMessageBaseline = 0.3f;

// The points of a label's font at scale 1.
float fontPoints(const engine::LabelBMFont& label)
{
    // A font of size 24 with content scale 2 measures 12 points. The answer 0 means there is no
    // usable font, and the line is then left out.
    const auto& font = label.font();
    return font && font->contentScale() > 0 ? font->configuration().fontSize / font->contentScale() : 0;
}

} // namespace

float AchievementBanner::widthFor(float screenWidth, bool tablet)
{
    if (tablet) return screenWidth * kTabletWidthFactor;
    // A phone screen 480 wide gives min(422.4, 480 - 200) = 280: the corners decide on any screen
    // narrower than about 1,666.
    return std::min(screenWidth * kPhoneWidthFactor, screenWidth - 2 * kPhoneCornerWidth);
}

AchievementBanner& AchievementBanner::shared()
{
    static AchievementBanner banner;
    return banner;
}

void AchievementBanner::notify(std::string title, std::string message, std::string image)
{
    m_queue.push_back({title.empty() ? std::string(kDefaultTitle) : std::move(title), std::move(message), std::move(image)});
    if (!m_showing) showNext();
}

std::unique_ptr<AchievementBanner::Hold> AchievementBanner::hold()
{
    // Only the first hold takes the banner down; nested ones just raise the count. The entry goes
    // back to the front so that it keeps its turn.
    if (m_holds++ == 0 && m_showing) {
        if (auto node = m_node.lock()) node->removeFromParent();
        m_node.reset();
        m_queue.push_front(std::move(*m_showing));
        m_showing.reset();
    }
    return std::unique_ptr<Hold>(new Hold(*this));
}

AchievementBanner::Hold::~Hold() { m_banner.release(); }

void AchievementBanner::release()
{
    // reset sets the count to zero while Hold objects may still exist, so the count is tested
    // first and cannot turn negative when they are destroyed.
    if (m_holds > 0 && --m_holds == 0 && !m_showing) showNext();
}

void AchievementBanner::reset()
{
    m_holds = 0;
    m_queue.clear();
    m_showing.reset();
    if (auto node = m_node.lock()) node->removeFromParent();
    m_node.reset();
}

void AchievementBanner::showNext()
{
    if (m_queue.empty() || m_holds > 0) return;
    m_showing = std::move(m_queue.front());
    m_queue.pop_front();

    auto& director = engine::Director::shared();
    auto holder = director.getNotificationNode();
    // The node is created once and then reused by later banners.
    if (!holder) {
        holder = std::make_shared<engine::Node>();
        director.setNotificationNode(holder);
    }
    const engine::Size screen = director.getWinSize();
    const float width = widthFor(screen.width, DeviceProfile::current().isTablet());

    auto panel = engine::LayerColor::create(kPanelColor, width, kHeight);
    panel->setTag(kBannerTag);
    if (Files::resolveBundlePath(kBackgroundImage)) {
        if (auto background = engine::Sprite::create(kBackgroundImage)) {
            background->setAnchorPoint({0, 0});
            auto size = background->getContentSize();
            // Stretches the image to the panel on each axis separately; the size test avoids
            // dividing by zero.
            if (size.width > 0 && size.height > 0) { background->setScaleX(width / size.width); background->setScaleY(kHeight / size.height); }
            panel->addChild(background);
        }
    }
    const float readable = ModalLayer::smallestTextPoints();
    const float room = width - 2 * kTextMargin;
    // A line of `points`, shrunk to the banner down to `smallest` (never below readable text).
    auto addLine = [&](const std::string& text, const char* font, float baseline, float points, float smallest) {
        if (!Files::resolveBundlePath(font)) return;
        auto label = engine::LabelBMFont::create(text, font);
        const float own = label ? fontPoints(*label) : 0;
        if (own <= 0) return;
        points = std::max(points, readable);
        const float natural = label->getContentSize().width / own;  // width of the text at one point
        // With room 264 and a text 20 wide per point, 15 points would need 300, so the size drops
        // to 264 / 20 = 13.2. If a floor is higher than that, the floor wins and the text may
        // exceed the room.
        if (natural * points > room) points = std::max({room / natural, smallest, readable});
        label->setScale(points / own);
        label->setPosition(width / 2, kHeight * baseline);
        panel->addChild(label);
    };
    // A long title shrinks as far as readable text.
    addLine(m_showing->title, kTitleFont, kTitleBaseline, kTitlePoints, readable);
    addLine(m_showing->message, kMessageFont, kMessageBaseline, kMessagePoints, kMessageMinimumPoints);

    const float x = (screen.width - width) / 2;
    // On a screen 320 high the panel starts at y 320, just past the top edge, and slides to 268.
    // The whole sequence takes 0.5 + 2 + 0.5 = 3 seconds.
    panel->setPosition(x, screen.height);
    holder->addChild(panel);
    m_node = panel;
    panel->runAction(engine::Sequence::create({
        engine::MoveTo::create(kSlideSeconds, {x, screen.height - kHeight}),
        engine::DelayTime::create(kShowSeconds),
        engine::MoveTo::create(kSlideSeconds, {x, screen.height}),
        engine::CallFunc::create([this] { finished(); }),
    }));
}

void AchievementBanner::finished()
{
    if (auto node = m_node.lock()) node->removeFromParent();
    m_node.reset();
    // Cleared before showNext so that isShowing answers false when the queue is empty.
    m_showing.reset();
    showNext();
}

} // namespace platform
