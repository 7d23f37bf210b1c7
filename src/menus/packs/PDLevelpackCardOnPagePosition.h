// Which page a card or thumbnail of a paged screen lies on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A record without setters, so several holders can share it and none can change it.
// PDLevelpackSelectionHelper appends one for each thumbnail it places.
class PDLevelpackCardOnPagePosition final {
public:
    static std::shared_ptr<PDLevelpackCardOnPagePosition> positionWithLevelpackCardID(std::uint32_t id,
                                                                                      std::uint32_t onPage)
    {
        return std::make_shared<PDLevelpackCardOnPagePosition>(id, onPage);
    }
    // Public because make_shared has to reach it.
    PDLevelpackCardOnPagePosition(std::uint32_t id, std::uint32_t page) : m_levelpackID(id), m_pageID(page) {}

    std::uint32_t getLevelpackID() const { return m_levelpackID; }
    // Counts from zero and includes the layout's page offset: with an offset of 1, thumbnails on
    // the first page laid out are recorded as page 1.
    std::uint32_t getPageID() const { return m_pageID; }

private:
    std::uint32_t m_levelpackID;
    std::uint32_t m_pageID;
};

using PDLevelpackCardOnPagePositionRef = std::shared_ptr<PDLevelpackCardOnPagePosition>;
using PDLevelpackCardOnPagePositionList = std::vector<PDLevelpackCardOnPagePositionRef>;
