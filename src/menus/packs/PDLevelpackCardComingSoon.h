// The card on the last page of the pack screen: more levels are coming; a
// click asks the player for a rating.
#pragma once

#include "menus/packs/PDLevelpackCard.h"

class PDLevelpackCardComingSoonDelegate {
public:
    virtual ~PDLevelpackCardComingSoonDelegate() = default;
    virtual void comingSoonCardClicked() = 0;
};

class PDLevelpackCardComingSoon final : public PDLevelpackCard {
public:
    static constexpr int kPackID = 900;
    static constexpr const char* kPicture = "card_comingsoon.png";
    static constexpr const char* kTitleKey = "levelpack_selection_more_level_card_title";

    static std::shared_ptr<PDLevelpackCardComingSoon> comingSoonCard();
    void initAsComingSoonCard();

    int getLevelpackID() const override { return packID() + 1; }
    void setComingSoonDelegate(std::weak_ptr<PDLevelpackCardComingSoonDelegate> delegate);
    void playButtonClicked() override;

    std::string className() const override { return "PDLevelpackCardComingSoon"; }

protected:
    void createTitleWithString(const std::string& title) override;

private:
    std::weak_ptr<PDLevelpackCardComingSoonDelegate> m_comingSoonDelegate;
};
