/*
 * Holds one process-wide maker function and matches background names, so the scene can ask for
 * snow without knowing its class.
 */
#include "play/snow/SnowEffect.h"

namespace play {

namespace {

SnowEffect::Maker& storage()
{
    // Built on first use, so a maker can be set even during static initialisation.
    static SnowEffect::Maker maker;
    return maker;
}

} // namespace

void SnowEffect::setMaker(Maker maker) { storage() = std::move(maker); }

engine::NodeRef SnowEffect::make()
{
    auto& m = storage();
    return m ? m() : nullptr;
}

bool SnowEffect::fallsOnBackground(const std::string& backgroundName)
{
    return backgroundName.find("xmas") != std::string::npos;
}

} // namespace play
