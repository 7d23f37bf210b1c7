// The image button almost every button of the game derives from: it plays
// the click sound whenever it fires, and offers the brightened pressed look.
#pragma once

#include "engine/input/MenuItemImage.h"
#include "engine/nodes/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

class MenuButton;
using MenuButtonRef = std::shared_ptr<MenuButton>;

class MenuButton : public engine::MenuItemImage {
public:
    static constexpr const char* kClickSound = "button_click.mp3";
    static constexpr uint8_t kDefaultRolloverBrightness = 190;

    static MenuButtonRef create(engine::NodeRef normal, engine::NodeRef selected, Callback callback = {});
    // From picture files; null when the normal picture cannot be had.
    static MenuButtonRef createWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                         Callback callback = {});
    // From loaded sprite-sheet frames; null when the normal frame is not loaded.
    static MenuButtonRef createWithFrameNames(const std::string& normalFrame, const std::string& selectedFrame,
                                              Callback callback = {});

    MenuButton(engine::NodeRef normal, engine::NodeRef selected, engine::NodeRef disabled, Callback callback);

    // Clicks when enabled, then the ordinary activation (which fires when enabled).
    void activate() override;

    // Lays an additively blended, tinted copy of the picture over a container of
    // the same size (anchored at its lower-left corner) and returns it.
    static engine::SpriteRef createRolloverHighlightFromImage(const std::string& image, engine::Node& container,
                                                              bool fromSpriteSheet = false,
                                                              uint8_t value = kDefaultRolloverBrightness);

    // Whether the Escape key presses this button (a back, menu, continue or
    // close button); back buttons answer it without being told.
    virtual bool answersBackKey() const { return m_answersBackKey; }
    void setAnswersBackKey(bool answers) { m_answersBackKey = answers; }

    std::string className() const override { return "MenuButton"; }

private:
    bool m_answersBackKey = false;
};
