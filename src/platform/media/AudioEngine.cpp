/*
 * Holds the shared engine in one replaceable slot and joins sound names to the resource folder.
 */
#include "platform/media/AudioEngine.h"

#include "platform/media/OpenALAudioEngine.h"

namespace platform {
namespace {

std::shared_ptr<AudioEngine>& sharedSlot()
{
    static std::shared_ptr<AudioEngine> engine;
    return engine;
}

} // namespace

AudioEngine& AudioEngine::shared()
{
    auto& slot = sharedSlot();
    if (!slot) slot = OpenALAudioEngine::createDefault();
    // The slot owns the engine, so after setShared this reference stays valid only if something
    // else holds the old one.
    return *slot;
}

void AudioEngine::setShared(std::shared_ptr<AudioEngine> engine)
{
    sharedSlot() = std::move(engine);
}

std::string AudioEngine::resolvePath(const std::string& name) const
{
    if (name.empty() || name.front() == '/' || m_resourceRoot.empty()) return name;
    // Avoids a double slash when the root already ends in one.
    if (m_resourceRoot.back() == '/') return m_resourceRoot + name;
    return m_resourceRoot + "/" + name;
}

} // namespace platform
