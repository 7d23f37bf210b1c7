/*
 * Builds the card of one level pack from its data and the player's progress, and animates it open
 * and shut. Pictures lie in a background container, texts and icon in a content container, so the
 * tint can cover the content and leave the picture alone. The images are loaded during init or,
 * for an async card, by a later startAsyncLoading; either way the tint comes after the icon is in
 * place. Presses, the end of loading and the end of hiding are passed to the delegate with the
 * pack's ID. Callbacks hold the card weakly, so a pending one does not keep it alive.
 */
#include "menus/packs/PDLevelpackCard.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/Menu.h"
#include "engine/render/TextureCache.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/text/PDGameFontsManager.h"
#include "frame/ui/PDHelper.h"
#include "frame/ui/PDInvisibleButton.h"
#include "menus/common/MenuArt.h"
#include "play/hud/TimePanel.h"
#include "menus/packs/PDLevelpackCardCloseButton.h"
#include "menus/packs/PDLevelpackCardPlayButton.h"
#include "menus/packs/PDLevelpackThumbnail.h"
#include "platform/host/Log.h"
#include "progress/catalogue/GameData.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* kBarEmptyFrame = "levelpack_progressbar_empty.png";
constexpr const char* kBarFullFrame = "levelpack_progressbar_full.png";
constexpr const char* kStarFrame = "levelpack_star.png";

engine::LabelBMFontRef elementLabel(int element, const std::string& text)
{
    auto label = MenuArt::label(PDGameFontsManager::getFontFilenameForLabel(element), text);
    PDHelper::applyTransformationsOnDisplayObject(*label, element);
    // The card opens centred on a page, on whole points: its lines keep to whole pixels there.
    BitmapLabelHelper::alignToPixels(*label);
    return label;
}

engine::SpriteRef elementFrame(int element, const std::string& frame)
{
    auto sprite = MenuArt::sheetSprite(frame);
    PDHelper::applyTransformationsOnDisplayObject(*sprite, element);
    return sprite;
}

std::string ratio(long a, long b) { return std::to_string(a) + "/" + std::to_string(b); }

} // namespace

PDLevelpackCardRef PDLevelpackCard::cardForLevelpackData(const progress::LevelPack& pack, int id, bool withClose,
                                                         bool async)
{
    // The card must belong to a shared pointer before init runs, because init takes weak
    // references to it through self().
    auto card = std::make_shared<PDLevelpackCard>();
    card->initWithLevelpackData(pack, id, withClose, async);
    return card;
}

// Has to run before anything is added to either container. The background goes in first, at the
// same z order, so the content is drawn over it.
void PDLevelpackCard::initWithCardBase()
{
    addChild(engine::Node::create(), 0, kBackgroundContainerTag);
    addChild(engine::Node::create(), 0, kContentContainerTag);
}

std::string PDLevelpackCard::formatScore(std::uint32_t score)
{
    std::string digits = std::to_string(score);
    if (score <= 999) return digits;
    // Cutting the last three digits from the text keeps their zeros: 12045 gives 12 and "045", so
    // "12,045".
    return std::to_string(score / 1000) + "," + digits.substr(digits.size() - 3);
}

void PDLevelpackCard::initWithLevelpackData(const progress::LevelPack& pack, int id, bool withClose, bool async)
{
    initWithCardBase();
    m_packID = id;
    // The tint and both file names are kept in the card because an async load needs them after
    // init, when the pack reference is no longer at hand.
    m_contentTintColor = pack.plandrelColor();
    m_cardBackgroundImage = PDHelper::convertImageFilenameForCurrentDevice(pack.card());
    m_cardIconImage = PDHelper::convertImageFilenameForCurrentDevice(pack.icon());

    auto state = progress::GameData::getGameState();
    int completed = state->getCompletedLevelsInLevelPackID(id);
    int levels = state->getTotalLevelsInLevelPackID(id);
    int stars = state->getTotalStarsInLevelPackID(id);
    int possible = state->getMaxStarsInLevelPackID(id);
    std::uint32_t score = state->getTotalScoreInLevelPackID(id);
    float time = state->getTotalCorrentPlayTimeForLevelPackID(id);

    auto content = getContentContainer();
    createTitleWithString(LocalizationHelper::localizeString(pack.title()));

    content->addChild(elementFrame(kBarEmpty, kBarEmptyFrame));
    auto full = elementFrame(kBarFull, kBarFullFrame);
    // With 5 of 20 levels done the full bar is drawn at a quarter of its width; a pack without
    // levels gets 0 instead of a division by zero.
    full->setScaleX(levels > 0 ? static_cast<float>(completed) / static_cast<float>(levels) : 0.0f);
    content->addChild(full);
    content->addChild(elementLabel(kProgressLabel, LocalizationHelper::localizeString("levelpack_progress")));
    content->addChild(elementLabel(kProgressText, ratio(completed, levels)));

    content->addChild(elementLabel(kStarsLabel, LocalizationHelper::localizeString("levelpack_stars")));
    auto starsText = elementLabel(kStarsText, ratio(stars, possible));
    content->addChild(starsText);
    auto starIcon = elementFrame(kStarIcon, kStarFrame);
    // The icon's own place is moved right by the width of the text, so it follows the text whether
    // that reads "9/60" or "120/300". The text must have its final scale by then.
    starIcon->setPosition(starIcon->getPositionX() + starsText->boundingBox().size.width, starIcon->getPositionY());
    content->addChild(starIcon);

    content->addChild(elementLabel(kScoreLabel, LocalizationHelper::localizeString("levelpack_score")));
    content->addChild(elementLabel(kScoreText, formatScore(score)));
    content->addChild(elementLabel(kTimeLabel, LocalizationHelper::localizeString("levelpack_time")));
    content->addChild(elementLabel(kTimeText, play::TimePanel::convertAndFormatTime(time)));

    // An async card leaves init without picture, icon or tint, and gets them only once
    // startAsyncLoading is called.
    if (!async) {
        addCardPicture(engine::TextureCache::shared().addImage(m_cardBackgroundImage));
        addIcon(engine::TextureCache::shared().addImage(m_cardIconImage));
        // Colours only what is already in the container, so it has to follow addIcon.
        tintAllContentsWithColor(m_contentTintColor);
    }
    createPlayButtonAndCloseButton(withClose, pack.closeButtonOffset());
    createInvisibleButtonAndMakeWholeCardClickable();
}

