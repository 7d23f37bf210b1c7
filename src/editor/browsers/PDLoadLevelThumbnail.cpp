/*
 * Shows one saved level as a card and holds its picture only while wanted. loadLevelData puts up
 * the loading look and submits a read; initializeWithLevelData takes the answer, swaps the card,
 * adds picture and name and tells the delegate. unloadLevelData may come while a read is out, so
 * two flags are kept apart: m_isLoading says the card waits for a result, m_readOut that a worker
 * still owes an answer. Delete mode runs beside this: it wobbles the icon, blocks opening and
 * leaves the deleting to the delegate.
 */
#include "editor/browsers/PDLoadLevelThumbnail.h"

#include "editor/widgets/LabelPlate.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/render/Texture.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"
#include "platform/data/Files.h"
#include "platform/host/Workers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Keeps the card behind siblings with a higher order, such as the delete button at 1, even when it
// is swapped in after them.
constexpr int kIconZ = -100;

// What a read hands back: the record, or none for an unreadable file; a read
// cancelled on the worker says so, so its place is freed all the same.
struct ReadResult {
    PDEditorLevelDataRef record;
    bool cancelled = false;
};

// Drops the last `count` characters of UTF-8 text, never half a character.
void dropLastCharacters(std::string& text, std::size_t count)
{
    for (std::size_t i = 0; i < count && !text.empty(); ++i) {
        // Steps back over continuation bytes (10xxxxxx) to the lead byte. For "né", bytes 6E C3
        // A9, end goes from 2 to 1 and the erase leaves "n".
        std::size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.erase(end);
    }
}

} // namespace

void PDLoadLevelThumbnail::initWithID(std::uint32_t id, const std::string& path)
{
    // No icon file: the fallback card shows until the level's own is read.
    PDEditorThemeThumbnail::initWithID(id, std::nullopt);
    m_dataFilename = path;
    m_isLoaded = m_isLoading = m_isCanceled = m_inDeletionState = m_unreadable = m_readOut = false;

    // The button is a child of this thumbnail, so a strong pointer in its callback would make the
    // two keep each other alive. self() needs a shared owner, which levelpackThumbnailWithID sets
    // up before it calls here.
    std::weak_ptr<PDLoadLevelThumbnail> weak = std::static_pointer_cast<PDLoadLevelThumbnail>(self());
    auto cross = PDEditorLoadLevelDeleteButton::buttonWithTarget([weak](PDInvisibleButton*) {
        if (auto t = weak.lock()) t->deleteButtonClicked();
    });
    engine::Size icon = getIcon() ? getIcon()->boundingBox().size : engine::Size{};
    // An icon of 100 by 80 puts the cross at (-40, 32), towards its upper left corner.
    cross->setPosition(-kDeleteButtonShare * icon.width, kDeleteButtonShare * icon.height);
    cross->hideInstantly();
    addChild(cross, 1, kDeleteButtonTag);
}

PDInvisibleButtonRef PDLoadLevelThumbnail::initializeInvisibleButton()
{
    std::weak_ptr<PDLoadLevelThumbnail> weak = std::static_pointer_cast<PDLoadLevelThumbnail>(self());
    return PDInvisibleButton::invisibleButtonWithTarget(
        [weak](PDInvisibleButton*) { if (auto t = weak.lock()) t->invisibleButtonClicked(); },
        [weak](PDInvisibleButton*) { if (auto t = weak.lock()) t->invisibleButtonRollover(); },
        [weak](PDInvisibleButton*) { if (auto t = weak.lock()) t->invisibleButtonRollout(); },
        [weak](PDInvisibleButton*) { if (auto t = weak.lock()) t->initializeDeleteSequence(); });
}

void PDLoadLevelThumbnail::initializeDeleteSequence()
{
    if (auto d = loadLevelDelegate()) d->initializeDeletionSequence();
}

void PDLoadLevelThumbnail::invisibleButtonClicked()
{
    // Only a level that has been read can be opened, and none in delete mode.
    if (m_inDeletionState || m_isLoading || !m_isLoaded || m_unreadable) return;
    PDEditorThemeThumbnail::invisibleButtonClicked();
}

void PDLoadLevelThumbnail::callDelegatedClickMethod()
{
    // Makes no check of its own: whether a level may be opened is decided in
    // invisibleButtonClicked.
    if (auto d = loadLevelDelegate()) d->thumbnailClicked(*this);
}

