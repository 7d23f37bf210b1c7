/*
 * Builds a card that stands for no real pack: a fixed ID, a picture from the texture cache and a
 * localized title that may take several lines. It has no visible play button; an invisible one
 * covers the card. playButtonClicked() reports to the card's own delegate, not the base one.
 */
#include "menus/packs/PDLevelpackCardComingSoon.h"

#include "engine/render/TextureCache.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/text/PDGameFontsManager.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

std::shared_ptr<PDLevelpackCardComingSoon> PDLevelpackCardComingSoon::comingSoonCard()
{
    auto card = std::make_shared<PDLevelpackCardComingSoon>();
    card->initAsComingSoonCard();
    return card;
}

void PDLevelpackCardComingSoon::initAsComingSoonCard()
{
    // Has to come first, since the title is added to the content container without a check.
    initWithCardBase();
    setPackID(kPackID);
    addCardPicture(engine::TextureCache::shared().addImage(PDHelper::convertImageFilenameForCurrentDevice(kPicture)));
    createTitleWithString(LocalizationHelper::localizeString(kTitleKey));
    createInvisibleButtonAndMakeWholeCardClickable();
}

void PDLevelpackCardComingSoon::createTitleWithString(const std::string& title)
{
    float width = PDHelper::getMaximumWidthForLabel(kComingSoonTitle);
    auto label = BitmapLabelHelper::createMultilineLabelWithFont(
        PDGameFontsManager::getFontFilenameForLabel(kComingSoonTitle), engine::TextAlignment::Center, width, title);
    // A failed multiline label is replaced by a plain one, as the lines below use the pointer
    // unchecked.
    if (!label) label = MenuArt::label("", title);
    label->setAnchorPoint(PDHelper::getAnchorPointForObject(kComingSoonTitle));
    label->setPosition(PDHelper::getScreenCoordinatesForObject(kComingSoonTitle));
    // A width of zero or less means no limit, and skips the division by w as well.
    if (width > 0) {
        BitmapLabelHelper::resizeLabel(*label, width);
        float w = label->boundingBox().size.width;
        // The box already includes the current scale, hence the multiplication: at scale 0.5, a
        // box 300 wide with a limit of 240 ends at scale 0.4.
        if (w > width) label->setScale(label->getScale() * width / w);
    }
    getContentContainer()->addChild(label);
}

void PDLevelpackCardComingSoon::setComingSoonDelegate(std::weak_ptr<PDLevelpackCardComingSoonDelegate> delegate)
{
    // With the base delegate emptied, delegate() returns null and only the coming-soon delegate is
    // told of clicks.
    setDelegate({});
    m_comingSoonDelegate = std::move(delegate);
}

void PDLevelpackCardComingSoon::playButtonClicked()
{
    if (auto d = m_comingSoonDelegate.lock()) d->comingSoonCardClicked();
}
