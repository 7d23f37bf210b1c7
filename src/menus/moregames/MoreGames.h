// The game's own more-games page, shown when the cross-promotion service
// cannot show its content: a picture of another game of the publisher and
// a store button that opens that game's store page.
#pragma once

#include "frame/ui/PDScene.h"

class MoreGames;
using MoreGamesRef = std::shared_ptr<MoreGames>;

class MoreGames final : public PDScene {
public:
    static constexpr const char* kBackground = "background_desk_wooden";
    static constexpr int kPromotionTag = 301, kMenuTag = 302, kStoreButtonTag = 303;
    // Settings: the promoted game's picture pair and its store pages.
    static constexpr const char* kPictureSetting = "moreGames.picture";
    static constexpr const char* kDefaultPicture = "moregames_promotion";
    static constexpr const char* kTabletLinkSetting = "moreGames.storeLink.tablet";
    static constexpr const char* kPhoneLinkSetting = "moreGames.storeLink.phone";
    // Back on the pack chooser's first page, the more-games card.
    static constexpr int kMoreGamesPageID = 901;

    static engine::SceneRef scene();
    static MoreGamesRef layer();
    MoreGames() = default;
    void init();

    void backButtonClicked();
    void appStoreButtonTapped();
    // The store page of this edition's promoted game.
    static std::string storeLink();

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    std::string className() const override { return "MoreGames"; }
};
