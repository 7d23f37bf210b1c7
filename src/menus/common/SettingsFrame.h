// The frame the settings screens share: the architect desk, its card in the
// middle of the window, the screen's title at the card's top-left and the
// back button in the window's top-left corner. Every way off these screens
// goes through the router with the desk as the loading background.
#pragma once

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Node.h"
#include "frame/ui/BackButton.h"

#include <string>

class SettingsFrame final {
public:
    SettingsFrame() = delete;

    static constexpr const char* kBackground = "background_desk_architect";
    static constexpr const char* kCard = "card_architect.png";
    static constexpr const char* kTitleFont = "myriadpro_bold_greygb_72.fnt";
    static constexpr int kCardTag = 401;
    static constexpr int kTitleTag = 402;

    // Background, card and the localised title, added to the screen in that order.
    static engine::LabelBMFontRef addTo(engine::Node& screen, const std::string& titleKey);
    // The back button with anchor (0, 1) in the top-left corner, for the screen's menu.
    static BackButtonRef backButton(engine::MenuItem::Callback callback);
    // On the small phone the title would run under the back button: it moves
    // right until it clears it.
    static void keepTitleClearOf(engine::Node& title, const engine::Node& backButton);
    // Router to the target in the 0.5 s fade through black, over the desk.
    static void goTo(int target);
};
