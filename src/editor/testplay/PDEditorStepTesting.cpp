/*
 * Runs one test game per showing of the step. After the slide-in, initializeLevel puts up the
 * popup and fetches the picture a frame later, and starLevelWithImage builds the level and starts
 * the per-frame update that offers the auto-solve button. The level reports its win back through
 * levelCompleted, which reveals the next and retake buttons. m_showing numbers the showings, so
 * preparation begun in one that has ended is dropped; hiding resets the per-showing flags and the
 * level is removed once the hide is complete.
 */
#include "editor/testplay/PDEditorStepTesting.h"

#include "editor/level/PDEditorAchievementsHandler.h"
#include "editor/testplay/PDEditorCompleteLevelButton.h"
#include "editor/menus/PDEditorSetThemeButton.h"
#include "editor/steps/PDEditorStepNavigationButton.h"
#include "editor/widgets/PDEditorProcessingPopup.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/Menu.h"
#include "frame/analytics/LogAPIHelper.h"
#include "frame/text/LocalizationHelper.h"

namespace {

std::string tr(const char* key) { return LocalizationHelper::localizeString(key); }

// Wraps a member function as a menu callback. The buttons are descendants of the step, so a strong
// pointer here would form a cycle and keep the step alive.
template <typename Step>
std::function<void(engine::MenuItem*)> action(const std::weak_ptr<engine::Node>& weak, void (Step::*op)())
{
    return [weak, op](engine::MenuItem*) {
        if (auto self = std::static_pointer_cast<Step>(weak.lock())) (self.get()->*op)();
    };
}

} // namespace

void PDEditorStepTesting::init()
{
    const engine::Size window = engine::Director::shared().getWinSize();
    std::weak_ptr<engine::Node> weak = weak_from_this();

    // The level gets a fixed parent, added first so that it is drawn beneath the popup and the
    // menu, which share its z order.
    addChild(engine::Node::create(), 0, kLevelHolderTag);

    auto popup = PDEditorProcessingPopup::processingPopup();
    popup->placeInWindowCentre();
    popup->hideInstantly();
    addChild(popup, 0, kProcessingPopupTag);

    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    auto next = PDEditorStepNavigationButton::nextStepButtonWithTarget(action(weak, &PDEditorStepTesting::nextButtonClicked));
    next->setPosition(kNextButtonAt.x * window.width, kNextButtonAt.y * window.height);
    next->setVisiblePosition(next->getPosition());
    menu->addChild(next, 0, kNextButtonTag);

    auto solve = play::HintButton::buttonWithTarget<PDEditorCompleteLevelButton>(
        action(weak, &PDEditorStepTesting::hintButtonClicked));
    solve->setHintsNumber(0);
    solve->setAnchorPoint({0, 0});
    solve->setPosition(0, 0);
    solve->hideQuick();
    menu->addChild(solve, 0, kAutoSolveButtonTag);

    auto retake = PDEditorSetThemeButton::buttonWithIconImage({}, tr("editor_retake_image_button"),
                                                              action(weak, &PDEditorStepTesting::retakeImageButtonClicked));
    retake->setPosition(kRetakeButtonAt.x * window.width, kRetakeButtonAt.y * window.height);
    retake->setVisiblePosition(retake->getPosition());
    retake->hideInstantly();
    menu->addChild(retake, 0, kRetakeButtonTag);
    addChild(menu, 0, kMenuTag);

    setIgnoredObjects({kProcessingPopupTag, kRetakeButtonTag, kAutoSolveButtonTag, kNextButtonTag});
}

float PDEditorStepTesting::showWithDuration(float duration)
{
    // Paired with showLevelCanvas in completeHidingAnimation.
    if (auto editor = delegate()) editor->hideLevelCanvas();
    const float d = PDEditorStep::showWithDuration(duration);
    // The number is taken after the increment. If this showing is 1 and the step hides before the
    // delay is over, m_showing becomes 2 and the action finds its 1 outdated.
    const unsigned showing = ++m_showing;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Waits for the slide-in to finish, so the work of making a level does not disturb it.
    runAction(engine::Sequence::create({engine::DelayTime::create(d), engine::CallFunc::create([weak, showing] {
                                            auto self = std::static_pointer_cast<PDEditorStepTesting>(weak.lock());
                                            if (self && self->m_showing == showing) self->initializeLevel();
                                        })}));
    return d;
}

float PDEditorStepTesting::hideWithDuration(float /*duration*/)
{
    if (auto level = getCurrentLevel()) level->hide();
    // Stops the auto-solve check while the level goes away.
    unscheduleUpdate();
    ++m_showing;  // a level still being prepared is not shown any more
    m_hintDisplayed = false;
    // The choice of picture holds for one showing; the steps manager sets it again when it is
    // wanted.
    m_useFilteredImageDirectly = false;
    PDEditorStep::hideWithDuration(kHideDuration);
    // Returns the fixed 1.5 s rather than the duration passed in, so a caller that waits for the
    // result waits for the real hide.
    return kHideDuration;
}

void PDEditorStepTesting::completeHidingAnimation()
{
    // The level is removed only now because its own hide, started in hideWithDuration, needs it in
    // the scene.
    removeCurrentLevel();
    if (auto editor = delegate()) editor->showLevelCanvas();
    PDEditorStep::completeHidingAnimation();
}

