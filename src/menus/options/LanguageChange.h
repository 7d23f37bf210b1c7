// The language screen: the seven languages of the game in two columns. A
// choice switches the language at once and returns to the options screen,
// which is built anew in the chosen language.
#pragma once

#include "frame/ui/PDScene.h"

#include <array>
#include <string>

class LanguageChange;
using LanguageChangeRef = std::shared_ptr<LanguageChange>;

class LanguageChange final : public PDScene {
public:
    struct Language {
        const char* code;
        const char* button; // the value logged for its button
    };
    // Display order: four a column, filled top to bottom.
    static constexpr std::array<Language, 7> kLanguages{{{"en", "English button"},
                                                          {"de", "German button"},
                                                          {"fr", "French button"},
                                                          {"it", "Italian button"},
                                                          {"es", "Spanish button"},
                                                          {"pt", "Portugal button"},
                                                          {"ru", "Russian button"}}};
    static constexpr int kRowsPerColumn = 4;
    static constexpr int kMenuTag = 301;
    // Language button i carries the tag kFirstLanguageTag + i.
    static constexpr int kFirstLanguageTag = 310;

    static engine::SceneRef scene();
    static LanguageChangeRef layer();
    LanguageChange() = default;
    void init();

    void backToMenuButtonClicked();
    // The button of kLanguages[index] was pressed.
    void languageButtonClicked(std::size_t index);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    std::string className() const override { return "LanguageChange"; }
    void dumpState(nlohmann::json& state) const override;
};
