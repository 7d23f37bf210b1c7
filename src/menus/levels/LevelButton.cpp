/*
 * Builds a level button from one image and a set of tagged children, and changes its look by
 * showing and hiding them. A new button is locked until markAsUnlocked is called. The completion
 * marks and the statistics line belong to LevelMarks, which works on this node's children, so
 * those methods merely pass the button on. A tap reaches the delegate through activate, not
 * through the menu callback, which is left empty.
 */
#include "menus/levels/LevelButton.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "menus/levels/LevelMarks.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kBigFont = "myriadpro_big.fnt";
constexpr const char* kSmallFont = "myriadpro_small.fnt";
// Phone points; a tablet doubles them.
constexpr engine::Vec2 kNumberPlace{32, 28}, kLockPlace{32, 32};

float unit() { return PDHelper::currentDeviceIsiPad() ? 2.0f : 1.0f; }

engine::SpriteRef picture(const std::string& name)
{
    return MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(name));
}

} // namespace

LevelButtonRef LevelButton::buttonWithID(int levelID)
{
    std::string file = PDHelper::convertImageFilenameForCurrentDevice(kImage);
    auto normal = MenuArt::fileSprite(file);
    // A second sprite of the same image, so that the rollover highlight changes the pressed look
    // and leaves the normal one as it is.
    auto selected = MenuArt::fileSprite(file);
    MenuButton::createRolloverHighlightFromImage(file, *selected);
    auto button = std::make_shared<LevelButton>(normal, selected, nullptr, Callback{});
    button->initWithID(levelID);
    return button;
}

// Hidden children count as well, so the result stays the same when marks are switched on or off.
// The search starts at 0, which is also the answer if none of the children exist. The statistics
// line is not among the tags.
float LevelButton::marksTop() const
{
    float top = 0;
    for (int tag : {kNumberTag, kLockTag, kCompleteTag, kInProgressTag, kSilverTag, kGoldTag, kCheatedTag})
        if (auto mark = getChildByTag(tag)) top = std::max(top, mark->boundingBox().maxY());
    return top;
}

void LevelButton::initWithID(int levelID)
{
    m_levelID = levelID;
    float u = unit();
    // The big font serves tablets and also phones whose content scale factor is 2.
    bool bigFont = PDHelper::currentDeviceIsiPad() || engine::Director::shared().getContentScaleFactor() == 2.0f;
    auto number = MenuArt::label(bigFont ? kBigFont : kSmallFont, std::to_string(levelID));
    number->setPosition(kNumberPlace * u);
    number->setVisible(false);
    addChild(number, 0, kNumberTag);

    auto lock = picture("level_button_lock_icon.png");
    lock->setPosition(kLockPlace * u);
    addChild(lock, 0, kLockTag);
    LevelMarks::addMarks(*this, {0, 0}, true);

    // Comes last because it works on the children added above, and it brings the icon, the flag
    // and the enabled state into agreement.
    markAsLocked();
}

void LevelButton::setChildVisible(int tag, bool visible)
{
    if (auto child = getChildByTag(tag)) child->setVisible(visible);
}

// Lock icon, number, flag and enabled state change together here and in markAsUnlocked; changing
// one alone would leave a button whose look and behaviour disagree.
void LevelButton::markAsLocked()
{
    setChildVisible(kLockTag, true);
    setChildVisible(kNumberTag, false);
    m_isLocked = true;
    setEnabled(false);
}

void LevelButton::markAsUnlocked()
{
    setChildVisible(kLockTag, false);
    setChildVisible(kNumberTag, true);
    m_isLocked = false;
    setEnabled(true);
}

void LevelButton::markAsCompletedInMode(int mode) { LevelMarks::markAsCompletedInMode(*this, mode); }

void LevelButton::markAsCheated() { LevelMarks::markAsCheated(*this); }

void LevelButton::markAsInProgress() { LevelMarks::markAsInProgress(*this); }

void LevelButton::clearMarks() { LevelMarks::clearMarks(*this); }

void LevelButton::showStars(int n) { LevelMarks::showStars(*this, n); }

void LevelButton::setLevelTime(float seconds) { LevelMarks::setLevelTime(*this, seconds); }

void LevelButton::setScore(unsigned score) { LevelMarks::setScore(*this, score); }

void LevelButton::toggleStats() { LevelMarks::toggleStats(*this); }

void LevelButton::activate()
{
    MenuButton::activate();
    // The enabled state is read after the base class has run. A locked button is disabled and so
    // reports nothing, and a delegate that no longer exists is skipped.
    if (isEnabled())
        if (auto d = m_delegate.lock()) d->levelButtonClicked(m_levelID);
}

void LevelButton::dumpState(nlohmann::json& state) const
{
    MenuButton::dumpState(state);
    state["levelID"] = m_levelID;
    state["isLocked"] = m_isLocked;
    LevelMarks::dumpMarks(*this, state);
}
