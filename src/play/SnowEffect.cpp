/*
 * Makes snow nodes through a replaceable factory function; with none installed make returns null,
 * which callers must handle.
 */
#include "play/SnowEffect.h"

namespace play {

namespace {

SnowEffect::Maker& storage()
{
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

} // namespace play
