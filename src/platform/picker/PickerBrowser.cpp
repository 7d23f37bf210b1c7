/*
 * Shows picture files as a modal grid, a page at a time, and turns touches into the picker's
 * answers. create() lays out the panel once through build(), then showPage() fills the tiles and
 * queues a thumbnail read for each file; the results return to thumbnailArrived(), matched by file
 * index. hit() turns a point into a button code or a tile slot, and a release acts only on the
 * target the press began on. Once a file is chosen, m_choosing keeps further touches from doing
 * anything while the picker reads it.
 */
#include "platform/picker/PickerBrowser.h"

#include "engine/base/Director.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "platform/picker/PictureReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {
namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

// The alerts' desk colours, so the platform's panels look like one family;
// an opaque panel, so nothing of the scene shows through the browser.
constexpr Color4B kDim{0, 0, 0, 160};
constexpr Color4B kPanel{58, 42, 30, 255};
constexpr Color4B kTile{86, 64, 46, 255};
constexpr Color4B kTileChosen{170, 128, 80, 255};
constexpr Color4B kButton{100, 66, 36, 255};
constexpr Color4B kButtonPressed{170, 128, 80, 255};
constexpr Color4B kNotPicture{40, 30, 22, 255};

// Points of a 768-point-high screen; smaller screens scale down.
constexpr float kPadding = 18;
constexpr float kGap = 10;
constexpr float kTitleHeight = 40;
constexpr float kBarHeight = 46;
constexpr float kCancelWidth = 170;
constexpr float kArrowWidth = 130;  // room for "back" and "next" in every language
constexpr float kNameHeight = 26;
constexpr float kNameScale = 0.75f;
constexpr float kFolderScale = 0.8f;
constexpr float kLineGap = 20;  // half the distance of the empty folder's two lines
constexpr float kPopoverWidthShare = 0.82f;
constexpr float kPopoverHeightShare = 0.88f;
constexpr float kFitSlack = 0.5f;  // points a fitted text may spill over its place
constexpr const char* kEllipsis = "...";

// Passes three channels only; the alpha given when the box was made is not part of this call.
void paint(engine::LayerColor& face, Color4B c) { face.setColor({c.r, c.g, c.b}); }

} // namespace

PickerBrowser::PickerBrowser(ImagePicker& picker, std::vector<std::filesystem::path> files, PickSource source,
                             bool popover)
    : ModalLayer(kTouchPriority), m_picker(picker), m_files(std::move(files)), m_source(source), m_popover(popover)
{
}

std::shared_ptr<PickerBrowser> PickerBrowser::create(ImagePicker& picker, std::vector<std::filesystem::path> files,
                                                     PickSource source, bool popover, const ImagePicker::Texts& texts)
{
    // Built in two steps because showPage() calls shared_from_this(), which works only once a
    // shared pointer owns the object, so not in the constructor.
    auto b = std::make_shared<PickerBrowser>(picker, std::move(files), source, popover);
    b->build(texts);
    b->showPage(0);
    return b;
}

int PickerBrowser::pageCount() const
{
    int n = static_cast<int>(m_files.size());
    // Rounds up, and an empty folder still has one page. With 12 tiles to a page, 25 files give
    // (25 + 11) / 12 = 3 pages.
    return std::max(1, (n + tilesPerPage() - 1) / tilesPerPage());
}

namespace {

// The text's characters, whole: a cut never falls inside one.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and join the character before them. One
        // at the very start gets an entry of its own, so no byte is lost.
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (continuation && !out.empty()) out.back() += text[i];
        else out.emplace_back(1, text[i]);
    }
    return out;
}

// Keeps n characters besides the ellipsis; n must not exceed the count. A middle cut gives the odd
// one to the head: "holiday.png" with n = 5 keeps three and two, "hol...ng".
std::string kept(const std::vector<std::string>& chars, std::size_t n, bool middle)
{
    std::string out;
    const std::size_t head = middle ? (n + 1) / 2 : n;
    for (std::size_t i = 0; i < head; ++i) out += chars[i];
    out += kEllipsis;
    if (middle)
        for (std::size_t i = chars.size() - (n - head); i < chars.size(); ++i) out += chars[i];
    return out;
}

} // namespace