bool PDLoadLevelThumbnail::loadLevelData(platform::Workers& readers)
{
    // m_readOut also blocks a card whose read was cancelled, so one thumbnail has at most one read
    // out. True comes back only when a read was submitted, and that read is later answered through
    // levelDataLoaded; the missing-file path returns false and makes no such call.
    if (m_isLoaded || m_isLoading || m_readOut) return false;
    show();
    showLoadingScreen();
    if (!platform::Files::exists(m_dataFilename)) {
        // Gone since the list was made: the empty card, and no place taken.
        finishAsEmpty();
        return false;
    }
    m_isLoading = true;
    m_readOut = true;
    // Shared with the worker, which may still look at the flag after the thumbnail has gone.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancelFlag = cancel;
    readers.submit(
        std::weak_ptr<PDLoadLevelThumbnail>(std::static_pointer_cast<PDLoadLevelThumbnail>(self())),
        [path = m_dataFilename, cancel] {
            ReadResult result;
            // A read cancelled while still queued ends here without opening the file; the second
            // check drops a record whose cancel came during the read.
            if (cancel->load()) {
                result.cancelled = true;
                return result;
            }
            result.record = PDEditorLevelData::getSavedLevelThumbnailData(path);
            if (cancel->load()) {
                result.record.reset();
                result.cancelled = true;
            }
            return result;
        },
        [](PDLoadLevelThumbnail& thumbnail, ReadResult result) {
            thumbnail.initializeWithLevelData(result.record, result.cancelled);
        });
    return true;
}

void PDLoadLevelThumbnail::unloadLevelData()
{
    // m_isCanceled is for the main thread, the shared flag for the worker. m_readOut stays set on
    // purpose: until the old answer arrives, loadLevelData refuses a new read, so a late result
    // cannot be taken for a newer one.
    if (m_isLoading) {
        m_isCanceled = true;
        if (m_cancelFlag) m_cancelFlag->store(true);
    }
    m_isLoaded = false;
    m_isLoading = false;
    m_unreadable = false;
    if (m_inDeletionState) hideDeletionState();
    clearLoadedLevelData();
    hide();
}

void PDLoadLevelThumbnail::initializeWithLevelData(const PDEditorLevelDataRef& record, bool cancelledOnWorker)
{
    // Holds the thumbnail until the end, in case the delegate lets go of it during
    // levelDataLoaded.
    auto keep = self();
    // Cleared before the delegate is told, so it can call loadLevelData on this same thumbnail
    // from levelDataLoaded.
    m_readOut = false;
    m_cancelFlag.reset();
    hideLoadingScreen();
    m_isLoading = false;
    // Both are needed: a cancel set after the worker's last check arrives with cancelledOnWorker
    // false, and m_isCanceled alone still catches it.
    if (m_isCanceled || cancelledOnWorker) {
        m_isLoaded = false;
        m_isCanceled = false;
        changeLevelpackNameTo("");
        clearLoadedLevelData();
    } else if (!record) {
        finishAsEmpty();
    } else {
        m_isLoaded = true;
        m_unreadable = false;
        // The order matters: swapping the card removes the old icon with the picture hung on it,
        // and the name's width limit is taken from the new icon.
        addNewCardGraphics(PDEditorLevelData::getCardImageFilenameFromThemeID(record->theme));
        if (record->thumbnail)
            addLevelPicture(*record->thumbnail, PDEditorLevelData::getCardColorFromThemeID(record->theme));
        changeLevelpackNameTo(record->levelName);
    }
    if (auto d = loadLevelDelegate()) d->levelDataLoaded(*this);
}

void PDLoadLevelThumbnail::finishAsEmpty()
{
    hideLoadingScreen();
    m_isLoading = false;
    // An unreadable file counts as loaded, so loadLevelData does not try it again until
    // unloadLevelData clears the flag; m_unreadable keeps it from being opened.
    m_isLoaded = true;
    m_unreadable = true;
    changeLevelpackNameTo("");
    clearLoadedLevelData();
}

void PDLoadLevelThumbnail::clearLoadedLevelData()
{
    // Takes away the picture alone; the card keeps the look of the last theme set.
    if (auto icon = getIcon()) icon->removeChildByTag(kPictureTag);
}

void PDLoadLevelThumbnail::addLevelPicture(const engine::Image& picture, engine::Color3B colour)
{
    // The saved thumbnail has canvas pixels; on a retina screen two of them make a point.
    float scale = engine::Director::shared().getContentScaleFactor();
    addThumbnail(engine::Texture::create(picture, scale), colour);
    // A file from elsewhere may carry a picture of any size: it never spills over the card.
    auto shown = getPicture();
    auto icon = getIcon();
    if (!shown || !icon) return;
    engine::Size room = icon->getContentSize(), size = shown->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    // The smaller ratio makes both sides fit: a 400 by 200 picture in a 200 by 150 card gives
    // min(0.5, 0.75) = 0.5. Smaller pictures are not enlarged. Content sizes serve here because
    // the picture is the icon's child and takes on its scale.
    const float fit = std::min(room.width / size.width, room.height / size.height);
    if (shown->getScale() > fit) shown->setScale(fit);
}

