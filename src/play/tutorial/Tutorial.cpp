/*
 * Runs a five-step tutorial as one node with a layer for each step. init loads the sprite sheets,
 * adds the hidden layers and fills those of steps 1 to 3, while steps 4 and 5 create their
 * highlights when shown. startTutorial and completeTutorial pick the show or complete method by
 * m_step. Inside a step, actions keep the time and their callbacks lead on to the next part; step
 * 4 advances through highlightIsOver. Those callbacks hold the tutorial weakly and do nothing once
 * it is gone.
 */
#include "play/tutorial/Tutorial.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"
#include "platform/host/NotificationCenter.h"
#include "play/hud/HUDArt.h"
#include "play/tutorial/TutorialHighlightHint.h"
#include "play/tutorial/TutorialHighlightPro.h"
#include "play/tutorial/TutorialHighlightRestart.h"
#include "play/tutorial/TutorialHighlightStars.h"
#include "play/tutorial/TutorialHighlightTimer.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"

namespace play {

namespace {

constexpr const char* kSheets[] = {"tutorial_atlas", "tutorial_additional_atlas"};
constexpr const char* kSkipStep = "skipTutorialStep";
constexpr const char* kCompleteTutorial = "completeTutorial";
constexpr float kTextWidthShare = 0.78f;
constexpr float kFingerScale = 0.75f;
constexpr float kPopupRotation = -5;

// Step 1's fingertip loop.
constexpr float kSwipeTime = 1.2f, kSwipeRest = 1.6f, kSwipeReturn = 0.01f;
// Step 2's timings.
constexpr float kFirstTextShown = 2.0f;
// The fingers start at -48 degrees and turn by 96, which ends at +48, so the swing is even about
// the level position.
constexpr float kFingersRotation = -48;
constexpr float kTurnDegrees = 96;
constexpr float kTurnWait = 2.0f, kTurnTime = 1.0f, kTurnRest = 1.0f, kTurnPause = 0.5f, kTurnBack = 0.01f;

std::string sheetFile(const char* sheet, const char* extension)
{
    return PDHelper::convertImageFilenameForCurrentDevice(std::string(sheet) + extension);
}

// An empty sprite with its origin in the window's corner: children of a step layer can use window
// coordinates directly.
engine::SpriteRef plainSprite()
{
    auto s = engine::Sprite::create();
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);
    return s;
}

// Takes null, so callers can pass the result of a tag lookup without testing it.
void fadeTo(const engine::NodeRef& n, uint8_t opacity, float time = Tutorial::kFadeTime)
{
    if (n) n->runAction(engine::FadeTo::create(time, opacity));
}

void stop(const engine::NodeRef& n)
{
    if (n) n->stopAllActions();
}

} // namespace

TutorialRef Tutorial::create()
{
    // init has to run after make_shared has taken ownership: it calls weak_from_this, which gives
    // an empty pointer inside a constructor, and the skip notification would then find no
    // tutorial.
    auto t = std::make_shared<Tutorial>();
    t->init();
    return t;
}

void Tutorial::install()
{
    TutorialOverlay::setMaker([] { return TutorialOverlayRef(create()); });
}

// Drops whatever is still registered under this raw pointer, so the notification center cannot
// keep the address of a destroyed tutorial.
Tutorial::~Tutorial() { platform::NotificationCenter::shared().removeObserver(this); }