void PickerBrowser::fit(engine::LabelBMFont& l, const std::string& text, float s, float width, Cut cut)
{
    // Never below the smallest readable size: what does not fit there is shortened.
    const float smallest = readableScale(0, kFont);
    l.setString(text.empty() ? " " : text);
    const float w = l.getContentSize().width;
    const float wanted = std::max(s, smallest);
    // Shrinks first and cuts only if that is not enough. A text 400 wide for a place of 200, with
    // 0.6 as the smallest scale, would need 0.5, gets 0.6, still spans 240 and so is shortened.
    const float scale = w * wanted > width ? std::max(width / w, smallest) : wanted;
    // The slack also absorbs rounding, as w * (width / w) may come out a hair above width and
    // would cut a text that fits.
    if (w * scale > width + kFitSlack) {
        const auto chars = characters(text);
        std::size_t lo = 0, hi = chars.size();  // the most characters that fit lies in [lo, hi)
        // Binary search: hi starts at the whole text, which is known not to fit, and lo at 0, the
        // ellipsis alone, which is taken without a test. Each probe is measured in the real font
        // by setting it on the label.
        while (hi - lo > 1) {
            const std::size_t mid = (lo + hi) / 2;
            l.setString(kept(chars, mid, cut == Cut::Middle));
            (l.getContentSize().width * scale <= width ? lo : hi) = mid;
        }
        // The last probe may have been one that was too wide, so the best count is set again.
        l.setString(kept(chars, lo, cut == Cut::Middle));
    }
    l.setScale(scale);
}

// May return null, so callers check before they place or add the label.
std::shared_ptr<engine::LabelBMFont> PickerBrowser::label(const std::string& text, float s, float width, Cut cut)
{
    auto l = engine::LabelBMFont::create(" ", kFont);
    if (!l) return nullptr;  // no font in the bundle: the picker still works
    fit(*l, text, s, width, cut);
    l->setAnchorPoint({0.5f, 0.5f});
    return l;
}

std::shared_ptr<engine::LabelBMFont> PickerBrowser::addButton(Rect r, const std::string& text,
                                                              std::shared_ptr<engine::LayerColor>& face)
{
    // The face is made even when there is no label, so the button can still be seen and touched
    // without a font.
    face = box(kButton, r);
    addChild(face, 2);
    // Leaves five scaled points free on either side of the text.
    auto l = label(text, layoutScale(), r.size.width - 10 * layoutScale());
    if (l) {
        l->setPosition({r.midX(), r.midY()});
        addChild(l, 3);
    }
    return l;
}