void PDLoadLevelThumbnail::addNewCardGraphics(const std::optional<std::string>& cardName)
{
    if (!cardName || cardName->empty()) return;
    auto card = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(*cardName + kNoImageSuffix, true));
    // An image without width leaves the present card in place, as does a missing name above.
    if (card->getContentSize().width <= 0) return;
    auto old = getIcon();
    if (old) {
        card->setPosition(old->getPosition());
        card->setScale(old->getScale());
        removeChild(old.get(), true);
    }
    // Hidden while the loading look shows; hiding that shows the icon.
    card->setVisible(!isLoadingScreenShown());
    addChild(card, kIconZ, kIconTag);
}

void PDLoadLevelThumbnail::showLoadingScreen()
{
    PDEditorThemeThumbnail::showLoadingScreen();
    if (auto name = getChildByTag<engine::LabelBMFont>(kNameLabelTag))
        name->setString(LocalizationHelper::localizeString(kLoadingLabelKey));
    if (auto icon = getIcon()) icon->setVisible(false);
}

void PDLoadLevelThumbnail::hideLoadingScreen()
{
    PDEditorThemeThumbnail::hideLoadingScreen();
    if (auto icon = getIcon()) icon->setVisible(true);
}

void PDLoadLevelThumbnail::changeLevelpackNameTo(const std::string& text)
{
    auto label = getChildByTag<engine::LabelBMFont>(kNameLabelTag);
    if (!label) return;
    label->setString(text);
    auto icon = getIcon();
    if (!icon) return;
    // With an icon 100 wide the limit is 140; a maximum of 120 lowers it to 120.
    float limit = kNameWidthShare * icon->boundingBox().size.width;
    if (m_maximumNameWidth > 0) limit = std::min(limit, m_maximumNameWidth);
    std::string shortened = text;
    // Measures again after each cut of two characters, so "Cavern" becomes "Cave", then "Ca". An
    // empty text ends the loop even if the limit is 0.
    while (!shortened.empty() && label->boundingBox().size.width > limit) {
        dropLastCharacters(shortened, kNameCutCharacters);
        label->setString(shortened);
    }
    // The name stands below the card on the desk: a dark plate under it, faded with it.
    label->setCascadeOpacityEnabled(true);
    LabelPlate::under(*label, kNamePlateFrame, LabelPlate::Fit::Line, kNamePlateMargins);
}

void PDLoadLevelThumbnail::showDeletionState()
{
    m_inDeletionState = true;
    if (auto icon = getIcon()) {
        // Stops a wobble already running, so a second call does not put two on the same icon.
        icon->stopActionByTag(kWobbleActionTag);
        // Swings to -4, 0, 4 and 0 degrees in steps of 0.1 seconds, 0.4 a round. The angles are
        // absolute, so rounds do not add up to a drift.
        auto wobble = engine::RepeatForever::create(engine::Sequence::create(
            {engine::RotateTo::create(kWobbleStepSeconds, -kWobbleDegrees), engine::RotateTo::create(kWobbleStepSeconds, 0),
             engine::RotateTo::create(kWobbleStepSeconds, kWobbleDegrees), engine::RotateTo::create(kWobbleStepSeconds, 0)}));
        wobble->setTag(kWobbleActionTag);
        icon->runAction(wobble);
    }
    if (auto cross = getDeleteButton()) {
        cross->showWithEasing();
        if (!PDHelper::currentDeviceIsiPad()) cross->setScale(kPhoneDeleteButtonScale);
    }
    if (auto button = getInvisibleButton()) {
        button->rollout();
        button->disable();
    }
}

void PDLoadLevelThumbnail::hideDeletionState()
{
    m_inDeletionState = false;
    if (auto cross = getDeleteButton()) cross->hideWithEasing();
    if (auto icon = getIcon()) {
        icon->stopActionByTag(kWobbleActionTag);
        // The wobble may have been stopped in mid-swing, which would leave the card tilted by up
        // to 4 degrees.
        icon->setRotation(0);
    }
    if (auto button = getInvisibleButton()) button->enable();
}

void PDLoadLevelThumbnail::deleteButtonClicked()
{
    // The cross leaves with easing, so a click can still come after delete mode has ended.
    if (!m_inDeletionState) return;
    if (auto d = loadLevelDelegate()) d->deleteThumbnail(*this);
}

float PDLoadLevelThumbnail::hideWithDuration(float duration)
{
    if (auto cross = getDeleteButton()) {
        if (duration > 0) cross->hideWithEasing();
        else cross->hideInstantly();
    }
    return PDEditorThemeThumbnail::hideWithDuration(duration);
}

void PDLoadLevelThumbnail::dumpState(nlohmann::json& state) const
{
    PDEditorThemeThumbnail::dumpState(state);
    state["dataFilename"] = m_dataFilename;
    state["isLoaded"] = m_isLoaded;
    state["isLoading"] = m_isLoading;
    // After an unload during a read this is true while isLoading is false, until the worker's
    // answer comes back.
    state["isCanceled"] = m_isCanceled;
    state["inDeletionState"] = m_inDeletionState;
    state["unreadable"] = m_unreadable;
    state["hasPicture"] = getPicture() != nullptr;
}
