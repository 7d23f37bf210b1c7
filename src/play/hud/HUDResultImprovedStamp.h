// The "result improved" stamp that slams onto the screen after a better result.
#pragma once

#include "engine/nodes/Sprite.h"

namespace play {

class HUDResultImprovedStamp;
using HUDResultImprovedStampRef = std::shared_ptr<HUDResultImprovedStamp>;

class HUDResultImprovedStamp final : public engine::Sprite {
public:
    static HUDResultImprovedStampRef stamp();
    HUDResultImprovedStamp() = default;
    void showWithDelay(float seconds);
    void hide();
    bool isHidden() const { return m_hidden; }
    std::string className() const override { return "HUDResultImprovedStamp"; }
    void dumpState(nlohmann::json& state) const override;

private:
    bool m_hidden = true;
};

} // namespace play
