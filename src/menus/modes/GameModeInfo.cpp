#include "menus/modes/GameModeInfo.h"

#include "engine/nodes/LabelBMFont.h"
#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/PDHelper.h"
#include "menus/common/MenuArt.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kLockedIcon = "gamemode_selection_icon_locked.png";
constexpr const char* kCurrentMarker = "gamemode_selection_current_icon.png";
constexpr const char* kTitleFont = "myriadpro_plandrel_64.fnt";
constexpr const char* kCurrentFont = "trophies_hud_title.fnt";
constexpr const char* kTextFont = "myriadpro_white_24.fnt";
constexpr const char* kLockedKey = "game_mode_locked";
constexpr const char* kLockedStarsKey = "game_mode_locked_stars";
constexpr const char* kCurrentKey = "game_mode_current";
constexpr float kTextScale = 0.75f;

// Offsets from the card's centre, tablet / phone.
struct Layout {
    engine::Vec2 icon;
    engine::Vec2 title;
    float titleWidth;
    float currentLabelY;
    float currentMarkerY;
    engine::Vec2 lockedStars;
    engine::Vec2 firstHeadline;
    float headlineStep;
};
constexpr Layout kTablet{{0, 66}, {0, -20}, 230, -140, -136, {0, -50}, {-106, -50}, 20};
constexpr Layout kPhone{{0, 33}, {0, -10}, 115, -70, -68, {0, -25}, {-53, -25}, 10};

const Layout& layout() { return PDHelper::currentDeviceIsiPad() ? kTablet : kPhone; }

// Where a font's capitals end, below a label's centre line at scale 1
// (outline included; descenders hang lower, as in print).
float capitalsDepth(const engine::LabelBMFont& of)
{
    auto probe = engine::LabelBMFont::createWithFont("H", of.font());
    return probe->getContentSize().height / 2 - BitmapLabelHelper::lettersBox(*probe).minY();
}

// The title stands where it is told, and the first text line under it too; in
// some languages and sizes the title's capitals would reach into that line's
// letters, so the title shrinks until they clear them.
void clearTitleOf(engine::LabelBMFont& title, const engine::LabelBMFont& below)
{
    const engine::Rect letters = BitmapLabelHelper::lettersBox(below);
    const float belowTop =
        below.getPositionY() + below.getScaleY() * (letters.maxY() - below.getContentSize().height / 2);
    const float room = title.getPositionY() - belowTop;
    const float reach = capitalsDepth(title) * title.getScaleY();
    if (reach <= room || room <= 0) return;
    const float factor = room / reach;
    title.setScaleX(title.getScaleX() * factor);
    title.setScaleY(title.getScaleY() * factor);
}

engine::LabelBMFontRef label(const std::string& font, const std::string& text, engine::Vec2 anchor = {0.5f, 0.5f})
{
    return MenuArt::label(font, text, anchor);
}

} // namespace

GameModeInfoRef GameModeInfo::infoWithTitle(const std::string& title, const std::string& icon,
                                            const std::vector<std::string>& headlines, bool isCurrent, bool isLocked,
                                            unsigned starsToUnlock)
{
    auto info = std::make_shared<GameModeInfo>();
    info->initWithTitle(title, icon, headlines, isCurrent, isLocked, starsToUnlock);
    return info;
}

void GameModeInfo::initWithTitle(const std::string& title, const std::string& icon,
                                 const std::vector<std::string>& headlines, bool isCurrent, bool isLocked,
                                 unsigned starsToUnlock)
{
    m_isCurrent = isCurrent;
    m_isLocked = isLocked;
    m_starsToUnlock = starsToUnlock;
    setAnchorPoint({0.5f, 0.5f});
    const Layout& l = layout();

    auto picture = MenuArt::fileSprite(isLocked ? std::string(kLockedIcon) : icon + ".png");
    picture->setPosition(l.icon);
    addChild(picture, 0, kIconTag);

    auto name = label(kTitleFont, isLocked ? LocalizationHelper::localizeString(kLockedKey) : title);
    name->setScale(kTextScale);
    name->setPosition(l.title);
    // A long title in some languages is narrowed to the card.
    const float width = name->boundingBox().size.width;
    if (width > l.titleWidth) name->setScaleX(name->getScaleX() * l.titleWidth / width);
    addChild(name, 0, kTitleTag);

    if (isCurrent) {
        auto text = label(kCurrentFont, LocalizationHelper::localizeString(kCurrentKey));
        auto marker = MenuArt::fileSprite(kCurrentMarker);
        marker->setScale(kTextScale);
        // Marker and label side by side, centred on the card together; a
        // long translation is narrowed so both stay on the card.
        const float markerWidth = marker->boundingBox().size.width;
        float labelWidth = text->boundingBox().size.width;
        if (markerWidth + labelWidth > l.titleWidth && labelWidth > 0) {
            text->setScale(text->getScale() * (l.titleWidth - markerWidth) / labelWidth);
            labelWidth = text->boundingBox().size.width;
        }
        text->setPosition(markerWidth / 2, l.currentLabelY);
        marker->setPosition(text->getPositionX() - labelWidth / 2 - markerWidth / 2, l.currentMarkerY);
        addChild(text, 0, kCurrentLabelTag);
        addChild(marker, 0, kCurrentMarkerTag);
    }

    if (isLocked) {
        auto stars = label(kTextFont, LocalizationHelper::localizeFormat(kLockedStarsKey, {static_cast<long long>(starsToUnlock)}));
        stars->setScale(kTextScale);
        BitmapLabelHelper::resizeLabel(*stars, l.titleWidth);
        stars->setPosition(l.lockedStars);
        addChild(stars, 0, kLockedStarsTag);
        clearTitleOf(*name, *stars);
        return;
    }
    for (std::size_t i = 0; i < headlines.size(); ++i) {
        auto line = label(kTextFont, headlines[i], {0, 0.5f});
        line->setScale(kTextScale);
        // Left-aligned from the card's left margin: no wider than the card's inside.
        BitmapLabelHelper::resizeLabel(*line, 2 * -l.firstHeadline.x);
        line->setPosition(l.firstHeadline.x, l.firstHeadline.y - l.headlineStep * static_cast<float>(i));
        addChild(line, 0, kFirstHeadlineTag + static_cast<int>(i));
        if (i == 0) clearTitleOf(*name, *line);
    }
}

void GameModeInfo::dumpState(nlohmann::json& state) const
{
    state["isCurrent"] = m_isCurrent;
    state["isLocked"] = m_isLocked;
    state["starsToUnlock"] = m_starsToUnlock;
}
