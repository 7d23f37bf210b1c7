/*
 * Builds a screen whose text column climbs through a clipping rectangle, between covers at the top
 * and bottom of the window, and repeats without end. init lays out the nodes and starts the first
 * pass from the window's centre; when a pass ends, its last action calls startAgain, which queues
 * the next one. The children share one z-order, so the order in which init adds them decides what
 * covers what. The callbacks hold weak references and do nothing once their target is gone. onExit
 * drops the children and with them the running scroll.
 */
#include "menus/credits/Credits.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/router/TargetScene.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/Background.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "menus/common/SettingsFrame.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kHeaderKey = "credits_header";
constexpr const char* kTopCover = "credits_cover_top.png";
constexpr const char* kBottomCover = "credits_cover_bottom.png";
// The 568-point phone's covers are named as they are, without the device rule.
constexpr const char* kTopCoverWide = "credits_cover_top-hd5.png";
constexpr const char* kBottomCoverWide = "credits_cover_bottom-hd5.png";
constexpr float kTabletCoverShift = 2, kPhoneCoverShift = 1;
constexpr engine::Vec2 kTabletHeader{145, 608}, kPhoneHeader{55, 267};
// The blueprint panel of "card_architect.png", in fractions of the card from its lower-left corner.
constexpr float kPanelLeft = 0.03f, kPanelRight = 0.97f, kPanelBottom = 0.04f, kPanelTop = 0.83f;
// Lines are shrunk to keep a margin inside the panel.
constexpr float kTextWidthOfPanel = 0.94f;

float rise(float tablet, float phone) { return PDHelper::currentDeviceIsiPad() ? tablet : phone; }

// The column rises from one whole pixel to the next: between two, every
// line of its small text would smear over both.
engine::FiniteTimeActionRef scroll(const CreditsTextRef& column, float from, float to)
{
    // The column owns the action it runs, so a strong reference captured here would form a cycle
    // and keep the column alive after the screen has let go of it.
    std::weak_ptr<CreditsText> weak = column;
    // The duration is the same for both kinds of pass, so the distance sets the speed: on a tablet
    // 2048 points in 40 s is 51.2 points a second for the first pass, and 2304 points is 57.6 for
    // the later ones.
    return engine::ActionFloat::create(Credits::kPassSeconds, from, to, [weak](float y) {
        auto text = weak.lock();
        if (!text) return;
        // y comes fresh from the action at each update, not from the aligned position, so the
        // rounding below never adds up over a pass.
        text->setPosition(text->getPositionX(), y);
        BitmapLabelHelper::alignToPixels(*text);
    });
}

engine::SpriteRef cover(const char* file, const char* wideFile)
{
    if (PDHelper::currentDeviceIsiPhone5()) return MenuArt::fileSprite(wideFile);
    return MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(file));
}

} // namespace

engine::SceneRef Credits::scene() { return PDScene::sceneWithLayer(layer()); }

CreditsRef Credits::layer()
{
    // init asks for a shared pointer to the screen through self(), so it has to run after
    // make_shared and not from the constructor.
    auto screen = std::make_shared<Credits>();
    screen->init();
    return screen;
}