void Tutorial::init()
{
    auto& cache = engine::SpriteFrameCache::shared();
    for (const char* sheet : kSheets) {
        const auto added = cache.addSpriteFramesWithFile(sheetFile(sheet, ".plist"), sheetFile(sheet, ".png"));
        // A sheet that fails is logged and building goes on.
        if (!added) PDLog("sprite sheet %s: %s", sheetFile(sheet, ".plist").c_str(), added.error().c_str());
    }
    // The loop counts from the first step tag to the last, so these tags must stay consecutive.
    // The layers have to exist before the build methods below, which look them up by tag.
    for (int tag = kStepOneTag; tag <= kStepFiveTag; ++tag) {
        auto l = plainSprite();
        l->setVisible(false);
        addChild(l, 0, tag);
    }
    buildStepOne();
    buildStepTwo();
    buildStepThree();
    // The sprites keep their textures.
    for (const char* sheet : kSheets) cache.removeSpriteFramesFromFile(sheetFile(sheet, ".plist"));

    std::weak_ptr<engine::Node> weak = weak_from_this();
    platform::NotificationCenter::shared().addObserver(this, kSkipStep, [weak](const platform::Notification&) {
        if (auto self = std::static_pointer_cast<Tutorial>(weak.lock())) self->skipStep();
    });
}

// Makes a popup's text fit in stages: wrap at a fixed width, wrap again at the popup's own share
// if still too wide, and shrink only what wrapping could not narrow. The label is returned
// transparent, so whoever shows the popup must also bring up its text.
engine::LabelBMFontRef Tutorial::createLabelWithText(const std::string& key, engine::Rect popupBox)
{
    const std::string text = LocalizationHelper::localizeString(key);
    auto label = BitmapLabelHelper::createMultilineLabelWithFont(HUDArt::kWhite24, engine::TextAlignment::Center,
                                                                 HUDArt::dv(700, 350), text);
    // Falls back to an ordinary label if no multiline one could be made.
    if (!label) label = HUDArt::label(text, HUDArt::kWhite24);
    label->setAnchorPoint({0.5f, 0.5f});
    const float w = popupBox.size.width, h = popupBox.size.height;
    label->setPosition(HUDArt::tablet() ? engine::Vec2{w / 2 - 6, h / 2 - 10} : engine::Vec2{w / 2 - 3, h / 2 - 5});
    // A note wider than its share of the popup wraps at that share before it
    // shrinks: at the wrap width alone a one-line note would shrink below a
    // readable size on a phone.
    const float fit = kTextWidthShare * w;
    // For a popup 300 wide the limit is 234: a text 280 wide is wrapped again, one of 200 is left
    // as it is.
    if (label->boundingBox().size.width > fit) label->setWidth(fit);
    // Measured again, since the wrap above may have changed the width. A long word that cannot
    // break may still leave it at 260, which is then scaled by 234 / 260 = 0.9.
    const float labelWidth = label->boundingBox().size.width;
    if (labelWidth > fit && labelWidth > 0) label->setScale(fit / labelWidth);
    label->setOpacity(0);
    return label;
}

namespace {

// A popup with its text as its last child.
engine::SpriteRef popup(const std::string& frame, const std::string& key, engine::Vec2 anchor, engine::Vec2 at)
{
    auto p = HUDArt::frame(frame);
    p->setAnchorPoint(anchor);
    p->setRotation(kPopupRotation);
    p->setPosition(at);
    // The fixed tag is how popupText finds the label again, to fade it apart from its popup.
    p->addChild(Tutorial::createLabelWithText(key, p->boundingBox()), 0, Tutorial::kPopupTextTag);
    return p;
}

} // namespace

void Tutorial::buildStepOne()
{
    auto l = layer(kStepOneTag);
    auto path = HUDArt::frame("tutorial_step1_line.png");
    path->setAnchorPoint({0, 0});
    path->setPosition(HUDArt::centredX(220, 94), HUDArt::dv(240, 120));
    path->setRotation(24);
    path->setScale(HUDArt::dv(0.76f, 0.81f));
    l->addChild(path, 0, kPathTag);

    auto tip = HUDArt::frame("tutorial_step1_fingertip.png");
    tip->setAnchorPoint({0, 0});
    tip->setPosition(HUDArt::centredX(705, 350), HUDArt::dv(237, 117.5f));
    tip->setScale(HUDArt::dv(0.684f, 0.729f));
    l->addChild(tip, 0, kFingertipTag);

    auto small = popup("tutorial_popup_small.png", "tutorial_text_initial", {0, 0},
                       {HUDArt::centredX(356, 168), HUDArt::dv(314.6f, 130)});
    // showStepOne only reveals the layer and fades in no popup, so this text, created transparent,
    // has to be made opaque here.
    if (auto text = small->getChildByTag(kPopupTextTag)) text->setOpacity(255);
    l->addChild(small, 0, kSmallPopupTag);
}

