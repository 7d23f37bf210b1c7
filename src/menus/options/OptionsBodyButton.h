// The wide labelled button of the settings screens: the sheet picture
// "options_button_body.png" with a text in its middle, pressed look
// brightened. The named kinds below differ only in their text.
#pragma once

#include "frame/ui/MenuButton.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class OptionsBodyButton;
using OptionsBodyButtonRef = std::shared_ptr<OptionsBodyButton>;

class OptionsBodyButton : public MenuButton {
public:
    static constexpr const char* kFrame = "options_button_body.png";
    static constexpr const char* kFont = "myriadpro_white_36_bold.fnt";

    using MenuButton::MenuButton;

    // Normal and pressed pictures, each carrying the text (fitted into the picture).
    static std::pair<engine::SpriteRef, engine::SpriteRef> sprites(const std::string& text);

    // Built as T with the text as it stands (already localised).
    template <class T = OptionsBodyButton>
    static std::shared_ptr<T> buttonWithText(const std::string& text, Callback callback)
    {
        auto [normal, selected] = sprites(text);
        return std::make_shared<T>(normal, selected, nullptr, std::move(callback));
    }
    // The text of a localisation key.
    template <class T = OptionsBodyButton>
    static std::shared_ptr<T> buttonWithKey(const std::string& key, Callback callback)
    {
        return buttonWithText<T>(localized(key), std::move(callback));
    }

    // The two states of a switch, 0 and 1, each the body picture with its text
    // (plain items: a switch makes no click).
    static std::vector<engine::MenuItemRef> switchStates(const std::string& text0, const std::string& text1);

    // The text the button shows.
    std::string text() const;
    // Writes a new text on both pictures.
    void setText(const std::string& text);

    std::string className() const override { return "OptionsBodyButton"; }

private:
    static std::string localized(const std::string& key);
};

// One fixed text: the kinds differ only in their key and their name.
template <class Kind>
class OptionsKeyButton final : public OptionsBodyButton {
public:
    static constexpr const char* kTextKey = Kind::kKey;
    using OptionsBodyButton::OptionsBodyButton;
    static std::shared_ptr<OptionsKeyButton> buttonWithTarget(Callback callback)
    {
        return buttonWithKey<OptionsKeyButton>(kTextKey, std::move(callback));
    }
    std::string className() const override { return Kind::kName; }
};

namespace options_button_kinds {
struct Credits { static constexpr const char* kKey = "options_button_credits", *kName = "OptionsCreditsButton"; };
struct Reset { static constexpr const char* kKey = "options_button_reset", *kName = "OptionsResetButton"; };
struct Yes { static constexpr const char* kKey = "options_button_reset_yes", *kName = "OptionsYesButton"; };
struct No { static constexpr const char* kKey = "options_button_reset_no", *kName = "OptionsNoButton"; };
struct Languages { static constexpr const char* kKey = "options_button_language", *kName = "OptionsLanguagesButton"; };
struct GameCenter { static constexpr const char* kKey = "options_game_center", *kName = "OptionsGameCenterButton"; };
} // namespace options_button_kinds

using OptionsCreditsButton = OptionsKeyButton<options_button_kinds::Credits>;
using OptionsResetButton = OptionsKeyButton<options_button_kinds::Reset>;
using OptionsYesButton = OptionsKeyButton<options_button_kinds::Yes>;
using OptionsNoButton = OptionsKeyButton<options_button_kinds::No>;
using OptionsLanguagesButton = OptionsKeyButton<options_button_kinds::Languages>;
using OptionsGameCenterButton = OptionsKeyButton<options_button_kinds::GameCenter>;

// Shows whether cloud sync is on, as it was when the button was made.
class OptionsCloudButton final : public OptionsBodyButton {
public:
    static constexpr const char* kOnKey = "icloud_menu_button_on";
    static constexpr const char* kOffKey = "icloud_menu_button_off";
    using OptionsBodyButton::OptionsBodyButton;
    static std::shared_ptr<OptionsCloudButton> buttonWithTarget(Callback callback);
    static const char* keyFor(bool syncOn) { return syncOn ? kOnKey : kOffKey; }
    std::string className() const override { return "OptionsCloudButton"; }
};