void PickerBrowser::build(const ImagePicker::Texts& texts)
{
    const engine::Size win = engine::Director::shared().getWinSize();
    const float s = layoutScale();
    // A window narrower than 600 points gets the phone grid, and a popover asked for there fills
    // the window instead.
    const bool phone = win.width < 600;
    // The camera has a single shot to show, hence one large tile.
    m_columns = m_source == PickSource::Camera ? 1 : phone ? kPhoneColumns : kTabletColumns;
    m_rows = m_source == PickSource::Camera ? 1 : phone ? kPhoneRows : kTabletRows;
    if (m_popover && !phone) {
        float w = win.width * kPopoverWidthShare, h = win.height * kPopoverHeightShare;
        // Centred: a window 1024 wide gives a panel of about 840 with 92 on either side.
        m_panel = Rect{(win.width - w) / 2, (win.height - h) / 2, w, h};
    } else {
        m_panel = Rect{0, 0, win.width, win.height};
    }
    addDim(kDim);
    addChild(box(kPanel, m_panel), 1);

    const float pad = kPadding * s;
    if (auto title = label(texts.title, s * 1.1f, m_panel.size.width - 2 * pad)) {
        title->setPosition({m_panel.midX(), m_panel.maxY() - pad - kTitleHeight * s / 2});
        addChild(title, 3);
    }
    // y grows upwards: the bar stands on the panel's lower edge, while the title above was placed
    // down from maxY.
    const float barY = m_panel.minY() + pad;
    const float barH = kBarHeight * s;
    m_cancelRect = Rect{m_panel.minX() + pad, barY, kCancelWidth * s, barH};
    addButton(m_cancelRect, texts.cancel, m_cancelFace);
    // The camera gets no arrows and no page line. Their faces and labels stay null, which is why
    // later code tests them before use.
    if (m_source == PickSource::Library) {
        m_nextRect = Rect{m_panel.maxX() - pad - kArrowWidth * s, barY, kArrowWidth * s, barH};
        // Placed from the right edge inwards, so this needs m_nextRect to be set first.
        m_previousRect = Rect{m_nextRect.minX() - kGap * s - kArrowWidth * s, barY, kArrowWidth * s, barH};
        m_previousLabel = addButton(m_previousRect, texts.previous, m_previousFace);
        m_nextLabel = addButton(m_nextRect, texts.next, m_nextFace);
        // The page line fills the bar between cancel and the arrows.
        m_pageOf = texts.pageOf;
        m_pageLabelWidth = m_previousRect.minX() - m_cancelRect.maxX() - 2 * kGap * s;
        // Starts blank; showPage() writes the line, as it changes with each page.
        m_pageLabel = label(" ", s, m_pageLabelWidth);
        if (m_pageLabel) {
            m_pageLabel->setPosition({(m_cancelRect.maxX() + m_previousRect.minX()) / 2, barY + barH / 2});
            addChild(m_pageLabel, 3);
        }
    }

    // The grid between the title and the bar.
    const float top = m_panel.maxY() - pad - kTitleHeight * s - kGap * s;
    const float bottom = barY + barH + kGap * s;
    const float left = m_panel.minX() + pad;
    const float cellW = (m_panel.size.width - 2 * pad) / m_columns;
    const float cellH = (top - bottom) / m_rows;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            Tile t;
            // The tile is its cell less half a gap on each side, so neighbours stand a full gap
            // apart. Row 0 is the top one, and top - (r + 1) * cellH is the lower edge of row r.
            t.rect = Rect{left + c * cellW + kGap * s / 2, top - (r + 1) * cellH + kGap * s / 2, cellW - kGap * s,
                          cellH - kGap * s};
            t.face = box(kTile, t.rect);
            addChild(t.face, 2);
            // Added row by row, so slots, and with them the files, read from left to right and
            // from the top down.
            m_tiles.push_back(t);
        }
    if (m_files.empty()) {
        // What is wrong, and where the game looked.
        const float width = m_panel.size.width - 4 * pad;
        m_emptyLabel = label(texts.empty, s, width);
        // Cut in the middle, so that both the start of the path and the folder at its end stay
        // readable.
        m_folderLabel = label(texts.folder, s * kFolderScale, width, Cut::Middle);
        const float middle = (top + bottom) / 2;
        if (m_emptyLabel) {
            m_emptyLabel->setPosition({m_panel.midX(), middle + kLineGap * s});
            addChild(m_emptyLabel, 4);
        }
        if (m_folderLabel) {
            m_folderLabel->setPosition({m_panel.midX(), middle - kLineGap * s});
            addChild(m_folderLabel, 4);
        }
    }
}

void PickerBrowser::showPage(int page)
{
    // A page out of range becomes the nearest real one; pageCount() is at least 1, so the upper
    // bound is never below 0.
    m_page = std::clamp(page, 0, pageCount() - 1);
    // Thumbnails of a page left behind are not wanted any more.
    m_picker.thumbnailWorkers().cancelPending();
    const float s = layoutScale();
    const auto self = std::static_pointer_cast<PickerBrowser>(shared_from_this());
    for (std::size_t slot = 0; slot < m_tiles.size(); ++slot) {
        Tile& t = m_tiles[slot];
        // The tiles are reused from page to page, so the old picture and name leave the stage
        // before the new ones come.
        if (t.content) t.content->removeFromParentAndCleanup(true);
        if (t.name) t.name->removeFromParentAndCleanup(true);
        t.content.reset();
        t.name.reset();
        t.thumbnail = false;
        // Slot 3 of page 2, with 12 tiles to a page, shows file 2 * 12 + 3 = 27. Slots past the
        // last file get -1, and hit() and dumpState() pass over them.
        const int file = m_page * tilesPerPage() + static_cast<int>(slot);
        t.file = file < static_cast<int>(m_files.size()) ? file : -1;
        t.face->setVisible(t.file >= 0);
        if (t.file < 0) continue;
        if (m_source == PickSource::Library) {
            // The middle cut keeps the end of the name, where numbers and the extension tell
            // similar files apart.
            t.name = label(m_files[file].filename().string(), s * kNameScale, t.rect.size.width - 8 * s, Cut::Middle);
            if (t.name) {
                t.name->setPosition({t.rect.midX(), t.rect.minY() + kNameHeight * s / 2});
                addChild(t.name, 4);
            }
        }
        const std::filesystem::path path = m_files[file];
        // The browser is handed over weakly, so a queued read does not keep a closed browser
        // alive. The worker's part uses only its copy of the path and no member of the browser.
        m_picker.thumbnailWorkers().submit(
            std::weak_ptr<PickerBrowser>(self),
            [path] {
                auto picture = PictureReader::read(path);
                if (!picture) return std::pair<engine::Image, bool>{engine::Image(), false};
                // Scaled down on the worker too, so only the small picture travels back and the
                // main thread is spared the work.
                return std::pair<engine::Image, bool>{
                    PictureReader::thumbnail(picture.value(), int(kThumbnailPixels), int(kThumbnailPixels)), true};
            },
            [file](PickerBrowser& browser, std::pair<engine::Image, bool> thumb) {
                browser.thumbnailArrived(file, std::move(thumb.first), thumb.second);
            });
    }
    if (m_pageLabel) {
        // The game's own wording if it gave one, with pages counted from 1 although m_page counts
        // from 0.
        const std::string line = m_pageOf ? m_pageOf(m_page + 1, pageCount())
                                          : std::to_string(m_page + 1) + " / " + std::to_string(pageCount());
        // The same label is fitted afresh, as a longer line may need a smaller scale than the last
        // one.
        fit(*m_pageLabel, line, s, m_pageLabelWidth, Cut::End);
    }
    // Arrows only where there is a page to go to.
    if (m_previousFace) m_previousFace->setVisible(m_page > 0);
    // Visibility is more than looks here: hit() ignores an arrow that is hidden, so no touch can
    // ask for a page that does not exist.
    if (m_nextFace) m_nextFace->setVisible(m_page + 1 < pageCount());
    if (m_previousLabel) m_previousLabel->setVisible(m_page > 0);
    if (m_nextLabel) m_nextLabel->setVisible(m_page + 1 < pageCount());
}

