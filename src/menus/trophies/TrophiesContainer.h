// The row of trophy icons on the trophy-room stage, one window width apart:
// moving the container along x brings one trophy under the spotlight.
#pragma once

#include "engine/nodes/Node.h"
#include "play/trophy/TrophyIcon.h"

class TrophiesContainer;
using TrophiesContainerRef = std::shared_ptr<TrophiesContainer>;

class TrophiesContainer final : public engine::Node {
public:
    static TrophiesContainerRef create() { return std::make_shared<TrophiesContainer>(); }
    TrophiesContainer() = default;

    // Tagged with its display position: the number of icons before it.
    void addTrophy(const play::TrophyIconRef& icon);
    play::TrophyIconRef getTrophyOnPosition(int position) const;
    // After `delay` seconds every icon fades in.
    void show(float delay);
    void showAllTrophies();

    std::string className() const override { return "TrophiesContainer"; }
};
