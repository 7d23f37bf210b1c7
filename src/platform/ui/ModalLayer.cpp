/*
 * Gives modal layers their touch claim, their dimmed backdrop and the sizes that keep texts
 * readable. The scales are worked out from the director's current window size on each call, so a
 * layer already built keeps its old layout.
 */
#include "platform/ui/ModalLayer.h"

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LayerColor.h"

#include <algorithm>

namespace platform {
namespace {

constexpr float kDesignHeight = 768;
constexpr float kPhoneGrowth = 1.5f;  // a 320-point phone keeps its texts at 0.625
constexpr float kSmallestScale = 0.6f;
constexpr float kPhoneWidth = 600;  // wider windows are tablets
constexpr float kSmallestPhoneText = 9;
constexpr float kSmallestTabletText = 12;

} // namespace

ModalLayer::ModalLayer(int touchPriority) : m_touchPriority(touchPriority)
{
    setTouchEnabled(true);
    // One touch at a time, to match the targeted delegate registered below.
    setTouchMode(engine::TouchMode::OneByOne);
}

float ModalLayer::layoutScale()
{
    const float h = engine::Director::shared().getWinSize().height;
    // A height of 320 gives 320 / 768 * 1.5 = 0.625. From 512 up the result stays at 1, and below
    // about 307 at 0.6.
    return std::clamp(h / kDesignHeight * kPhoneGrowth, kSmallestScale, 1.0f);
}

bool ModalLayer::phoneWindow() { return engine::Director::shared().getWinSize().width < kPhoneWidth; }

float ModalLayer::smallestTextPoints() { return phoneWindow() ? kSmallestPhoneText : kSmallestTabletText; }

float ModalLayer::readableScale(float scale, const std::string& fontFile)
{
    auto probe = engine::LabelBMFont::create(" ", fontFile);
    // Without a usable font there is no size to compare, so the scale passes through unchanged.
    if (!probe || !probe->font()) return scale;
    const float points = probe->font()->configuration().fontSize / probe->font()->contentScale();
    // A 24-point font on a tablet may not go below 12 / 24 = 0.5, so 0.4 becomes 0.5 while 0.8
    // stays.
    return points > 0 ? std::max(scale, smallestTextPoints() / points) : scale;
}

std::shared_ptr<engine::LayerColor> ModalLayer::box(engine::Color4B colour, const engine::Rect& rect)
{
    auto b = engine::LayerColor::create(colour, rect.size.width, rect.size.height);
    b->setPosition(rect.origin);
    return b;
}

void ModalLayer::addDim(engine::Color4B colour)
{
    const engine::Size win = engine::Director::shared().getWinSize();
    auto dim = box(colour, engine::Rect{0, 0, win.width, win.height});
    dim->setModalDim(true);
    addChild(dim, 0);
}

void ModalLayer::registerWithTouchDispatcher()
{
    // Swallowing: a touch that begins here goes nowhere else.
    engine::Director::shared().getTouchDispatcher().addTargetedDelegate(this, m_touchPriority, true);
}

} // namespace platform
