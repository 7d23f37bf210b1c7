// The labelled back button of every screen: a sheet picture with the
// localised "back" text on it, pressed look brightened.
#pragma once

#include "frame/text/BitmapLabelHelper.h"
#include "frame/text/LocalizationHelper.h"
#include "frame/ui/MenuButton.h"
#include "frame/ui/PDHelper.h"
#include "platform/host/Log.h"

class BackButton;
using BackButtonRef = std::shared_ptr<BackButton>;

class BackButton : public MenuButton {
public:
    static constexpr const char* kImage = "hud_button_back";
    static constexpr const char* kTextKey = "hud_global_back_button";

    using MenuButton::MenuButton;

    // The back picture with the localised back text.
    static BackButtonRef backButtonWithTarget(Callback callback)
    {
        return createButtonWithTarget<BackButton>(std::move(callback), kImage,
                                                  LocalizationHelper::localizeString(kTextKey));
    }

    // Built as T (a subclass asking gets an instance of itself). Never null: a
    // missing frame gives an empty picture, and is logged.
    template <class T = BackButton>
    static std::shared_ptr<T> createButtonWithTarget(Callback callback, const std::string& image,
                                                     const std::string& text)
    {
        auto [normal, selected] = makeSprites(image, text);
        return std::make_shared<T>(normal, selected, nullptr, std::move(callback));
    }

    bool answersBackKey() const override { return true; }
    std::string className() const override { return "BackButton"; }

private:
    static std::pair<engine::SpriteRef, engine::SpriteRef> makeSprites(const std::string& image,
                                                                       const std::string& text);
};
