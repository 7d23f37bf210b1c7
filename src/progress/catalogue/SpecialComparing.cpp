/*
 * Pairs paths with their creation dates and orders the pairs by one shared key, so comparing two
 * files and sorting a list give the same order.
 */
#include "progress/catalogue/SpecialComparing.h"

#include "platform/data/Files.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace progress {

namespace {

using DatedPath = std::pair<std::optional<platform::Date>, std::string>;

// Unknown dates last, then by date, then by path.
bool datedBefore(const DatedPath& a, const DatedPath& b)
{
    const auto key = [](const DatedPath& d) {
        // False sorts before true, so the first element settles any pair where just one date is
        // known, and the 0.0 used for an unknown date is never weighed against a real one.
        // std::cref avoids copying the path at each comparison.
        return std::make_tuple(!d.first.has_value(), d.first ? d.first->secondsSince2001() : 0.0, std::cref(d.second));
    };
    return key(a) < key(b);
}

} // namespace

std::strong_ordering SpecialComparing::compareByCreationDate(const std::string& path, const std::string& other)
{
    const DatedPath a{platform::Files::creationDate(path), path};
    const DatedPath b{platform::Files::creationDate(other), other};
    if (datedBefore(a, b)) return std::strong_ordering::less;
    if (datedBefore(b, a)) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

void SpecialComparing::sortByCreationDate(std::vector<std::string>& paths)
{
    std::vector<DatedPath> dated;
    dated.reserve(paths.size());
    for (auto& p : paths) {
        auto date = platform::Files::creationDate(p);
        // The date must be read before this line, because the move takes the text out of p.
        dated.emplace_back(date, std::move(p));
    }
    std::stable_sort(dated.begin(), dated.end(), datedBefore);
    paths.clear();
    for (auto& entry : dated) paths.push_back(std::move(entry.second));
}

} // namespace progress