void PDEditorStepTesting::initializeLevel()
{
    showProcessingPopup(tr("editor_label_starting_level"));
    // The canvas read-back needs the renderer's thread, so it runs on the
    // next frame, after the popup has been drawn once.
    const unsigned showing = m_showing;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    runAction(engine::Sequence::create({engine::DelayTime::create(0), engine::CallFunc::create([weak, showing] {
                                            auto self = std::static_pointer_cast<PDEditorStepTesting>(weak.lock());
                                            if (!self || self->m_showing != showing) return;
                                            // The editor is looked up when the action runs, since
                                            // it may have gone in the meantime.
                                            auto editor = self->delegate();
                                            if (!editor) return;
                                            // The flag picks the stored picture; otherwise the
                                            // canvas is read, which includes what was erased.
                                            EditorImageRef image = self->m_useFilteredImageDirectly
                                                                       ? editor->getCurrentLevelImage()
                                                                       : editor->getCurrentLevelImageFromCanvas();
                                            // Without a picture there is no level; the popup says so until the step is left.
                                            if (image && !image->empty()) self->starLevelWithImage(*image);
                                        })}));
}

void PDEditorStepTesting::starLevelWithImage(const engine::Image& image)
{
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Scheduled before the level is built, and the popup stays up over the level's first moments.
    runAction(engine::Sequence::create({engine::DelayTime::create(kPopupHideDelay), engine::CallFunc::create([weak] {
                                            if (auto self = std::static_pointer_cast<PDEditorStepTesting>(weak.lock()))
                                                self->hideProcessingPopup();
                                        })}));
    auto editor = delegate();
    // White when there is no editor to ask.
    const engine::Color3B colour = editor ? editor->getLevelColor() : engine::Color3B{255, 255, 255};
    // Keeps one level under the holder, so the lookup by kLevelTag cannot find an earlier one.
    removeCurrentLevel();
    auto level = PDEditorLevel::levelWithImage(image, colour, false);
    level->setDelegate(std::dynamic_pointer_cast<play::GameLevelDelegate>(shared_from_this()));
    if (auto holder = getChildByTag(kLevelHolderTag)) holder->addChild(level, 0, kLevelTag);
    level->show();
    // From here update runs each frame until hideWithDuration stops it.
    scheduleUpdate();
}

void PDEditorStepTesting::update(float /*dt*/)
{
    auto level = getCurrentLevel();
    // The flag makes the offer a single one: after a click hides the button, it does not come back
    // in this showing.
    if (!level || m_hintDisplayed) return;
    // Strictly more than the limit: at 5.0 s nothing happens, at 5.01 s the button appears. A
    // finished level gets no offer.
    if (level->getPlayTime() > kAutoSolveAfter && !level->isCompleted()) {
        showButton(kAutoSolveButtonTag);
        m_hintDisplayed = true;
    }
}

void PDEditorStepTesting::hintButtonClicked()
{
    LogAPIHelper::editorClickAutoSolve();
    auto level = getCurrentLevel();
    // A click while the hint is already running is logged but starts nothing.
    if (!level || level->isInHintMode()) return;
    level->showHint();
    hideButton(kAutoSolveButtonTag);
}

void PDEditorStepTesting::levelCompleted()
{
    LogAPIHelper::editorLevelCompletedPreview();
    // Covers a win that comes while the button is still on offer.
    hideButton(kAutoSolveButtonTag);
    showButton(kNextButtonTag);
    showButton(kRetakeButtonTag);
    auto editor = delegate();
    if (!editor) return;
    // Counted once for the level, however often it is tested again.
    if (editor->playingNewLevel()) PDEditorAchievementsHandler::sharedAchievementsHandler().levelCreated();
    // Marked after the question above, so playingNewLevel answers for the state before this win.
    editor->markLevelAsCompleted();
}

void PDEditorStepTesting::nextButtonClicked()
{
    LogAPIHelper::editorClickNextAfterPreview();
    // The step does not choose its successor; in the manager's order testing at index 1 is
    // followed by index 2, action selection.
    postShowNextStep();
}

void PDEditorStepTesting::retakeImageButtonClicked()
{
    LogAPIHelper::editorClickChangeImageButton();
    if (auto editor = delegate()) editor->startNewLevel();
}

PDEditorLevelRef PDEditorStepTesting::getCurrentLevel() const
{
    auto holder = getChildByTag(kLevelHolderTag);
    return holder ? holder->getChildByTag<PDEditorLevel>(kLevelTag) : nullptr;
}

void PDEditorStepTesting::removeCurrentLevel()
{
    if (auto level = getCurrentLevel()) level->removeFromParentAndCleanup(true);
}

void PDEditorStepTesting::showButton(int tag)
{
    auto menu = getChildByTag(kMenuTag);
    auto item = menu ? menu->getChildByTag(tag) : nullptr;
    // The auto-solve button and the editor's menu buttons are tried as separate types. A missing
    // menu or tag leaves item null, both casts then give null and nothing happens.
    if (auto solve = std::dynamic_pointer_cast<play::HintButton>(item)) solve->show();
    else if (auto button = std::dynamic_pointer_cast<PDEditorMenuButton>(item)) button->show();
}

void PDEditorStepTesting::hideButton(int tag)
{
    auto menu = getChildByTag(kMenuTag);
    auto item = menu ? menu->getChildByTag(tag) : nullptr;
    if (auto solve = std::dynamic_pointer_cast<play::HintButton>(item)) solve->hide();
    else if (auto button = std::dynamic_pointer_cast<PDEditorMenuButton>(item)) button->hide();
}

void PDEditorStepTesting::showProcessingPopup(const std::string& text)
{
    if (auto p = getChildByTag<PDEditorProcessingPopup>(kProcessingPopupTag)) {
        p->setLabelTextTo(text);
        p->show();
    }
}

void PDEditorStepTesting::hideProcessingPopup()
{
    if (auto p = getChildByTag<PDEditorProcessingPopup>(kProcessingPopupTag)) p->hide();
}