void Credits::init()
{
    loadTextureAtlases({"hud_global"});
    engine::Size w = engine::Director::shared().getWinSize();
    bool tablet = PDHelper::currentDeviceIsiPad();
    addChild(Background::backgroundWithImage(SettingsFrame::kBackground));
    // SettingsFrame::addTo would put the title in right after the card, beneath the covers; here
    // the header is added after them and stays on top.
    auto card = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(SettingsFrame::kCard));
    card->setPosition(w.width / 2, w.height / 2);
    addChild(card, 0, SettingsFrame::kCardTag);

    // The column shows only inside the card's blueprint panel, so it never
    // runs over the header band or the desk, whatever the covers look like.
    engine::Size c = card->getContentSize();
    engine::Rect panel = c.width > 0 ? engine::Rect{w.width / 2 - c.width / 2 + kPanelLeft * c.width,
                                                    w.height / 2 - c.height / 2 + kPanelBottom * c.height,
                                                    (kPanelRight - kPanelLeft) * c.width,
                                                    (kPanelTop - kPanelBottom) * c.height}
                                     : engine::Rect{0, 0, w.width, w.height};
    auto clip = engine::ClippingNode::create(panel);
    addChild(clip, 0, kClipTag);
    auto column = CreditsText::create(panel.size.width * kTextWidthOfPanel);
    // The logo stands at the column's origin, so it is the logo that starts in the middle of the
    // window, with the text hanging below it.
    column->setPosition(w.width / 2, w.height / 2);
    clip->addChild(column, 0, kTextTag);

    float shift = tablet ? kTabletCoverShift : kPhoneCoverShift;
    auto top = cover(kTopCover, kTopCoverWide);
    top->setPosition(w.width / 2 + shift, w.height - top->getContentSize().height / 2);
    addChild(top, 0, kTopCoverTag);
    auto bottom = cover(kBottomCover, kBottomCoverWide);
    bottom->setPosition(w.width / 2 + shift, bottom->getContentSize().height / 2);
    addChild(bottom, 0, kBottomCoverTag);

    auto header = MenuArt::label(SettingsFrame::kTitleFont, LocalizationHelper::localizeString(kHeaderKey), {0, 0});
    if (tablet) header->setPosition(kTabletHeader);
    else header->setPosition(PDHelper::getWidthForiPhoneWithShift(kPhoneHeader.x), kPhoneHeader.y);
    addChild(header, 0, kHeaderTag);

    std::weak_ptr<Credits> weak = std::static_pointer_cast<Credits>(self());
    auto back = SettingsFrame::backButton([weak](engine::MenuItem*) {
        if (auto s = weak.lock()) s->backButtonClicked();
    });
    // Works on positions alone, so it can run before the button has a parent. The menu is then set
    // at (0, 0), which keeps the button's coordinates equal to the screen's.
    SettingsFrame::keepTitleClearOf(*header, *back);
    auto menu = engine::Menu::create({back});
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuTag);

    const float start = column->getPositionY();
    // Waits 2 s, scrolls for 40 s and then calls startAgain, so the first pass is counted about 42
    // s after the screen is built.
    column->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kFirstWaitSeconds),
         scroll(column, start, start + rise(kTabletFirstRise, kPhoneFirstRise)),
         engine::CallFunc::create([weak] {
             if (auto s = weak.lock()) s->startAgain();
         })}));
}

// Runs at the end of each pass, the first included. The pass is logged and counted before the
// column is looked up, so it counts even if the column is gone; in that case no further pass is
// queued.
void Credits::startAgain()
{
    LogAPIHelper::logEvent(analytics::kCreditsWatchedAll);
    ++m_passesWatched;
    auto column = text();
    if (!column) return;
    float length = rise(kTabletPassRise, kPhonePassRise);
    std::weak_ptr<Credits> weak = std::static_pointer_cast<Credits>(self());
    // The column still stands where the last pass left it, and that height becomes the end of the
    // next pass too, so the loop does not drift. On a tablet with a 768-point window the first
    // pass runs from 384 to 2432, and each later one drops back to 128 and climbs to 2432 again.
    const float top = column->getPositionY();
    column->runAction(engine::Sequence::create({scroll(column, top - length, top),
                                                engine::CallFunc::create([weak] {
                                                    if (auto s = weak.lock()) s->startAgain();
                                                })}));
}

void Credits::backButtonClicked()
{
    LogAPIHelper::logEvent(analytics::kCreditsClickButton, {{"button", "Back button"}});
    SettingsFrame::goTo(TargetScene::kOptions);
}

void Credits::onEnter()
{
    LogAPIHelper::logEvent(analytics::kCreditsOpenScreen);
    PDScene::onEnter();
}

void Credits::onEnterTransitionDidFinish()
{
    PDScene::onEnterTransitionDidFinish();
    // Done after the transition because the outgoing screen still needs its art while it is being
    // drawn. Frames go before textures: a cached frame holds on to its texture, which would
    // otherwise still count as used.
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    engine::TextureCache::shared().removeUnusedTextures();
}

void Credits::onExit()
{
    // Cleanup also stops the children's actions, so no further pass begins. The screen is left
    // empty and does not refill itself if entered again, since the content comes from init and not
    // from onEnter.
    removeAllChildrenWithCleanup(true);
    PDScene::onExit();
}

void Credits::dumpState(nlohmann::json& state) const
{
    state["passesWatched"] = m_passesWatched;
    // The key is left out when the column no longer exists, for instance after onExit.
    if (auto column = text()) state["textY"] = column->getPositionY();
}
