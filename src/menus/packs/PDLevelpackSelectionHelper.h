// Lays thumbnails out in pages of a grid, records the page of each, and
// slides the pages' node to a page.
#pragma once

#include "engine/base/Math.h"
#include "menus/packs/PDLevelpackCardOnPagePosition.h"

#include <memory>
#include <vector>

namespace engine {
class Node;
}
class PDLevelpackThumbnail;

class PDLevelpackSelectionHelper final {
public:
    PDLevelpackSelectionHelper() = delete;

    // Distances in tablet pixels.
    static constexpr unsigned kVerticalSpace = 210;
    static constexpr int kVerticalShift = 30;
    static constexpr unsigned kHorizontalSpace = 180;
    static constexpr int kHorizontalShift = 0;
    static constexpr unsigned kColumns = 4;
    static constexpr unsigned kRows = 2;
    static constexpr float kAnimationSeconds = 0.4f;

    using Thumbnails = std::vector<std::shared_ptr<PDLevelpackThumbnail>>;

    // Returns the number of pages used (1 also for an empty list).
    static unsigned sortAndPositionThumbnails(const Thumbnails& thumbnails, engine::Size onScreenWithSize,
                                              unsigned withPageOffset,
                                              PDLevelpackCardOnPagePositionList& andAddCreatedPositionsToArray,
                                              unsigned withVerticalSpace = kVerticalSpace,
                                              int andVerticalShift = kVerticalShift,
                                              unsigned withHorizontalSpace = kHorizontalSpace,
                                              int andHorizontalShift = kHorizontalShift, unsigned withColumns = kColumns,
                                              unsigned andRows = kRows, bool withAnimation = false);

    // Moves `pages` so that `page` fills the window: at once for no time,
    // else overshooting a little and settling back.
    static void slidePagesTo(engine::Node& pages, int page, float seconds);
};
