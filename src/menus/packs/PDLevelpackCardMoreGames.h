// The card on the first page of the pack screen: opens the more-games offer.
#pragma once

#include "menus/packs/PDLevelpackCard.h"

class PDLevelpackCardMoreGamesDelegate {
public:
    virtual ~PDLevelpackCardMoreGamesDelegate() = default;
    virtual void moreGamesCardClicked() = 0;
};

class PDLevelpackCardMoreGames final : public PDLevelpackCard {
public:
    static constexpr int kPackID = 901;
    static constexpr const char* kPicture = "card_moregames.png";
    static constexpr const char* kTitleKey = "More Games";

    static std::shared_ptr<PDLevelpackCardMoreGames> moreGamesCard();
    void initAsMoreGamesCard();

    int getLevelpackID() const override { return packID() + 1; }
    // Clears the base delegate; the card reports to its own one.
    void setMoreGamesDelegate(std::weak_ptr<PDLevelpackCardMoreGamesDelegate> delegate);
    void playButtonClicked() override;

    std::string className() const override { return "PDLevelpackCardMoreGames"; }

protected:
    void createTitleWithString(const std::string& title) override;

private:
    std::weak_ptr<PDLevelpackCardMoreGamesDelegate> m_moreGamesDelegate;
};