void Tutorial::buildStepTwo()
{
    auto l = layer(kStepTwoTag);
    const engine::Size win = engine::Director::shared().getWinSize();
    const engine::Vec2 centre{win.width / 2, win.height / 2};
    // Both popups sit on the same spot because they are shown in turn, the second after the first
    // has faded out.
    l->addChild(popup("tutorial_popup_big.png", "tutorial_text_sometimes", {0.5f, 0.5f}, centre), 0, kFirstPopupTag);
    l->addChild(popup("tutorial_popup_big.png", "tutorial_text_2fingers", {0.5f, 0.5f}, centre), 0, kSecondPopupTag);

    auto arrows = engine::Node::create();
    arrows->setPosition(centre);
    // Mirrors the children: the arrow placed at -100 on a phone appears 100 to the right of the
    // centre, and the other one to the left. The tags follow the unmirrored positions.
    arrows->setScaleX(-1);
    const float arrowX = HUDArt::dv(200, 100);
    for (auto [tag, x, rotation] : {std::tuple{kLeftArrowTag, -arrowX, -90.0f}, {kRightArrowTag, arrowX, 90.0f}}) {
        auto a = HUDArt::frame("tutorial_step2_arrow.png");
        a->setScale(kFingerScale);
        a->setPosition(x, 0);
        a->setRotation(rotation);
        arrows->addChild(a, 0, tag);
    }
    l->addChild(arrows, 0, kArrowsTag);

    auto fingers = engine::Node::create();
    // The container sits at the window centre with a finger on either side, so turning the
    // container swings both around that centre.
    fingers->setPosition(centre);
    const float fingerX = HUDArt::dv(246, 123);
    for (auto [tag, x] : {std::pair{kRightFingerTag, fingerX}, {kLeftFingerTag, -fingerX}}) {
        auto f = HUDArt::frame("tutorial_step1_fingertip.png");
        f->setScale(kFingerScale);
        f->setPosition(x, 0);
        fingers->addChild(f, 0, tag);
    }
    l->addChild(fingers, 0, kFingersTag);
}

void Tutorial::buildStepThree()
{
    const engine::Size win = engine::Director::shared().getWinSize();
    layer(kStepThreeTag)
        ->addChild(popup("tutorial_popup_big.png", "tutorial_text_final", {0.5f, 0.5f},
                         {win.width / 2, win.height / 2 - HUDArt::dv(100, 50)}),
                   0, kFinalPopupTag);
}

engine::NodeRef Tutorial::node(int layerTag, int tag) const
{
    // Null if either the layer or the child is missing.
    auto l = layer(layerTag);
    return l ? l->getChildByTag(tag) : nullptr;
}

engine::NodeRef Tutorial::popupText(int layerTag, int popupTag) const
{
    auto p = node(layerTag, popupTag);
    return p ? p->getChildByTag(kPopupTextTag) : nullptr;
}

// Runs a method through an action on this node, so stopping the node's actions also cancels the
// call. Even with a delay of 0 or less it goes through an action and is not called directly from
// here.
void Tutorial::later(float delay, void (Tutorial::*op)())
{
    std::weak_ptr<engine::Node> weak = weak_from_this();
    auto call = engine::CallFunc::create([weak, op] {
        if (auto self = std::static_pointer_cast<Tutorial>(weak.lock())) ((*self).*op)();
    });
    if (delay > 0) runAction(engine::Sequence::create({engine::DelayTime::create(delay), call}));
    else runAction(call);
}

