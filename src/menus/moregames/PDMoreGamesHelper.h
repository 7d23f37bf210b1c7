// Opens the publisher's more-games content for the level-pack screen, and
// when the service cannot show it tells its owner to show the game's own
// page instead. The owner is not kept alive.
#pragma once

#include "menus/moregames/PDCrossPromotionHelper.h"

#include <memory>

class PDMoreGamesHelperDelegate {
public:
    virtual ~PDMoreGamesHelperDelegate() = default;
    virtual void moreGamesScreenLoadingFailed() = 0;
};

class PDMoreGamesHelper;
using PDMoreGamesHelperRef = std::shared_ptr<PDMoreGamesHelper>;

class PDMoreGamesHelper final : public PDCrossPromotionHelperDelegate,
                                public std::enable_shared_from_this<PDMoreGamesHelper> {
public:
    static PDMoreGamesHelperRef create(std::weak_ptr<PDMoreGamesHelperDelegate> delegate);
    PDMoreGamesHelper() = default;
    PDMoreGamesHelper(const PDMoreGamesHelper&) = delete;
    PDMoreGamesHelper& operator=(const PDMoreGamesHelper&) = delete;

    // The more-games card was pressed: a failure from now on leads to the fallback page.
    void openMoreGamesScreen();
    void loadCrossPromotion();
    void crossPromotionLoadingFailed() override;
    void logCrossPromotionLoading();
    void logCrossPromotionFail();

    bool tryAlternativeOnFail() const { return m_tryAlternativeOnFail; }
    const PDCrossPromotionHelperRef& crossPromotionHelper() const { return m_crossPromotionHelper; }

private:
    std::weak_ptr<PDMoreGamesHelperDelegate> m_delegate;
    PDCrossPromotionHelperRef m_crossPromotionHelper = PDCrossPromotionHelper::create();
    bool m_tryAlternativeOnFail = false;
};
