// A trophy's picture on the stage (or its locked picture), fading in and out.
#pragma once

#include "engine/nodes/Sprite.h"

#include <string>

namespace play {

class TrophyIcon;
using TrophyIconRef = std::shared_ptr<TrophyIcon>;

class TrophyIcon final : public engine::Sprite {
public:
    static constexpr float kFadeTime = 1.0f;
    static constexpr float kFadeRate = 0.5f;

    // Transparent, at the stage's trophy place. Ids outside 1 to 15 have no
    // picture: the icon is then empty.
    static TrophyIconRef iconForTrophyWithID(int trophyID, bool isLocked);
    // The picture file of a trophy ("-hd" on a double-density screen); empty
    // for an unlocked id without one.
    static std::string imageFileForTrophyWithID(int trophyID, bool isLocked);
    TrophyIcon() = default;

    void show(float delay);
    void hide(float delay);

    int trophyID() const { return m_trophyID; }
    void setTrophyID(int id) { m_trophyID = id; }
    bool isLocked() const { return m_isLocked; }
    void setIsLocked(bool locked) { m_isLocked = locked; }

    std::string className() const override { return "TrophyIcon"; }
    void dumpState(nlohmann::json& state) const override;

private:
    int m_trophyID = 0;
    bool m_isLocked = false;
};

} // namespace play