std::weak_ptr<TutorialHighlightDelegate> Tutorial::asDelegate()
{
    // The shared pointer is converted to a weak one on return, so highlights don't keep the
    // tutorial, their ancestor, alive.
    return std::static_pointer_cast<Tutorial>(self());
}

// The highlight is looked up when the action runs, not when this is called. One that has been
// removed by then, or a node of another type, is passed over.
void Tutorial::startHighlight(int layerTag, int tag)
{
    std::weak_ptr<engine::Node> weak = weak_from_this();
    runAction(engine::CallFunc::create([weak, layerTag, tag] {
        auto self = std::static_pointer_cast<Tutorial>(weak.lock());
        if (!self) return;
        if (auto h = std::dynamic_pointer_cast<TutorialHighlight>(self->node(layerTag, tag))) h->start();
    }));
}

// ---------------------------------------------------------------- operations

void Tutorial::startTutorial()
{
    // A step outside 1 to 5 shows nothing.
    switch (m_step) {
    case 1: showStepOne(); break;
    case 2: showStepTwo(); break;
    case 3: showStepThree(); break;
    case 4: showStepFour(); break;
    case 5: showStepFive(); break;
    default: break;
    }
}

void Tutorial::completeTutorial()
{
    // Must see the same m_step as the startTutorial it ends, or another step's nodes would be
    // faded or removed.
    switch (m_step) {
    case 1: completeStepOne(); break;
    case 2: completeStepTwo(); break;
    case 3: completeStepThree(); break;
    case 4: completeStepFour(); break;
    case 5: completeStepFive(); break;
    default: break;
    }
}

void Tutorial::skipStep()
{
    // Only step 3 can be skipped. In another step the observer stays registered, so a later skip
    // in step 3 still works.
    if (m_step != 3) return;
    // One skip is enough: further notifications no longer reach the tutorial. The timed end queued
    // by showStepThree is still pending and will fade the popup to 0 once more.
    platform::NotificationCenter::shared().removeObserver(this, kSkipStep);
    completeStepThree();
}

// Tries the tags from 1 up to the layer's last one. Highlights exist only while their step is
// shown, so an absent one casts to null and is skipped, and this may be called during any step.
void Tutorial::setTapping(bool enabled)
{
    // The Pro highlight's window-wide tap area must not sit over an open
    // pause menu either, so step 5's layer goes the same way as step 4's.
    for (auto [layerTag, last] : {std::pair{kStepFourTag, kRestartTag}, {kStepFiveTag, kProTag}})
        for (int tag = 1; tag <= last; ++tag)
            if (auto h = std::dynamic_pointer_cast<TutorialHighlight>(node(layerTag, tag)))
                enabled ? h->enableTap() : h->disableTap();
}

void Tutorial::enableTappingForStepFour() { setTapping(true); }

void Tutorial::disableTappingForStepFour() { setTapping(false); }

// A highlight reports its number here and the next one starts: 1 leads to the stars, 2 to the
// timer, 3 to the restart. This sets the order of step 4; the order in which showStepFour adds
// them does not matter.
void Tutorial::highlightIsOver(unsigned highlightNumber)
{
    switch (highlightNumber) {
    case 1: startHighlight(kStepFourTag, kStarsTag); break;
    case 2: startHighlight(kStepFourTag, kTimerTag); break;
    case 3: startHighlight(kStepFourTag, kRestartTag); break;
    case 4:
    // Both numbers end their step the same way, after a short wait.
    case 5: later(kCompleteDelay, &Tutorial::completeStepFourSendNotification); break;
    default: break;
    }
}

void Tutorial::completeStepFourSendNotification()
{
    // Only announces the end. The highlights stay until completeTutorial is called for the step.
    platform::NotificationCenter::shared().postNotification(kCompleteTutorial);
}

void Tutorial::onExit()
{
    // From here on a skip notification has no effect, even if something still holds the tutorial
    // after it has left the scene.
    platform::NotificationCenter::shared().removeObserver(this, kSkipStep);
    TutorialOverlay::onExit();
}

