/*
 * Draws a centred row of dots, one per page, and marks the current one. Build the row with
 * createPagesDotsForNumberOfPages(), then call pickPage() at each page change. Each dot carries
 * its page index as its tag, which is how pickPage() finds it. Picking and unpicking both animate
 * opacity and scale together.
 */
#include "menus/packs/PDLevelpackSelectionNavigationDisplay.h"

#include "engine/actions/ActionInterval.h"
#include "engine/render/SpriteFrameCache.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

#include <nlohmann/json.hpp>

std::shared_ptr<PDLevelpackSelectionNavigationDisplayDot> PDLevelpackSelectionNavigationDisplayDot::dot()
{
    auto dot = std::make_shared<PDLevelpackSelectionNavigationDisplayDot>();
    std::string name = PDHelper::convertImageFilenameForCurrentDevice(kFrame, true);
    // A missing frame is logged and the dot is still returned, only without an image, so the tags
    // keep matching the pages.
    if (auto frame = engine::SpriteFrameCache::shared().spriteFrameByName(name))
        dot->initWithSpriteFrame(frame);
    else
        PDLog("missing sheet frame %s", name.c_str());
    // Starts the animation to the dim, small look, so a new dot settles into it over kSeconds.
    dot->unpick();
    return dot;
}

void PDLevelpackSelectionNavigationDisplayDot::animateTo(uint8_t opacity, float scale)
{
    setTargetOpacity(opacity);
    // When pages change quickly, the earlier animation must stop before its opposite starts on the
    // same dot.
    stopAllActions();
    runAction(engine::Spawn::create({engine::FadeTo::create(kSeconds, opacity), engine::ScaleTo::create(kSeconds, scale)}));
}

void PDLevelpackSelectionNavigationDisplayDot::pick()
{
    m_picked = true;
    animateTo(kPickedOpacity, PDHelper::currentDeviceIsiPad() ? kTabletPickedScale : kPhonePickedScale);
}

void PDLevelpackSelectionNavigationDisplayDot::unpick()
{
    m_picked = false;
    animateTo(kUnpickedOpacity, PDHelper::currentDeviceIsiPad() ? kTabletUnpickedScale : kPhoneUnpickedScale);
}

void PDLevelpackSelectionNavigationDisplayDot::dumpState(nlohmann::json& state) const
{
    PDUIElement::dumpState(state);
    state["picked"] = m_picked;
}

PDLevelpackSelectionNavigationDisplayRef PDLevelpackSelectionNavigationDisplay::navigationDisplay()
{
    return std::make_shared<PDLevelpackSelectionNavigationDisplay>();
}

// Dots already present are not removed. Call clear() before building the row again, or old and new
// dots will share tags.
void PDLevelpackSelectionNavigationDisplay::createPagesDotsForNumberOfPages(unsigned n)
{
    m_pagesCount = n;
    float s = PDHelper::currentDeviceIsiPad() ? kTabletSpacing : kPhoneSpacing;
    for (unsigned i = 0; i < n; ++i) {
        auto dot = PDLevelpackSelectionNavigationDisplayDot::dot();
        // Centres the row on x = 0: at a spacing of 28, three dots stand at -28, 0 and 28, and
        // four at -42, -14, 14 and 42.
        dot->setPosition(s * static_cast<float>(i) - s * static_cast<float>(n - 1) / 2.0f, 0);
        addChild(dot, 0, static_cast<int>(i));
    }
}

// Every dot found is animated again, even if its state stays the same. A page beyond the last
// leaves no dot picked.
void PDLevelpackSelectionNavigationDisplay::pickPage(unsigned page)
{
    for (unsigned i = 0; i < m_pagesCount; ++i) {
        auto dot = getChildByTag<PDLevelpackSelectionNavigationDisplayDot>(static_cast<int>(i));
        if (!dot) continue;
        if (i == page) dot->pick();
        else dot->unpick();
    }
}

void PDLevelpackSelectionNavigationDisplay::clear()
{
    removeAllChildrenWithCleanup(false);
    // Must match the children: with zero, pickPage() looks for no dots until a new row is built.
    m_pagesCount = 0;
}
