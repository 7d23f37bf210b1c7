// Storage for the small process-wide seams of the puzzle.
#include "play/PlayDevice.h"
#include "play/PlayRandom.h"
#include "play/PlaySettings.h"

namespace play {

namespace {

// The local static is built on first use, so code running during static initialisation can already
// read it. The other storage functions here work the same way.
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

// Returns a reference to the stored device, so a later setCurrent shows through references already
// held.
const PlayDevice& PlayDevice::current() { return deviceStorage(); }

namespace {

std::function<std::string(const std::string&)>& imageRuleStorage()
{
    static std::function<std::string(const std::string&)> rule;
    return rule;
}

} // namespace

std::string PlayDevice::imageNameForDevice(const std::string& name)
{
    auto& rule = imageRuleStorage();
    return rule ? rule(name) : name;
}

void PlayDevice::setImageNameRule(std::function<std::string(const std::string&)> rule)
{
    imageRuleStorage() = std::move(rule);
}
void PlayDevice::setCurrent(const PlayDevice& device) { deviceStorage() = device; }

PlaySettings PlaySettings::current()
{
    auto& p = providerStorage();
    // An installed provider replaces the defaults completely, the device's coefficient included.
    // Without one the coefficient is chosen on each call, so it follows a change of device.
    if (p) return p();
    PlaySettings s;
    s.rotationKoefficient = PlayDevice::current().tablet ? kTabletRotationKoefficient : kPhoneRotationKoefficient;
    return s;
}

void PlaySettings::setProvider(std::function<PlaySettings()> provider) { providerStorage() = std::move(provider); }

// One generator serves all callers of shared, so each draw advances the sequence the others see.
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

// An empty player is accepted and turns the effects silent again, since playEffect tests it before
// calling.
void PlaySounds::setPlayer(Player player) { playerStorage() = std::move(player); }

void PlaySounds::playEffect(const std::string& name, float volume, float pitch, float pan)
{
    if (auto& p = playerStorage()) p(name, volume, pitch, pan);
}

} // namespace play
