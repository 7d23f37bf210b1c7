// The game scene on a headless stage: the shipped bundle (catalogue, sheets,
// fonts, strings), a fresh game state saved into a temporary documents
// folder on every save event, recording analytics, audio, achievements and
// store, and the router with the game registered for its target.
#pragma once

#include "PlayTestWorld.h"

#include "fakes/RecordingAnalyticsClient.h"
#include "fakes/RecordingAudioEngine.h"
#include "platform/services/LocalStore.h"
#include "play/game/Game.h"
#include "progress/services/Store.h"
#include "progress/state/GameState.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace playtest {

class GameWorld final {
public:
    // `device`: a device profile name ("tablet", "phone", ...).
    explicit GameWorld(engine::Renderer* renderer = nullptr, const std::string& device = "tablet");
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    PlayTestWorld& stage() { return *m_world; }
    progress::GameState& state();
    // Through the router's game target; returns once the game scene runs.
    play::Game* openGame(int pack, int level);
    play::Game* game() const;
    play::GameLevelRef level() const;
    play::HUDLayerRef hud() const;
    // Frames, each followed by the main queue's tasks (store answers).
    void frames(int n);
    void seconds(float s) { m_world->frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Taps the centre of a node (or a point in it, node space).
    void tap(const engine::Node& node);
    void tapAt(const engine::Node& node, engine::Vec2 local);
    // The archive in the documents folder, read back.
    progress::GameStateRef savedState() const;
    std::filesystem::path documents() const { return m_documents; }

    // What left the game.
    fakes::RecordingAnalyticsClient::Log* analytics = nullptr;
    std::shared_ptr<fakes::RecordingAudioEngine> audio;
    std::vector<std::string> achievements;
    std::vector<std::string> purchases;
    std::vector<std::string> notifications;
    // Router targets other than the game: what was asked for.
    std::vector<std::pair<int, int>> routed;   // target, pack

    // The game's hint store over the desktop store stand-in, in place of
    // the recording purchase hook (purchases are still listed).
    void useStore();
    progress::Store* store() const { return m_store.get(); }

    int eventCount(const std::string& name) const;
    const fakes::RecordedEvent* lastEvent(const std::string& name) const;

private:
    std::unique_ptr<PlayTestWorld> m_world;
    std::shared_ptr<platform::LocalStore> m_localStore;
    std::unique_ptr<progress::Store> m_store;
    std::filesystem::path m_documents;
    std::uint64_t m_saveObserver = 0;
};

} // namespace playtest
