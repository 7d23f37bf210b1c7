/*
 * Turns a level-pack card into a theme card. After the base class has built the card, the stars,
 * info panel and rollover are removed, the name moves under the icon and a hidden marker is added.
 * m_current and the marker change together, and while it is set the card ignores clicks and
 * hovering, so the theme in use is not reported again. The name, marker and picture are faded
 * here, next to the base class's own show and hide.
 */
#include "editor/menus/PDEditorThemeThumbnail.h"

#include "editor/widgets/LabelPlate.h"
#include "engine/actions/ActionInterval.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/ui/PDHelper.h"
#include "play/hud/HUDArt.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {
// Pictures over the icon: doubled on a retina tablet, halved on an old phone.
constexpr float kRetinaTabletPictureScale = 2, kPhonePictureScale = 0.5f;
// A short theme name grows up to a little past the font's own size.
constexpr float kLargestNameScale = 1.2f;
} // namespace

PDEditorThemeThumbnailRef PDEditorThemeThumbnail::levelpackThumbnailWithID(std::uint32_t id,
                                                                           const std::optional<std::string>& icon)
{
    return PDLevelpackThumbnail::levelpackThumbnailWithID<PDEditorThemeThumbnail>(id, icon);
}

void PDEditorThemeThumbnail::initWithID(std::uint32_t id, const std::optional<std::string>& icon)
{
    PDLevelpackThumbnail::initWithID(id, icon);
    for (int tag : {kStarsLabelTag, kInfoPanelTag, kRolloverTag}) removeChildByTag(tag);
    // Without an icon the size is zero, so the offsets below fall back to near the card's origin.
    engine::Size iconSize = getIcon() ? getIcon()->getContentSize() : engine::Size{};
    if (auto name = getChildByTag(kNameLabelTag))
        name->setPosition(0, -iconSize.height / 2 - PDHelper::convertPixelsToPoints(kNameDropPixels));
    auto marker = play::HUDArt::frame(kCurrentMarker);
    marker->setPosition(kMarkerShare * iconSize.width, kMarkerShare * iconSize.height);
    marker->setVisible(false);
    addChild(marker, 0, kCurrentMarkerTag);
    m_current = false;
}

void PDEditorThemeThumbnail::setThemeName(const std::string& text)
{
    changeLevelpackNameTo(text);
    auto name = getChildByTag<engine::LabelBMFont>(kNameLabelTag);
    if (!name) return;
    // A pack card's scale leaves a phone's names at the smallest size: there
    // they grow as far as the icon's width allows.
    const float width = BitmapLabelHelper::lettersBox(*name).size.width;
    const float room = getIcon() ? getIcon()->getContentSize().width : 0;
    // The width is unscaled, so room / width is the scale that fills the icon: 150 / 200 = 0.75,
    // while 150 / 100 = 1.5 is cut to 1.2. The current scale is the lower bound, so a name does
    // not shrink here and must not start above 1.2.
    if (!PDHelper::currentDeviceIsiPad() && width > 0 && room > 0)
        name->setScale(std::clamp(room / width, name->getScale(), kLargestNameScale));
    // The plate fades with the name.
    name->setCascadeOpacityEnabled(true);
    LabelPlate::under(*name, kNamePlate, LabelPlate::Fit::Letters, {kNamePlateMargin, kNamePlateMargin});
}

void PDEditorThemeThumbnail::markAsCurrent()
{
    if (auto m = getCurrentMarker()) m->setVisible(true);
    m_current = true;
}

void PDEditorThemeThumbnail::unmarkAsCurrent()
{
    if (auto m = getCurrentMarker()) m->setVisible(false);
    m_current = false;
}

void PDEditorThemeThumbnail::invisibleButtonClicked()
{
    if (!m_current) PDLevelpackThumbnail::invisibleButtonClicked();
}

void PDEditorThemeThumbnail::invisibleButtonRollover()
{
    if (!m_current) PDLevelpackThumbnail::invisibleButtonRollover();
}

void PDEditorThemeThumbnail::invisibleButtonRollout()
{
    if (!m_current) PDLevelpackThumbnail::invisibleButtonRollout();
}

void PDEditorThemeThumbnail::fadeParts(float duration, uint8_t opacity)
{
    // The picture hangs on the icon, not on the card, so it is looked up there.
    engine::NodeRef picture = getIcon() ? getIcon()->getChildByTag(kPictureTag) : nullptr;
    for (const auto& part : {getChildByTag(kNameLabelTag), getCurrentMarker(), picture}) {
        if (!part) continue;
        // An earlier fade has to stop first, or it would go on changing the same opacity.
        part->stopAllActions();
        if (duration > 0) part->runAction(engine::FadeTo::create(duration, opacity));
        else part->setOpacity(opacity);
    }
}

float PDEditorThemeThumbnail::showWithDuration(float duration)
{
    fadeParts(duration, targetOpacity());
    return PDLevelpackThumbnail::showWithDuration(duration);
}

float PDEditorThemeThumbnail::hideWithDuration(float duration)
{
    fadeParts(duration, 0);
    return PDLevelpackThumbnail::hideWithDuration(duration);
}

void PDEditorThemeThumbnail::addThumbnail(const engine::TextureRef& image, engine::Color3B colour)
{
    auto icon = getIcon();
    // A null image keeps the picture already there.
    if (!icon || !image) return;
    auto picture = engine::Sprite::createWithTexture(image);
    picture->setColor(colour);
    bool tablet = PDHelper::currentDeviceIsiPad(), retina = PDHelper::isRetinaDisplay();
    // A plain tablet and a retina phone keep the picture at its own size.
    picture->setScale(tablet && retina ? kRetinaTabletPictureScale : (!tablet && !retina ? kPhonePictureScale : 1.0f));
    engine::Size s = icon->getContentSize();
    picture->setPosition(s.width / 2, s.height / 2);
    // Taken off before the new one goes in, so calling this again replaces the picture instead of
    // stacking another under the same tag.
    icon->removeChildByTag(kPictureTag);
    icon->addChild(picture, 0, kPictureTag);
}

void PDEditorThemeThumbnail::dumpState(nlohmann::json& state) const
{
    PDLevelpackThumbnail::dumpState(state);
    state["current"] = m_current;
}
