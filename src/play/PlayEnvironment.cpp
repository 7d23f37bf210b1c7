// Storage for the small process-wide seams of the puzzle.
#include "play/PlayDevice.h"
#include "play/PlayRandom.h"
#include "play/PlaySettings.h"

namespace play {

namespace {

PlayDevice& deviceStorage()
{
    static PlayDevice device;
    return device;
}

std::function<PlaySettings()>& providerStorage()
{
    static std::function<PlaySettings()> provider;
    return provider;
}

} // namespace

const PlayDevice& PlayDevice::current() { return deviceStorage(); }
void PlayDevice::setCurrent(const PlayDevice& device) { deviceStorage() = device; }

PlaySettings PlaySettings::current()
{
    auto& p = providerStorage();
    return p ? p() : PlaySettings{};
}

void PlaySettings::setProvider(std::function<PlaySettings()> provider) { providerStorage() = std::move(provider); }

PlayRandom& PlayRandom::shared()
{
    static PlayRandom random;
    return random;
}

float PlayRandom::uniform()
{
    // 24 random bits: exactly representable, never 1.
    return static_cast<float>(m_engine() >> 8) / 16777216.0f;
}

} // namespace play

#include "play/PlaySounds.h"

namespace play {

namespace {

PlaySounds::Player& playerStorage()
{
    static PlaySounds::Player player;
    return player;
}

} // namespace

void PlaySounds::setPlayer(Player player) { playerStorage() = std::move(player); }

void PlaySounds::playEffect(const std::string& name, float volume, float pitch, float pan)
{
    if (auto& p = playerStorage()) p(name, volume, pitch, pan);
}

} // namespace play
