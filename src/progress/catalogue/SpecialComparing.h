// Orders level files by their creation dates, oldest first.
#pragma once

#include <compare>
#include <string>
#include <vector>

namespace progress {

class SpecialComparing final {
public:
    // Earlier creation first. Files whose dates cannot be read sort after
    // all others; equal dates (and two unreadable files) fall back to the
    // path, so this is a strict weak order.
    static std::strong_ordering compareByCreationDate(const std::string& path, const std::string& other);

    // Sorts paths oldest first; each date is read once before sorting, so a
    // file changing meanwhile cannot break the order.
    static void sortByCreationDate(std::vector<std::string>& paths);
};

} // namespace progress
