// The invisible button over one game-mode card: the whole card is the
// button, stretched over it whatever size the transparent picture has.
#pragma once

#include "frame/ui/MenuButton.h"

class GameModeCardButton;
using GameModeCardButtonRef = std::shared_ptr<GameModeCardButton>;

class GameModeCardButton final : public MenuButton {
public:
    // "transparent%@.png": the card-sized "-hd" picture on a tablet, the plain one on a phone.
    static std::string pictureFile();
    static GameModeCardButtonRef buttonWithTarget(Callback callback);
    using MenuButton::MenuButton;

    // Scales the picture so the button covers exactly `size` points. The
    // scale comes from the picture the texture cache really gave: on a
    // retina tablet "transparent-hd.png" and "transparent.png" share one
    // cache key, so the card cannot trust the picture's nominal size.
    void stretchTo(engine::Size size);

    std::string className() const override { return "GameModeCardButton"; }
};
