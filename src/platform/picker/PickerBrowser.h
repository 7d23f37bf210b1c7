// The drawn library of the image picker: a panel of thumbnails, a page at a
// time, with page arrows and a cancel button; for the camera one large tile
// that takes the shot when touched. Modal: it claims every touch. As a
// popover, a touch outside the panel dismisses it.
#pragma once

#include "platform/picker/ImagePicker.h"
#include "platform/ui/ModalLayer.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace engine {
class LayerColor;
class LabelBMFont;
class Sprite;
}

namespace platform {

class PickerBrowser final : public ModalLayer {
public:
    static constexpr int kTouchPriority = -90000;  // after alerts, before the game
    static constexpr int kTabletColumns = 4;
    static constexpr int kTabletRows = 3;
    static constexpr int kPhoneColumns = 4;
    static constexpr int kPhoneRows = 2;
    static constexpr float kThumbnailPixels = 256;  // longest side of a thumbnail
    // Bold: a file name at the smallest size stays whole on a small screen.
    static constexpr const char* kFont = "myriadpro_white_24_bold.fnt";

    static std::shared_ptr<PickerBrowser> create(ImagePicker& picker, std::vector<std::filesystem::path> files,
                                                 PickSource source, bool popover, const ImagePicker::Texts& texts);
    PickerBrowser(ImagePicker& picker, std::vector<std::filesystem::path> files, PickSource source, bool popover);

    int page() const { return m_page; }
    int pageCount() const;
    int tilesPerPage() const { return m_columns * m_rows; }
    void showPage(int page);
    // Window points (origin bottom-left) of tile `slot` of the page.
    engine::Rect tileRect(int slot) const { return m_tiles.at(static_cast<std::size_t>(slot)).rect; }
    int thumbnailsShown() const;

    bool ccTouchBegan(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchMoved(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchEnded(engine::Touch& touch, const engine::TouchEvent& event) override;
    void ccTouchCancelled(engine::Touch& touch, const engine::TouchEvent& event) override;
    std::string className() const override { return "PickerBrowser"; }
    void dumpState(nlohmann::json& state) const override;

private:
    struct Tile {
        engine::Rect rect;
        std::shared_ptr<engine::LayerColor> face;
        std::shared_ptr<engine::Node> content;  // thumbnail or "not a picture" mark
        std::shared_ptr<engine::LabelBMFont> name;
        int file = -1;
        bool thumbnail = false;
    };
    enum Control { kNone = -1, kCancel = -2, kPrevious = -3, kNext = -4, kOutside = -5 };

    // How a text too long for its place is shortened: at its end (sentences),
    // or in its middle (file names and paths, told apart by both ends).
    enum class Cut { End, Middle };

    void build(const ImagePicker::Texts& texts);
    std::shared_ptr<engine::LabelBMFont> label(const std::string& text, float scale, float width, Cut cut = Cut::End);
    static void fit(engine::LabelBMFont& label, const std::string& text, float scale, float width, Cut cut);
    std::shared_ptr<engine::LabelBMFont> addButton(engine::Rect rect, const std::string& text,
                                                   std::shared_ptr<engine::LayerColor>& face);
    void thumbnailArrived(int file, engine::Image thumbnail, bool ok);
    int hit(engine::Vec2 p) const;
    void highlight(int pressed);

    ImagePicker& m_picker;
    std::vector<std::filesystem::path> m_files;
    PickSource m_source;
    bool m_popover;
    int m_columns = kTabletColumns;
    int m_rows = kTabletRows;
    int m_page = 0;
    bool m_choosing = false;  // a tile was taken; waiting for its picture
    engine::Rect m_panel;
    engine::Rect m_cancelRect, m_previousRect, m_nextRect;
    std::shared_ptr<engine::LayerColor> m_cancelFace, m_previousFace, m_nextFace;
    std::shared_ptr<engine::LabelBMFont> m_pageLabel, m_emptyLabel, m_folderLabel, m_previousLabel, m_nextLabel;
    std::function<std::string(int, int)> m_pageOf;
    float m_pageLabelWidth = 0;
    std::vector<Tile> m_tiles;
    int m_pressed = kNone;
};

} // namespace platform
