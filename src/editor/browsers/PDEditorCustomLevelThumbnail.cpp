/*
 * Turns a browser thumbnail into a level button: the base class builds its card first, then
 * initWithID swaps, scales or removes the parts. The marks for mode, stars, time and score are
 * left to LevelMarks, which receives this node each time and adds them at the end of initWithID.
 * Two base methods are overridden with empty bodies, so calls to them cannot put back a card or a
 * name.
 */
#include "editor/browsers/PDEditorCustomLevelThumbnail.h"

#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "menus/levels/LevelMarks.h"

#include <nlohmann/json.hpp>

namespace {
constexpr engine::Color3B kWhite{255, 255, 255};
}

void PDEditorCustomLevelThumbnail::initWithID(std::uint32_t id, const std::string& path)
{
    PDLoadLevelThumbnail::initWithID(id, path);
    // The level grid's button picture in place of the card.
    auto old = getIcon();
    auto button = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(kButtonPicture));
    if (old) {
        // The old icon's place is copied before the icon is removed, and the button then takes
        // over its tag.
        button->setPosition(old->getPosition());
        removeChild(old.get(), true);
    }
    addChild(button, kButtonZ, kIconTag);
    engine::Size icon = button->boundingBox().size;

    if (auto cross = getDeleteButton()) {
        // The cross sits up and to the left of the thumbnail's origin: an icon 120 by 120 puts it
        // at (-30, 30).
        cross->setPosition(-kDeleteButtonShare * icon.width, kDeleteButtonShare * icon.height);
        cross->setScale(kDeleteButtonScale);
    }
    // This multiplies the scale the base class has set, while the loading screen's scale below
    // replaces it.
    if (auto touchArea = getInvisibleButton()) touchArea->setScale(touchArea->getScale() * kInvisibleButtonShare);
    if (auto loading = getLoadingScreen()) loading->setScale(kLoadingScreenScale);
    removeChildByTag(kNameLabelTag, true);
    // Marks from the button's lower-left corner, as on the level grid.
    LevelMarks::addMarks(*this, button->getPosition() - engine::Vec2{icon.width / 2, icon.height / 2}, false);
}

void PDEditorCustomLevelThumbnail::callDelegatedClickMethod()
{
    PDLoadLevelThumbnail::callDelegatedClickMethod();
    // The base class handles the click first; the delegate is told afterwards, if there is one.
    if (auto d = delegate()) d->levelpackThumbnailWasClickedWithID(getLevelpackID());
}

void PDEditorCustomLevelThumbnail::markAsCompletedInMode(int mode) { LevelMarks::markAsCompletedInMode(*this, mode); }
void PDEditorCustomLevelThumbnail::markAsCheated() { LevelMarks::markAsCheated(*this); }
void PDEditorCustomLevelThumbnail::showStars(int stars) { LevelMarks::showStars(*this, stars); }
void PDEditorCustomLevelThumbnail::setLevelTime(float seconds) { LevelMarks::setLevelTime(*this, seconds); }
void PDEditorCustomLevelThumbnail::setScore(unsigned score) { LevelMarks::setScore(*this, score); }
void PDEditorCustomLevelThumbnail::toggleStats() { LevelMarks::toggleStats(*this); }

void PDEditorCustomLevelThumbnail::addNewCardGraphics(const std::optional<std::string>&) {}

void PDEditorCustomLevelThumbnail::changeLevelpackNameTo(const std::string&) {}

void PDEditorCustomLevelThumbnail::addLevelPicture(const engine::Image& picture, engine::Color3B)
{
    // The colour passed in is ignored and white used instead, so the picture does not follow the
    // theme.
    PDLoadLevelThumbnail::addLevelPicture(picture, kWhite);
    // The share is applied on top of the base class's fit, so it has to come after that call.
    if (auto p = getPicture()) p->setScale(p->getScale() * kPictureShare);
}

void PDEditorCustomLevelThumbnail::dumpState(nlohmann::json& state) const
{
    PDLoadLevelThumbnail::dumpState(state);
    LevelMarks::dumpMarks(*this, state);
}