// ---------------------------------------------------------------- step 1

void Tutorial::showStepOne()
{
    layer(kStepTwoTag)->setVisible(false);
    layer(kStepThreeTag)->setVisible(false);
    if (auto tip = node(kStepOneTag, kFingertipTag)) {
        // On a tablet the finger moves 475 to the left and 13 down, on a phone 248 and 7.5.
        const engine::Vec2 swipe{HUDArt::dv(-475, -248), HUDArt::dv(-13, -7.5f)};
        // The finger swipes, rests, fades out, jumps back while invisible and fades in again. The
        // way back is the exact opposite of the swipe, so the loop does not drift however often it
        // runs.
        tip->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(kSwipeTime, swipe), engine::DelayTime::create(kSwipeRest),
             engine::FadeTo::create(kFadeTime, 0), engine::MoveBy::create(kSwipeReturn, {-swipe.x, -swipe.y}),
             engine::FadeTo::create(kFadeTime, 255)})));
    }
    // Shown last, when the animation is already set up.
    layer(kStepOneTag)->setVisible(true);
}

void Tutorial::completeStepOne()
{
    auto tip = node(kStepOneTag, kFingertipTag);
    // The endless loop has to stop before the fade: its own fade to 255 would otherwise bring the
    // finger back.
    stop(tip);
    fadeTo(tip, 0);
    fadeTo(node(kStepOneTag, kPathTag), 0);
    fadeTo(node(kStepOneTag, kSmallPopupTag), 0);
    // The text gets a fade of its own beside its popup's. The layer itself stays visible until
    // showStepTwo or showStepThree hides it.
    fadeTo(popupText(kStepOneTag, kSmallPopupTag), 0);
}

// ---------------------------------------------------------------- step 2

void Tutorial::showStepTwo()
{
    layer(kStepOneTag)->setVisible(false);
    layer(kStepThreeTag)->setVisible(false);
    auto arrows = node(kStepTwoTag, kArrowsTag);
    auto fingers = node(kStepTwoTag, kFingersTag);
    // Sprites built in init are opaque, so all that fades in later is cleared here first. The
    // popup texts are missing from the list because createLabelWithText already made them
    // transparent.
    for (const auto& n : {node(kStepTwoTag, kFirstPopupTag), node(kStepTwoTag, kSecondPopupTag),
                          fingers->getChildByTag(kRightFingerTag), fingers->getChildByTag(kLeftFingerTag),
                          arrows->getChildByTag(kLeftArrowTag), arrows->getChildByTag(kRightArrowTag)})
        if (n) n->setOpacity(0);
    fingers->setRotation(kFingersRotation);

    // Builds new actions on each call, since an action keeps the state of the node it runs on and
    // the popup and its text cannot share one.
    auto fadeInOut = [] {
        return std::vector<engine::FiniteTimeActionRef>{engine::FadeTo::create(kFadeTime, 255),
                                                        engine::DelayTime::create(kFirstTextShown),
                                                        engine::FadeTo::create(kFadeTime, 0)};
    };
    if (auto first = node(kStepTwoTag, kFirstPopupTag)) {
        auto steps = fadeInOut();
        std::weak_ptr<engine::Node> weak = weak_from_this();
        // The second text hangs on the end of the first popup's sequence, so there is no separate
        // timer to keep in step, and stopping that popup cancels it.
        steps.push_back(engine::CallFunc::create([weak] {
            if (auto self = std::static_pointer_cast<Tutorial>(weak.lock())) self->showStepTwoSecondText();
        }));
        first->runAction(engine::Sequence::create(steps));
    }
    // The text fades in time with its popup but carries no callback, or the second text would be
    // started twice.
    if (auto text = popupText(kStepTwoTag, kFirstPopupTag)) text->runAction(engine::Sequence::create(fadeInOut()));
    layer(kStepTwoTag)->setVisible(true);
}