void PDLevelpackCard::createTitleWithString(const std::string& title)
{
    auto label = MenuArt::label(PDGameFontsManager::getFontFilenameForLabel(kTitle), title,
                                PDHelper::getAnchorPointForObject(kTitle));
    label->setPosition(PDHelper::getScreenCoordinatesForObject(kTitle));
    float width = PDHelper::getMaximumWidthForLabel(kTitle);
    // A width of 0 or less means no limit. Otherwise the label is resized first, and scaled only
    // if it is still too wide: 300 against 240 is scaled by 0.8.
    if (width > 0) {
        BitmapLabelHelper::resizeLabel(*label, width);
        float w = label->boundingBox().size.width;
        if (w > width) label->setScale(label->getScale() * width / w);
    }
    BitmapLabelHelper::alignToPixels(*label);
    getContentContainer()->addChild(label);
}

void PDLevelpackCard::createPlayButtonAndCloseButton(bool withClose, engine::Vec2 offset, bool withPlay)
{
    // The callbacks are stored in buttons that the card itself owns; a strong reference here would
    // form a cycle and the card would never be freed.
    std::weak_ptr<PDLevelpackCard> weak = std::static_pointer_cast<PDLevelpackCard>(self());
    std::vector<engine::MenuItemRef> items;
    if (withPlay) {
        auto play = PDLevelpackCardPlayButton::playButtonWithTarget([weak](engine::MenuItem*) {
            if (auto c = weak.lock()) c->playButtonClicked();
        });
        PDHelper::applyTransformationsOnDisplayObject(*play, kPlayButton);
        items.push_back(play);
    }
    if (withClose) {
        auto close = PDLevelpackCardCloseButton::buttonWithTarget([weak](engine::MenuItem*) {
            if (auto c = weak.lock()) c->closeButtonClicked();
        });
        PDHelper::applyTransformationsOnDisplayObject(*close, kCloseButton);
        // The pack gives its offset in pixels, so it is converted to points before it is added to
        // the button's usual place.
        close->setPosition(close->getPosition() + PDHelper::convertPixelsCoordinatesToPointsCoordinates(offset));
        items.push_back(close);
    }
    auto menu = engine::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, 0, kButtonsMenuTag);
}

// A press on the card's area does the same as the play button, through the same method.
void PDLevelpackCard::createInvisibleButtonAndMakeWholeCardClickable()
{
    std::weak_ptr<PDLevelpackCard> weak = std::static_pointer_cast<PDLevelpackCard>(self());
    auto button = PDInvisibleButton::invisibleButtonWithTarget([weak](PDInvisibleButton*) {
        if (auto c = weak.lock()) c->playButtonClicked();
    });
    PDHelper::applyTransformationsOnDisplayObject(*button, kWholeCard);
    addChild(button, 0, kWholeCardButtonTag);
}

void PDLevelpackCard::addCardPicture(const engine::TextureRef& texture)
{
    engine::SpriteRef sprite = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    // A picture that cannot be had shows the fallback rather than nothing.
    if (!sprite) sprite = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(PDLevelpackThumbnail::kNoImage));
    sprite->setPosition(0, 0);
    getBackgroundContainer()->addChild(sprite, 0, kCardPictureTag);
}

void PDLevelpackCard::addIcon(const engine::TextureRef& texture)
{
    // A null texture, from a failed load, takes the fallback picture, which then gets the icon's
    // place and tint like any other.
    engine::SpriteRef sprite = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (!sprite) sprite = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(PDLevelpackThumbnail::kNoImage));
    sprite->setPosition(PDHelper::getScreenCoordinatesForObject(kIcon));
    getContentContainer()->addChild(sprite, 0, kIconTag);
}

