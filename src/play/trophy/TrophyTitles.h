// The trophies' titles and descriptions by TrophyID: the localised texts of
// the trophy keys, in the current language or in a given one (analytics logs
// English titles) without changing the current language.
#pragma once

#include <string>

namespace play {

class TrophyTitles final {
public:
    TrophyTitles() = delete;
    // The title key of trophy 1 to 15; empty for any other id.
    static std::string titleKeyForTrophyWithID(int trophyID);
    static std::string getTitleForTrophyWithID(int trophyID);
    static std::string getTitleForTrophyWithID(int trophyID, const std::string& inLanguage);
    static std::string getCommentForTrophyWithID(int trophyID);
};

} // namespace play