// Looks for the tile by file index, not by slot, since the page may have turned while the file was
// read. A result whose file is no longer shown finds no tile and is dropped.
void PickerBrowser::thumbnailArrived(int file, engine::Image thumbnail, bool ok)
{
    for (Tile& t : m_tiles) {
        if (t.file != file) continue;
        const float s = layoutScale();
        // Only library tiles have a name along the lower edge; the camera's picture may use that
        // strip too.
        const float nameH = m_source == PickSource::Library ? kNameHeight * s : 0;
        const Rect area{t.rect.minX() + 4 * s, t.rect.minY() + nameH, t.rect.size.width - 8 * s,
                        t.rect.size.height - nameH - 4 * s};
        if (ok && !thumbnail.empty()) {
            auto sprite = engine::Sprite::createWithTexture(engine::Texture::create(std::move(thumbnail)));
            const engine::Size size = sprite->getContentSize();
            // The smaller ratio shows the whole picture undistorted: 200 x 100 in an area of 100 x
            // 100 gets min(0.5, 1) = 0.5 and covers 100 x 50. A picture smaller than the area is
            // enlarged.
            sprite->setScale(std::min(area.size.width / size.width, area.size.height / size.height));
            sprite->setPosition({area.midX(), area.midY()});
            t.content = sprite;
            // Set only for real pictures, so thumbnailsShown() leaves the dark plates out.
            t.thumbnail = true;
        } else {
            // Not a picture: a dark plate, chosen all the same (the picker says so).
            const float side = std::min(area.size.width, area.size.height) * 0.6f;
            t.content = box(kNotPicture, Rect{area.midX() - side / 2, area.midY() - side / 2, side, side});
        }
        addChild(t.content, 3);
    }
}

int PickerBrowser::thumbnailsShown() const
{
    return static_cast<int>(std::count_if(m_tiles.begin(), m_tiles.end(), [](const Tile& t) { return t.thumbnail; }));
}

// Slots and button codes share one int, so the codes must stay apart from the slot numbers, which
// start at 0.
int PickerBrowser::hit(Vec2 p) const
{
    if (m_cancelRect.contains(p)) return kCancel;
    if (m_previousFace && m_previousFace->isVisible() && m_previousRect.contains(p)) return kPrevious;
    if (m_nextFace && m_nextFace->isVisible() && m_nextRect.contains(p)) return kNext;
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        if (m_tiles[i].file >= 0 && m_tiles[i].rect.contains(p)) return static_cast<int>(i);
    // Reported for popovers only, where it dismisses the picker; elsewhere such a touch counts as
    // kNone.
    if (m_popover && !m_panel.contains(p)) return kOutside;
    return kNone;
}