// Meant for a card built with async set; on any other card it would add a second picture and icon.
void PDLevelpackCard::startAsyncLoading()
{
    // This count must equal the number of requests below, or the card is never reported as loaded.
    // Both counters are set before the first request, so even a callback that came during the call
    // would be counted correctly.
    m_numberOfImagesToLoadAsync = kImagesToLoad;
    m_numberOfImagesLoadedAsync = 0;
    std::weak_ptr<PDLevelpackCard> weak = std::static_pointer_cast<PDLevelpackCard>(self());
    // A failed load still counts as arrived (with the fallback picture), so
    // the card never waits for ever.
    engine::TextureCache::shared().addImageAsync(m_cardBackgroundImage, [weak](engine::TextureRef texture) {
        // The card may be gone before its image arrives; the result is then dropped.
        auto card = weak.lock();
        if (!card) return;
        if (!texture) PDLog("card picture %s could not be loaded", card->m_cardBackgroundImage.c_str());
        // The image goes in before it is counted, because the last arrival starts the tint, which
        // would miss an icon added later.
        card->addCardPicture(texture);
        card->imageArrived();
    });
    engine::TextureCache::shared().addImageAsync(m_cardIconImage, [weak](engine::TextureRef texture) {
        auto card = weak.lock();
        if (!card) return;
        if (!texture) PDLog("card icon %s could not be loaded", card->m_cardIconImage.c_str());
        card->addIcon(texture);
        card->imageArrived();
    });
}

// The two images may arrive in either order; whichever comes second brings the count to the total
// and finishes the load.
void PDLevelpackCard::imageArrived()
{
    ++m_numberOfImagesLoadedAsync;
    if (m_numberOfImagesLoadedAsync == m_numberOfImagesToLoadAsync) finishedLoadingAllImagesAsync();
}

void PDLevelpackCard::finishedLoadingAllImagesAsync()
{
    // Tinted before the delegate is told, so a delegate that shows the card at once shows it in
    // its final colours.
    tintAllContentsWithColor(m_contentTintColor);
    if (auto d = delegate()) d->levelpackCardLoadedAsyncWithID(m_packID);
}

// Reaches only sprites and labels placed directly in the content container. The card picture and
// the buttons lie outside it and keep their own colours.
void PDLevelpackCard::tintAllContentsWithColor(engine::Color3B color)
{
    for (const auto& child : getContentContainer()->getChildren())
        if (std::dynamic_pointer_cast<engine::Sprite>(child) || std::dynamic_pointer_cast<engine::LabelBMFont>(child))
            child->setColor(color);
}

float PDLevelpackCard::showCard()
{
    // A hide still running would pull scale and position the other way. Stopping it also cancels
    // its closing call to the delegate.
    stopAllActions();
    runAction(engine::Spawn::create({engine::EaseExponentialOut::create(engine::ScaleTo::create(kShowSeconds, 1.0f)),
                                     engine::EaseExponentialOut::create(engine::MoveTo::create(kShowSeconds, m_targetPosition))}));
    // The time is returned at once, while the animation is still to run, so a caller can schedule
    // what follows it.
    return kShowSeconds;
}

float PDLevelpackCard::hideCard()
{
    stopAllActions();
    // A closing card answers no more presses, so the thumbnail beneath it can be pressed again.
    if (auto menu = getChildByTag<engine::Menu>(kButtonsMenuTag)) menu->setEnabled(false);
    if (auto button = getChildByTag<PDInvisibleButton>(kWholeCardButtonTag)) button->disable();
    std::weak_ptr<PDLevelpackCard> weak = std::static_pointer_cast<PDLevelpackCard>(self());
    // Scale and position change together, and the delegate is told only after both have ended. It
    // hears this as the last step of the sequence, so it is not called if the actions are stopped
    // early.
    runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::EaseExponentialOut::create(engine::ScaleTo::create(kHideSeconds, 0.0f)),
                                engine::EaseExponentialOut::create(engine::MoveTo::create(kHideSeconds, m_initialPosition))}),
         engine::CallFunc::create([weak] {
             auto card = weak.lock();
             if (!card) return;
             if (auto d = card->delegate()) d->levelpackCardHiddenWithID(card->m_packID);
         })}));
    return kHideSeconds;
}

void PDLevelpackCard::playButtonClicked()
{
    if (auto d = delegate()) d->levelpackCardClickedWithID(m_packID);
}

// Does not hide the card itself: the delegate is told of the press, and calling hideCard is left
// to others.
void PDLevelpackCard::closeButtonClicked()
{
    if (auto d = delegate()) d->levelpackCardCloseButtonClickedWithID(m_packID);
}

void PDLevelpackCard::dumpState(nlohmann::json& state) const
{
    state["packID"] = m_packID;
    state["levelpackID"] = getLevelpackID();
    // Counts async arrivals, failed ones included, since those are counted with the fallback
    // picture.
    state["imagesLoaded"] = m_numberOfImagesLoadedAsync;
}
