/*
 * Places thumbnails row by row in a centred grid, one screen width per page, and notes the page of
 * each. All pages lie side by side in one node, and slidePagesTo() shows a page by moving that
 * node left.
 */
#include "menus/packs/PDLevelpackSelectionHelper.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "frame/ui/PDHelper.h"
#include "menus/packs/PDLevelpackThumbnail.h"

#include <cmath>

// Records are appended and the list is not cleared, so several calls with different page offsets
// can fill one list. The result counts only this call's pages, without the offset.
unsigned PDLevelpackSelectionHelper::sortAndPositionThumbnails(const Thumbnails& thumbnails, engine::Size screen,
                                                               unsigned pageOffset,
                                                               PDLevelpackCardOnPagePositionList& records,
                                                               unsigned verticalSpace, int verticalShift,
                                                               unsigned horizontalSpace, int horizontalShift,
                                                               unsigned columns, unsigned rows, bool animated)
{
    const float hs = std::floor(PDHelper::convertPixelsToPoints(static_cast<float>(horizontalSpace)));
    const float vs = std::floor(PDHelper::convertPixelsToPoints(static_cast<float>(verticalSpace)));
    // Shifts may be negative, and trunc rounds them toward zero: -2.5 becomes -2, where floor
    // would give -3.
    const float hx = std::trunc(PDHelper::convertPixelsToPoints(static_cast<float>(horizontalShift)));
    const float vy = std::trunc(PDHelper::convertPixelsToPoints(static_cast<float>(verticalShift)));
    // Zero would make the unsigned columns - 1 below wrap round to a huge number.
    if (columns == 0) columns = 1;
    if (rows == 0) rows = 1;

    // Centre of the first column. With a screen 1024 wide, 4 columns and 180 points between them,
    // x0 is 512 - 270 = 242, and the columns stand at 242, 422, 602 and 782. A page offset of 1
    // adds 1024.
    const float x0 = screen.width * 0.5f + screen.width * static_cast<float>(pageOffset) -
                     hs * static_cast<float>(columns - 1) * 0.5f;
    // Rows go down from here: on a height of 768 with 2 rows 210 apart they lie at 489 and 279,
    // before the shift.
    const float yTop = screen.height * 0.5f + vs * static_cast<float>(rows - 1) * 0.5f;

    unsigned page = 0, column = 0, row = 0;
    bool pageFilled = false;
    for (const auto& thumbnail : thumbnails) {
        // The page advances only when another entry follows. Eight thumbnails in a 4 by 2 grid
        // thus use one page, and a ninth opens the second.
        if (pageFilled) {
            ++page;
            pageFilled = false;
        }
        engine::Vec2 place{x0 + hs * static_cast<float>(column) + screen.width * static_cast<float>(page) + hx,
                           yTop - vs * static_cast<float>(row) + vy};
        // A null entry keeps its cell empty but still uses it up, and gets no record.
        if (thumbnail) {
            if (animated)
                thumbnail->runAction(
                    engine::EaseExponentialOut::create(engine::MoveTo::create(kAnimationSeconds, place)));
            else
                thumbnail->setPosition(place);
            records.push_back(PDLevelpackCardOnPagePosition::positionWithLevelpackCardID(
                thumbnail->getLevelpackID(), pageOffset + page));
        }
        if (++column >= columns) {
            column = 0;
            if (++row >= rows) {
                row = 0;
                pageFilled = true;
            }
        }
    }
    return page + 1;
}

void PDLevelpackSelectionHelper::slidePagesTo(engine::Node& pages, int page, float seconds)
{
    // A slide still running would go on pulling the node toward its old page.
    pages.stopAllActions();
    // Page 2 in a window 1024 wide gives x = -2048.
    const engine::Vec2 target{-engine::Director::shared().getWinSize().width * static_cast<float>(page), 0};
    if (seconds > 0) pages.runAction(engine::EaseBackOut::create(engine::MoveTo::create(seconds, target)));
    else pages.setPosition(target);
}