void Tutorial::showStepTwoSecondText()
{
    auto arrows = node(kStepTwoTag, kArrowsTag);
    auto fingers = node(kStepTwoTag, kFingersTag);
    for (const auto& n : {node(kStepTwoTag, kSecondPopupTag), popupText(kStepTwoTag, kSecondPopupTag),
                          fingers->getChildByTag(kRightFingerTag), fingers->getChildByTag(kLeftFingerTag),
                          arrows->getChildByTag(kLeftArrowTag), arrows->getChildByTag(kRightArrowTag)})
        fadeTo(n, 255);
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Wraps a method for use inside the loop below. A strong pointer here would be held by an
    // action of the tutorial's own descendant and keep both alive.
    auto call = [weak](void (Tutorial::*op)()) {
        return engine::CallFunc::create([weak, op] {
            if (auto self = std::static_pointer_cast<Tutorial>(weak.lock())) ((*self).*op)();
        });
    };
    // One round takes about 5 s: wait 2, turn 1, rest 1, pause 0.5 after hiding, turn back in
    // 0.01, and pause 0.5 after showing. The turn back is -96 against +96, so the next round
    // starts from the same angle. The arrows are not in the loop and stay still.
    fingers->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(kTurnWait), engine::RotateBy::create(kTurnTime, kTurnDegrees),
         engine::DelayTime::create(kTurnRest), call(&Tutorial::hideFingers), engine::DelayTime::create(kTurnPause),
         engine::RotateBy::create(kTurnBack, -kTurnDegrees), call(&Tutorial::showFingers),
         engine::DelayTime::create(kTurnPause)})));
}

void Tutorial::showFingers()
{
    auto fingers = node(kStepTwoTag, kFingersTag);
    for (int tag : {kRightFingerTag, kLeftFingerTag}) {
        auto f = fingers->getChildByTag(tag);
        // Ends a fade to 0 that may still be running, so the two don't pull against each other.
        // Only the single finger is stopped: the loop that calls this runs on the container, and
        // stopping that would end the turning.
        stop(f);
        fadeTo(f, 255);
    }
}

void Tutorial::hideFingers()
{
    auto fingers = node(kStepTwoTag, kFingersTag);
    for (int tag : {kRightFingerTag, kLeftFingerTag}) {
        auto f = fingers->getChildByTag(tag);
        // The same in reverse: a fade to 255 still under way would work against the one to 0.
        stop(f);
        fadeTo(f, 0);
    }
}

void Tutorial::completeStepTwo()
{
    auto first = node(kStepTwoTag, kFirstPopupTag);
    auto firstText = popupText(kStepTwoTag, kFirstPopupTag);
    auto second = node(kStepTwoTag, kSecondPopupTag);
    auto secondText = popupText(kStepTwoTag, kSecondPopupTag);
    auto fingers = node(kStepTwoTag, kFingersTag);
    auto arrows = node(kStepTwoTag, kArrowsTag);
    // Stopping the first popup keeps a pending second text from ever showing.
    for (const auto& n : {first, firstText, fingers, second, secondText}) stop(n);
    fadeTo(second, 0);
    fadeTo(secondText, 0);
    constexpr uint8_t kStillShowing = 10;
    // The first popup is faded only if it can still be seen. At opacity 0, when the second text
    // has taken over, it needs no fade; at 120, halfway in or out, it goes from there to 0.
    if (first && first->getOpacity() > kStillShowing) {
        fadeTo(first, 0);
        fadeTo(firstText, 0);
    }
    for (int tag : {kRightFingerTag, kLeftFingerTag}) {
        auto f = fingers->getChildByTag(tag);
        // hideFingers and showFingers put their fades on the fingers themselves, so stopping the
        // container above did not end those.
        stop(f);
        fadeTo(f, 0);
    }
    fadeTo(arrows->getChildByTag(kLeftArrowTag), 0);
    fadeTo(arrows->getChildByTag(kRightArrowTag), 0);
}

