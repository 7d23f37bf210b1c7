/*
 * Starts the cross-promotion request and passes its failure one level up, with an analytics event
 * for the start and another for the failure.
 */
#include "menus/moregames/PDMoreGamesHelper.h"

#include "frame/analytics/AnalyticsEvents.h"
#include "frame/analytics/LogAPIHelper.h"

PDMoreGamesHelperRef PDMoreGamesHelper::create(std::weak_ptr<PDMoreGamesHelperDelegate> delegate)
{
    auto helper = std::make_shared<PDMoreGamesHelper>();
    helper->m_delegate = std::move(delegate);
    return helper;
}

void PDMoreGamesHelper::openMoreGamesScreen()
{
    m_tryAlternativeOnFail = true;
    loadCrossPromotion();
}

void PDMoreGamesHelper::loadCrossPromotion()
{
    logCrossPromotionLoading();
    // Set before the request, so even an immediate failure finds its listener. It needs a
    // shared_ptr owner, which a constructor would not have yet.
    m_crossPromotionHelper->setDelegate(weak_from_this());
    m_crossPromotionHelper->loadMoreGamesSection();
}

void PDMoreGamesHelper::crossPromotionLoadingFailed()
{
    logCrossPromotionFail();
    // Without an earlier openMoreGamesScreen, a failure is logged and goes no further.
    if (!m_tryAlternativeOnFail) return;
    if (auto delegate = m_delegate.lock()) delegate->moreGamesScreenLoadingFailed();
}

void PDMoreGamesHelper::logCrossPromotionLoading()
{
    LogAPIHelper::logEvent(analytics::kMoreGamesOpenScreen, {{"type", PDCrossPromotionHelper::serviceName()}});
}

void PDMoreGamesHelper::logCrossPromotionFail()
{
    LogAPIHelper::logEvent(analytics::kMoreGamesFailedToLoadPrefix + PDCrossPromotionHelper::serviceName());
}
