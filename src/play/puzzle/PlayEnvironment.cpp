// Storage for the small process-wide seams of the puzzle.
#include "frame/ui/PDHelper.h"
#include "play/puzzle/PlayDevice.h"
#include "play/puzzle/PlayRandom.h"
#include "play/puzzle/PlaySettings.h"

namespace play {

namespace {

// Kept inside a function so that it is built on first use, whatever order other static objects
// start in.
std::optional<PlayDevice>& deviceStorage()
{
    static std::optional<PlayDevice> device;
    return device;
}

std::function<PlaySettings()>& providerStorage()
{
    static std::function<PlaySettings()> provider;
    return provider;
}

} // namespace

PlayDevice PlayDevice::current()
{
    // A fixed device replaces all three rules together. Without one the helper is asked on each
    // call and nothing is cached.
    if (const auto& fixed = deviceStorage()) return *fixed;
    return {PDHelper::currentDeviceIsiPad(), PDHelper::isRetinaDisplay(), PDHelper::currentDeviceIsiPhone5()};
}

void PlayDevice::setCurrent(std::optional<PlayDevice> device) { deviceStorage() = device; }

std::string PlayDevice::imageNameForDevice(const std::string& name)
{
    // Goes straight to the helper, so a device fixed with setCurrent has no effect on the name.
    return PDHelper::convertImageFilenameForCurrentDevice(name);
}

PlaySettings PlaySettings::current()
{
    auto& p = providerStorage();
    // An installed provider supplies the whole result, and the device's rotation factor below is
    // then not applied.
    if (p) return p();
    PlaySettings s;
    s.rotationKoefficient = PlayDevice::current().tablet ? kTabletRotationKoefficient : kPhoneRotationKoefficient;
    return s;
}

void PlaySettings::setProvider(std::function<PlaySettings()> provider) { providerStorage() = std::move(provider); }

PlayRandom& PlayRandom::shared()
{
    static PlayRandom random;
    return random;
}

// The largest result is 16777215 / 16777216. Keeping more bits would let rounding to float reach
// 1.
float PlayRandom::uniform()
{
    // 24 random bits: exactly representable, never 1.
    return static_cast<float>(m_engine() >> 8) / 16777216.0f;
}

} // namespace play

#include "platform/media/AudioEngine.h"
#include "play/puzzle/PlaySounds.h"

namespace play {

namespace {

PlaySounds::Player& playerStorage()
{
    static PlaySounds::Player player;
    return player;
}

} // namespace

// An empty player sends effects back to the audio engine.
void PlaySounds::setPlayer(Player player) { playerStorage() = std::move(player); }

void PlaySounds::playEffect(const std::string& name, float volume, float pitch, float pan)
{
    if (auto& p = playerStorage())
        p(name, volume, pitch, pan);
    else
        platform::AudioEngine::shared().playEffect(name, false, pitch, pan, volume);
}

} // namespace play
