/*
 * Builds a pack's thumbnail as a set of tagged children and changes it later by looking them up by
 * tag. initWithID must run first, because the updating methods skip a child they do not find.
 * Clicks and rollovers enter through the invisible button: a click passes through two virtual
 * methods to the delegate, while rollover and rollout switch the highlight and the icon's tint.
 * The loading screen is created transparent and then faded in and out, with m_loadingShown
 * recording which was asked for last.
 */
#include "menus/packs/PDLevelpackThumbnail.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "frame/ui/MenuButton.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

#include <nlohmann/json.hpp>

namespace {

constexpr float kInfoPanelDrop = 16, kStarsLabelDrop = 18, kNameLabelDrop = 48;  // tablet pixels
constexpr float kStarsLabelRight = 36;
constexpr float kStarIconX = 0.84f, kStarIconY = 0.55f;
constexpr float kLabelScale = 0.75f;
// A long pack name shrinks to the info panel it stands on, a little inside its edges.
constexpr float kNameFill = 0.94f;
// Enlarges the button well beyond its own size, as the button serves as the touch area of the
// whole thumbnail.
constexpr float kButtonScale = 9;
constexpr int kIconZ = -100;
constexpr engine::Color3B kRolloverTint{128, 128, 128};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr float kLoadingFade = 0.5f;
// Together with the step below, 30 degrees every 0.075 seconds makes twelve steps, a full turn in
// 0.9 seconds.
constexpr float kSpinnerStepSeconds = 0.075f;
constexpr float kSpinnerStepDegrees = 30;

std::string iconFile(const std::optional<std::string>& name)
{
    if (name && !name->empty()) {
        // The sprite is made only to find out whether the picture loads. A given name is used as
        // it stands; only the fallback name is converted for the device.
        if (engine::Sprite::create(*name)) return *name;
    }
    return PDHelper::convertImageFilenameForCurrentDevice(PDLevelpackThumbnail::kNoImage);
}

} // namespace

PDLevelpackThumbnail::~PDLevelpackThumbnail() = default;

void PDLevelpackThumbnail::initWithID(std::uint32_t id, const std::optional<std::string>& icon)
{
    m_levelpackID = id;
    auto iconSprite = MenuArt::fileSprite(iconFile(icon));
    // The info panel and both labels hang below the icon's lower edge, so their heights follow the
    // picture. For an icon 200 high and a drop of 8 points, y is -100 - 8 = -108.
    float iconHeight = iconSprite->getContentSize().height;

    auto panel = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(kInfoPanel));
    panel->setPosition(0, -iconHeight / 2 - PDHelper::convertPixelsToPoints(kInfoPanelDrop));
    auto star = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(kStarIcon));
    star->setAnchorPoint({0.5f, 0.5f});
    // The star is a child of the panel, so its place is a fraction of the panel's size: on a panel
    // of 200 by 50 it stands at 168, 27.5.
    star->setPosition(kStarIconX * panel->getContentSize().width, kStarIconY * panel->getContentSize().height);
    panel->addChild(star, 0, kStarIconTag);

    // Anchored at its right edge, so a longer count grows to the left instead of towards the star.
    auto stars = MenuArt::label(kLabelFont, "0/0", {1, 0.5f});
    stars->setScale(kLabelScale);
    stars->setPosition(PDHelper::convertPixelsToPoints(kStarsLabelRight),
                       -iconHeight / 2 - PDHelper::convertPixelsToPoints(kStarsLabelDrop));
    auto name = MenuArt::label(kLabelFont, "Level pack name", {0.5f, 0.5f});
    name->setScale(kLabelScale);
    name->setPosition(0, -iconHeight / 2 - PDHelper::convertPixelsToPoints(kNameLabelDrop));

    addChild(iconSprite, kIconZ, kIconTag);
    addChild(panel, 0, kInfoPanelTag);

    // The highlight's holder copies the panel's size, anchor and position so that the two
    // coincide. It stays hidden until the rollover callback shows it.
    auto holder = engine::Node::create();
    holder->setContentSize(panel->getContentSize());
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setPosition(panel->getPosition());
    MenuButton::createRolloverHighlightFromImage(PDHelper::convertImageFilenameForCurrentDevice(kInfoPanel), *holder);
    holder->setVisible(false);
    addChild(holder, 0, kRolloverTag);

    addChild(stars, 0, kStarsLabelTag);
    addChild(name, 0, kNameLabelTag);
    createLoadingScreen();
    if (auto button = initializeInvisibleButton()) {
        button->setPosition(0, 0);
        button->setScale(kButtonScale);
        addChild(button, 0, kInvisibleButtonTag);
    }
}

void PDLevelpackThumbnail::createLoadingScreen()
{
    auto screen = MenuArt::sheetSprite(kLoadingBackground);
    screen->setOpacity(0);
    auto spinner = MenuArt::sheetSprite(kSpinner);
    // Opacity is set on the spinner as well as on its parent, so both start out transparent.
    spinner->setOpacity(0);
    spinner->setPosition(screen->getContentSize().width / 2, screen->getContentSize().height / 2);
    screen->addChild(spinner, 0, kSpinnerTag);
    addChild(screen, 0, kLoadingScreenTag);
}

