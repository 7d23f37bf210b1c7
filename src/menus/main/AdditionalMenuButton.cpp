/*
 * Gives a menu button its picture and lays an endlessly repeated sketch animation over it.
 * initWithFile draws a fresh frame order for each button from one generator shared by them all.
 */
#include "menus/main/AdditionalMenuButton.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

#include <chrono>

std::minstd_rand& AdditionalMenuButton::generator()
{
    // Seeded on first use only; a later seedShuffle replaces that state for all buttons made
    // afterwards.
    static std::minstd_rand g(static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count()));
    return g;
}

void AdditionalMenuButton::seedShuffle(std::uint32_t seed) { generator().seed(seed); }

std::array<int, AdditionalMenuButton::kFrames> AdditionalMenuButton::shuffledFrameOrder()
{
    std::array<int, kFrames> order{1, 2, 3, 4, 5};
    for (int i = 0; i < kFrames; ++i) {
        // Picks from the entries not yet fixed. With i = 0 and a draw of 7, j is 7 mod 5 = 2, and
        // the order becomes 3, 2, 1, 4, 5.
        int j = i + static_cast<int>(generator()() % static_cast<unsigned>(kFrames - i));
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

void AdditionalMenuButton::initWithFile(const std::string& file)
{
    std::string name = PDHelper::convertImageFilenameForCurrentDevice(file);
    setNormalImage(MenuArt::fileSprite(name));
    setSelectedImage(MenuArt::fileSprite(name));
    setDisabledImage(MenuArt::fileSprite(name));
    setContentSize(getNormalImage()->getContentSize());

    std::vector<std::string> frames;
    bool allFrames = true;
    for (int n : shuffledFrameOrder()) {
        frames.push_back(PDHelper::convertImageFilenameForCurrentDevice("menubutton_frame" + std::to_string(n) + ".png", true));
        // One missing frame is enough to drop the animation; the button then keeps the still first
        // frame.
        allFrames = allFrames && engine::SpriteFrameCache::shared().spriteFrameByName(frames.back());
    }
    auto sketch = MenuArt::sheetSprite("menubutton_frame1.png");
    sketch->setAnchorPoint({0.5f, 0.5f});
    // The sketch is centred on a fixed point, not on the picture's measured size.
    float c = PDHelper::currentDeviceIsiPad() ? kTabletFrameCentre : kPhoneFrameCentre;
    sketch->setPosition(c, c);
    if (auto animation = allFrames ? engine::Animation::createWithFrameNames(frames, kFrameSeconds) : nullptr)
        sketch->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    addChild(sketch);
}