// Repaints every face from the one value, so no earlier highlight can linger. kNone and kOutside
// match no face and simply clear all.
void PickerBrowser::highlight(int pressed)
{
    paint(*m_cancelFace, pressed == kCancel ? kButtonPressed : kButton);
    if (m_previousFace) paint(*m_previousFace, pressed == kPrevious ? kButtonPressed : kButton);
    if (m_nextFace) paint(*m_nextFace, pressed == kNext ? kButtonPressed : kButton);
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        paint(*m_tiles[i].face, static_cast<int>(i) == pressed ? kTileChosen : kTile);
}

bool PickerBrowser::ccTouchBegan(engine::Touch& touch, const engine::TouchEvent&)
{
    // While the chosen file is read, touches are still claimed, so they do not reach the scene
    // below, but change nothing.
    if (m_choosing) return true;
    m_pressed = hit(convertTouchToNodeSpace(touch));
    highlight(m_pressed);
    return true;  // modal: every touch stops here
}

void PickerBrowser::ccTouchMoved(engine::Touch& touch, const engine::TouchEvent&)
{
    if (m_choosing) return;
    // Sliding off the target takes its highlight away and sliding back restores it; m_pressed
    // keeps the target where the touch began.
    highlight(hit(convertTouchToNodeSpace(touch)) == m_pressed ? m_pressed : kNone);
}

void PickerBrowser::ccTouchEnded(engine::Touch& touch, const engine::TouchEvent&)
{
    if (m_choosing) return;
    const int over = hit(convertTouchToNodeSpace(touch));
    const int pressed = m_pressed;
    m_pressed = kNone;
    // A release somewhere else calls the press off, as does a press that began on nothing.
    if (over != pressed || pressed == kNone) {
        highlight(kNone);
        return;
    }
    // Finishing takes this layer off the stage: keep it alive to the end.
    const auto self = shared_from_this();
    switch (pressed) {
    // finish() closes this browser and runs the caller's callback, which may open another, so
    // nothing here is touched afterwards.
    case kCancel: m_picker.finish(PickResult{PickResult::Kind::Cancelled, m_source, nullptr, {}}); return;
    case kOutside: m_picker.finish(PickResult{PickResult::Kind::Dismissed, m_source, nullptr, {}}); return;
    // hit() reports an arrow only while it is visible, so the page before, or after in the next
    // case, exists.
    case kPrevious: highlight(kNone); showPage(m_page - 1); return;
    case kNext: highlight(kNone); showPage(m_page + 1); return;
    default:
        // What remains is a tile slot, and hit() returns only slots that have a file. The flag is
        // set before the read starts and is not cleared in this code: the picker takes the browser
        // away with the answer, so a second file cannot be picked.
        m_choosing = true;
        highlight(pressed);
        m_picker.pickFile(m_files[static_cast<std::size_t>(m_tiles[static_cast<std::size_t>(pressed)].file)], m_source);
        return;
    }
}

void PickerBrowser::ccTouchCancelled(engine::Touch&, const engine::TouchEvent&)
{
    m_pressed = kNone;
    // A cancelled touch must not take the highlight from a tile already chosen.
    if (!m_choosing) highlight(kNone);
}

// Writes the browser's state as JSON. Rectangles are x, y, width and height in the same
// coordinates hit() tests, with y at the lower edge, so a centre worked out from them falls on the
// target.
void PickerBrowser::dumpState(nlohmann::json& state) const
{
    state["source"] = m_source == PickSource::Camera ? "camera" : "library";
    state["popover"] = m_popover;
    state["page"] = m_page;
    state["pages"] = pageCount();
    state["files"] = m_files.size();
    state["thumbnails"] = thumbnailsShown();
    state["choosing"] = m_choosing;
    nlohmann::json tiles = nlohmann::json::array();
    for (const Tile& t : m_tiles) {
        // Only filled slots are listed, so the array may be shorter than the grid.
        if (t.file < 0) continue;
        tiles.push_back({{"file", m_files[static_cast<std::size_t>(t.file)].filename().string()},
                         {"rect", {t.rect.minX(), t.rect.minY(), t.rect.size.width, t.rect.size.height}}});
    }
    state["tiles"] = tiles;
    auto rect = [](const Rect& r) { return nlohmann::json{r.minX(), r.minY(), r.size.width, r.size.height}; };
    state["panel"] = rect(m_panel);
    state["cancel"] = rect(m_cancelRect);
    // The camera has no arrows, so these keys are absent rather than empty rectangles.
    if (m_source == PickSource::Library) {
        state["previous"] = rect(m_previousRect);
        state["next"] = rect(m_nextRect);
    }
}

} // namespace platform
