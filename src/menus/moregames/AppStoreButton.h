// The store badge of the more-games page: its picture and a brighter
// pressed picture, both drawn smoothed.
#pragma once

#include "frame/ui/MenuButton.h"

class AppStoreButton;
using AppStoreButtonRef = std::shared_ptr<AppStoreButton>;

class AppStoreButton final : public MenuButton {
public:
    static constexpr const char* kImage = "button_appstore.png";
    static constexpr const char* kRolloverImage = "button_appstore_rollover.png";

    using MenuButton::MenuButton;
    // Never null: missing pictures give an empty button (logged).
    static AppStoreButtonRef buttonWithTarget(Callback callback);
    std::string className() const override { return "AppStoreButton"; }
};
