/*
 * Builds the card for the more-games offer from a fixed ID, a picture and a single-line title,
 * without any pack data. It gets a visible play button as well as the invisible one over the whole
 * card. Clicks that reach playButtonClicked() go to the card's own weakly held delegate.
 */
#include "menus/packs/PDLevelpackCardMoreGames.h"

#include "engine/render/TextureCache.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/text/PDGameFontsManager.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

std::shared_ptr<PDLevelpackCardMoreGames> PDLevelpackCardMoreGames::moreGamesCard()
{
    auto card = std::make_shared<PDLevelpackCardMoreGames>();
    card->initAsMoreGamesCard();
    return card;
}

void PDLevelpackCardMoreGames::initAsMoreGamesCard()
{
    initWithCardBase();
    setPackID(kPackID);
    addCardPicture(engine::TextureCache::shared().addImage(PDHelper::convertImageFilenameForCurrentDevice(kPicture)));
    createTitleWithString(LocalizationHelper::localizeString(kTitleKey));
    // No close button is wanted, so its offset is zero; the play button comes from the default
    // argument.
    createPlayButtonAndCloseButton(false, {0, 0});
    createInvisibleButtonAndMakeWholeCardClickable();
}

void PDLevelpackCardMoreGames::createTitleWithString(const std::string& title)
{
    auto label = MenuArt::label(PDGameFontsManager::getFontFilenameForLabel(kMoreGamesTitle), title,
                                PDHelper::getAnchorPointForObject(kMoreGamesTitle));
    label->setPosition(PDHelper::getScreenCoordinatesForObject(kMoreGamesTitle));
    float width = PDHelper::getMaximumWidthForLabel(kMoreGamesTitle);
    // Only a positive maximum width limits the label.
    if (width > 0) BitmapLabelHelper::resizeLabel(*label, width);
    // Comes after positioning and resizing, because either can put the label's edges between
    // pixels again.
    BitmapLabelHelper::alignToPixels(*label);
    getContentContainer()->addChild(label);
}

void PDLevelpackCardMoreGames::setMoreGamesDelegate(std::weak_ptr<PDLevelpackCardMoreGamesDelegate> delegate)
{
    setDelegate({});
    m_moreGamesDelegate = std::move(delegate);
}

void PDLevelpackCardMoreGames::playButtonClicked()
{
    // If the delegate has been destroyed the click does nothing.
    if (auto d = m_moreGamesDelegate.lock()) d->moreGamesCardClicked();
}