PDInvisibleButtonRef PDLevelpackThumbnail::initializeInvisibleButton()
{
    // The thumbnail owns the button and the button owns these callbacks, so a strong pointer here
    // would form a cycle and neither would be freed. Locking also keeps the thumbnail alive while
    // a callback runs.
    std::weak_ptr<PDLevelpackThumbnail> weak = std::static_pointer_cast<PDLevelpackThumbnail>(self());
    return PDInvisibleButton::invisibleButtonWithTarget(
        [weak](PDInvisibleButton*) { if (auto t = weak.lock()) t->invisibleButtonClicked(); },
        [weak](PDInvisibleButton*) { if (auto t = weak.lock()) t->invisibleButtonRollover(); },
        [weak](PDInvisibleButton*) { if (auto t = weak.lock()) t->invisibleButtonRollout(); });
}

void PDLevelpackThumbnail::invisibleButtonClicked() { callDelegatedClickMethod(); }

void PDLevelpackThumbnail::callDelegatedClickMethod()
{
    // The delegate may be gone by now, in which case the click is dropped.
    if (auto d = delegate()) d->levelpackThumbnailWasClickedWithID(m_levelpackID);
}

void PDLevelpackThumbnail::invisibleButtonRollover()
{
    if (auto h = getChildByTag(kRolloverTag)) h->setVisible(true);
    if (auto icon = getIcon()) icon->setColor(kRolloverTint);
}

void PDLevelpackThumbnail::invisibleButtonRollout()
{
    if (auto h = getChildByTag(kRolloverTag)) h->setVisible(false);
    if (auto icon = getIcon()) icon->setColor(kWhite);
}

void PDLevelpackThumbnail::changeLevelpackNameTo(const std::string& text)
{
    auto label = getChildByTag<engine::LabelBMFont>(kNameLabelTag);
    if (!label) return;
    label->setString(text);
    // Back to the normal scale before fitting, so a short name that follows a long one does not
    // stay shrunk. A panel 200 wide leaves 188 for the name.
    label->setScale(kLabelScale);
    if (auto panel = getChildByTag(kInfoPanelTag))
        BitmapLabelHelper::resizeLabel(*label, panel->getContentSize().width * kNameFill);
}

void PDLevelpackThumbnail::displayCollectedStarsNumber(unsigned collected, unsigned total)
{
    if (auto label = getChildByTag<engine::LabelBMFont>(kStarsLabelTag))
        label->setString(std::to_string(collected) + "/" + std::to_string(total));
}

void PDLevelpackThumbnail::hideStarsIconAndSetTextTo(const std::string& text)
{
    if (auto panel = getChildByTag(kInfoPanelTag)) {
        // The old icon's place and anchor are copied before it is removed. The arrow takes over
        // the star's tag, so a second call finds the arrow and replaces it in turn.
        auto old = panel->getChildByTag(kStarIconTag);
        auto arrow = MenuArt::fileSprite(PDHelper::convertImageFilenameForCurrentDevice(kArrowIcon));
        if (old) {
            arrow->setPosition(old->getPosition());
            arrow->setAnchorPoint(old->getAnchorPoint());
            panel->removeChild(old.get(), true);
        }
        panel->addChild(arrow, 0, kStarIconTag);
    }
    if (auto label = getChildByTag<engine::LabelBMFont>(kStarsLabelTag)) label->setString(text);
}

void PDLevelpackThumbnail::showLoadingScreen()
{
    auto screen = getLoadingScreen();
    if (!screen) return;
    auto spinner = screen->getChildByTag(kSpinnerTag);
    // Ends any fade or spin still running; otherwise repeated calls would stack endless rotations
    // and the spinner would turn faster each time.
    PDHelper::stopAllActionsOnObjectAndAllItsChildren(*screen);
    PDHelper::runAction([] { return engine::FadeTo::create(kLoadingFade, 255); }, *screen);
    if (spinner)
        spinner->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::DelayTime::create(kSpinnerStepSeconds), engine::RotateBy::create(0, kSpinnerStepDegrees)})));
    m_loadingShown = true;
}

void PDLevelpackThumbnail::hideLoadingScreen()
{
    auto screen = getLoadingScreen();
    if (!screen) return;
    // The spinner stops at once, while the fade out still takes half a second. The flag below
    // changes at the start of that fade, not at its end.
    PDHelper::stopAllActionsOnObjectAndAllItsChildren(*screen);
    PDHelper::runAction([] { return engine::FadeTo::create(kLoadingFade, 0); }, *screen);
    m_loadingShown = false;
}

void PDLevelpackThumbnail::enableTouches()
{
    if (auto b = getInvisibleButton()) b->enable();
}

void PDLevelpackThumbnail::disableTouches()
{
    if (auto b = getInvisibleButton()) b->disable();
}

void PDLevelpackThumbnail::resetRolloverAndLoadingState() { invisibleButtonRollout(); }

void PDLevelpackThumbnail::dumpState(nlohmann::json& state) const
{
    state["levelpackID"] = m_levelpackID;
    state["realLevelpackID"] = m_realLevelpackID;
    state["loading"] = m_loadingShown;
    // The "enabled" key is left out when there is no button.
    if (auto b = getInvisibleButton()) state["enabled"] = b->isEnabled();
}