// ---------------------------------------------------------------- step 3

void Tutorial::showStepThree()
{
    layer(kStepOneTag)->setVisible(false);
    layer(kStepTwoTag)->setVisible(false);
    if (auto p = node(kStepThreeTag, kFinalPopupTag)) {
        // The popup was built opaque and needs a start at 0 for the fade to be seen. Its text is
        // transparent already.
        p->setOpacity(0);
        fadeTo(p, 255);
    }
    fadeTo(popupText(kStepThreeTag, kFinalPopupTag), 255);
    layer(kStepThreeTag)->setVisible(true);
    // The step ends by itself after this time, unless skipStep or completeTutorial comes first.
    later(kStepThreeTime, &Tutorial::completeStepThree);
}

// Can be reached from the timer, a skip and completeTutorial, so it may run more than once. Fading
// a popup that is already at 0 changes nothing.
void Tutorial::completeStepThree()
{
    fadeTo(node(kStepThreeTag, kFinalPopupTag), 0);
    fadeTo(popupText(kStepThreeTag, kFinalPopupTag), 0);
}

// ---------------------------------------------------------------- steps 4 and 5

void Tutorial::showStepFour()
{
    auto l = layer(kStepFourTag);
    // Created anew whenever the step is shown, and removed again by completeStepFour. Each is
    // paired with the tag under which startHighlight and setTapping find it.
    const std::pair<TutorialHighlightRef, int> highlights[] = {
        {TutorialHighlightHint::highlight(), kHintTag},
        {TutorialHighlightStars::highlight(), kStarsTag},
        {TutorialHighlightRestart::highlight(), kRestartTag},
        {TutorialHighlightTimer::highlight(), kTimerTag},
    };
    for (const auto& [h, tag] : highlights) {
        // Set before the first highlight starts, so none can finish without a delegate to report
        // to.
        h->setDelegate(asDelegate());
        l->addChild(h, 0, tag);
    }
    l->setVisible(true);
    // Only the hint is started; the others wait in the layer until highlightIsOver reaches them.
    startHighlight(kStepFourTag, kHintTag);
}

void Tutorial::completeStepFour()
{
    auto l = layer(kStepFourTag);
    // Relies on the tags of the stars and the timer lying between those of the hint and the
    // restart; a highlight tagged outside that range would stay in the layer.
    for (int tag = kHintTag; tag <= kRestartTag; ++tag) {
        // Cut off before the removal, so a highlight that is being taken down cannot report its
        // end and start the next one.
        if (auto h = std::dynamic_pointer_cast<TutorialHighlight>(l->getChildByTag(tag))) h->setDelegate({});
        // Tested first, so nothing is asked to be removed that is not there.
        if (l->getChildByTag(tag)) l->removeChildByTag(tag, true);
    }
    l->setVisible(false);
}

// Follows step 4 with a single highlight, so nothing is chained after it here.
void Tutorial::showStepFive()
{
    auto l = layer(kStepFiveTag);
    auto h = TutorialHighlightPro::highlight();
    h->setDelegate(asDelegate());
    l->addChild(h, 0, kProTag);
    l->setVisible(true);
    startHighlight(kStepFiveTag, kProTag);
}

// Takes the highlight down in the same order as step 4, then marks the Pro tutorial as completed.
// The mark is set even if the highlight is already gone, so ending the step always counts as
// having completed it.
void Tutorial::completeStepFive()
{
    auto l = layer(kStepFiveTag);
    if (auto h = std::dynamic_pointer_cast<TutorialHighlight>(l->getChildByTag(kProTag))) h->setDelegate({});
    if (l->getChildByTag(kProTag)) l->removeChildByTag(kProTag, true);
    l->setVisible(false);
    // Saved with the game state's next save.
    progress::GameData::getGameState()->setProModeTutorialCompleted(true);
}

} // namespace play
