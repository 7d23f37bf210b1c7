/*
 * Plays the game service from one property-list file. The constructor loads the profile into
 * memory; requests are posted to the main queue, where each task first checks unavailable(), then
 * works on the maps in memory, saves if it changed them, and answers. authenticate() is the
 * exception: it follows the configured sign-in outcome and is what opens the other requests. State
 * is tested when the task runs, not when the request is made, so a sign-out that runs first makes
 * a later task fail.
 */
#include "platform/services/LocalGameService.h"

#include "platform/data/Files.h"
#include "platform/host/Log.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"
#include "platform/data/Settings.h"
#include "platform/data/Uuid.h"

#include <algorithm>

namespace platform {

namespace {
constexpr const char* kPlayerKey = "playerID";
constexpr const char* kAliasKey = "alias";
constexpr const char* kAchievementsKey = "achievements";
constexpr const char* kLeaderboardsKey = "leaderboards";
constexpr const char* kDefaultAlias = "Player";
} // namespace

LocalGameService::LocalGameService(std::filesystem::path file, std::vector<GameServiceAchievementDescription> catalogue,
                                   MainQueue& queue, NotificationCenter& center)
    : m_file(std::move(file)), m_catalogue(std::move(catalogue)), m_queue(queue), m_center(center)
{
    load();
}

// The match is exact and case-sensitive. An absent setting (empty text) means normal sign-in,
// while nullopt lets the caller tell an unknown word from a valid one.
std::optional<LocalGameService::SignIn> LocalGameService::signInFromText(const std::string& text)
{
    if (text.empty() || text == "ok") return SignIn::Succeed;
    if (text == "cancel") return SignIn::Cancel;
    if (text == "unsupported") return SignIn::Unsupported;
    if (text == "fail") return SignIn::Fail;
    return std::nullopt;
}

std::shared_ptr<LocalGameService> LocalGameService::openDefault(std::vector<GameServiceAchievementDescription> catalogue)
{
    auto service = std::make_shared<LocalGameService>(Files::documentsPath(kFileName), std::move(catalogue));
    auto& settings = Settings::shared();
    std::string signIn = settings.getString(kSignInSetting);
    if (auto outcome = signInFromText(signIn))
        service->setSignInOutcome(*outcome);
    else
        PDLog("unknown %s value \"%s\", signing in normally", kSignInSetting, signIn.c_str());
    service->setOffline(settings.getBool(kOfflineSetting, false));
    std::string alias = settings.getString(kPlayerAliasSetting);
    // The setting overrides the alias read from the file, and the next save() writes it there.
    if (!alias.empty()) service->m_alias = alias;
    return service;
}

// Entries of the wrong kind are skipped one by one, so a single bad percentage or score does not
// cost the rest of the profile.
void LocalGameService::load()
{
    if (Files::exists(m_file)) {
        auto stored = PlistReader::readFile(m_file);
        if (stored && stored->isDictionary()) {
            m_playerID = stored->getString(kPlayerKey);
            m_alias = stored->getString(kAliasKey);
            for (const auto& [id, percent] : stored->getDictionary(kAchievementsKey))
                if (percent.isNumber()) m_achievements[id] = percent.asDouble();
            for (const auto& [board, list] : stored->getDictionary(kLeaderboardsKey))
                for (const auto& score : list.asArray())
                    if (score.isInteger()) m_scores[board].push_back(score.asInt());
        } else {
            // Moved out of the way because the next save() writes to this same path and would
            // replace the old contents.
            const auto aside = Files::moveAside(m_file);
            PDLog("game service file %s unreadable (%s), starting a new profile; kept as %s", m_file.filename().c_str(),
                  stored ? "no dictionary inside" : stored.error().c_str(),
                  aside ? aside->filename().c_str() : "(not moved)");
        }
    }
    // A new id lives only in memory until save() runs, so a profile that never signs in gets a
    // different id at the next launch.
    if (m_playerID.empty()) m_playerID = "G:" + Uuid::generateString();
    if (m_alias.empty()) m_alias = kDefaultAlias;
}

// Rewrites the whole profile from memory, so whatever load() skipped is gone from the file
// afterwards.
void LocalGameService::save()
{
    PlistValue root = PlistValue::dictionary();
    root.set(kPlayerKey, m_playerID);
    root.set(kAliasKey, m_alias);
    PlistValue::Dictionary achievements;
    for (const auto& [id, percent] : m_achievements) achievements[id] = percent;
    root.set(kAchievementsKey, PlistValue(std::move(achievements)));
    PlistValue::Dictionary boards;
    for (const auto& [board, list] : m_scores) {
        PlistValue::Array scores;
        for (auto score : list) scores.emplace_back(score);
        boards[board] = PlistValue(std::move(scores));
    }
    root.set(kLeaderboardsKey, PlistValue(std::move(boards)));
    if (auto made = Files::createDirectory(m_file.parent_path()); !made) return;
    if (auto status = PlistWriter::writeFile(m_file, root, PlistWriter::Format::Xml); !status)
        PDLog("cannot write the game service file: %s", status.error().c_str());
}

// The task captures a bare `this`, so it is guarded by a weak reference to m_alive: once that
// token has gone with the service, the queued task is dropped and its callback is not called.
void LocalGameService::post(std::function<void()> task)
{
    std::weak_ptr<int> alive = m_alive;
    m_queue.post([alive, task = std::move(task)] {
        if (alive.lock()) task();
    });
}

// The stored id is hidden until sign-in; callers get an empty string before that.
std::string LocalGameService::playerID() const { return m_authenticated ? m_playerID : std::string(); }

// Offline is tested first, so a signed-out player without network gets kCommunicationsFailure, not
// kNotAuthenticated.
std::optional<GameServiceError> LocalGameService::unavailable() const
{
    if (m_offline)
        return GameServiceError{GameServiceError::kCommunicationsFailure, "The requested operation could not be completed because the network is unavailable."};
    if (!m_authenticated)
        return GameServiceError{GameServiceError::kNotAuthenticated, "The requested operation could not be completed because local player has not been authenticated."};
    return std::nullopt;
}

void LocalGameService::changeAuthentication(bool authenticated)
{
    // Signing in twice posts no second notification.
    if (m_authenticated == authenticated) return;
    // Set before posting, so an observer that asks isAuthenticated() sees the new state.
    m_authenticated = authenticated;
    m_center.postNotification(kAuthenticationDidChangeNotification, {}, this);
}

void LocalGameService::signOut()
{
    post([this] { changeAuthentication(false); });
}

void LocalGameService::authenticate(Completion done)
{
    post([this, done = std::move(done)] {
        std::optional<GameServiceError> error;
        switch (m_signIn) {
        case SignIn::Succeed:
            // Being offline stops only a new sign-in; a player already signed in still succeeds.
            if (m_offline && !m_authenticated)
                error = GameServiceError{GameServiceError::kCommunicationsFailure, "The network is unavailable."};
            break;
        case SignIn::Cancel:
            error = GameServiceError{GameServiceError::kCancelled, "The requested operation has been cancelled."};
            break;
        case SignIn::Unsupported:
            error = GameServiceError{GameServiceError::kNotSupported, "The requested operation is not supported on this device."};
            break;
        case SignIn::Fail:
            error = GameServiceError{GameServiceError::kUnknown, "The requested operation could not be completed."};
            break;
        }
        // On an error the current sign-in state is left alone. On success the order is save,
        // notification, then completion, so the notification is posted before the caller gets its
        // answer.
        if (!error) {
            save();  // the profile exists from the first sign-in on
            changeAuthentication(true);
        }
        if (done) done(error);
    });
}

// Unlike the completions, the answer is called without a null test, here and in the other load
// requests, so it must not be empty.
void LocalGameService::loadAchievements(AchievementsAnswer answer)
{
    post([this, answer = std::move(answer)] {
        if (auto error = unavailable()) return answer({}, error);
        std::vector<GameServiceAchievement> list;
        for (const auto& [id, percent] : m_achievements) list.emplace_back(id, percent);
        answer(std::move(list), std::nullopt);
    });
}

void LocalGameService::loadAchievementDescriptions(DescriptionsAnswer answer)
{
    post([this, answer = std::move(answer)] {
        if (auto error = unavailable()) return answer({}, error);
        answer(m_catalogue, std::nullopt);
    });
}

void LocalGameService::loadImage(const GameServiceAchievementDescription& description, ImageAnswer answer)
{
    // Copied now, because the caller's description may be gone when the task runs.
    std::string name = description.imageName;
    post([this, name, answer = std::move(answer)] {
        if (auto error = unavailable()) return answer(std::nullopt, error);
        // An empty name and a name that does not resolve in the bundle both end in the "no image"
        // error.
        auto path = name.empty() ? std::nullopt : Files::resolveBundlePath(name);
        if (!path) return answer(std::nullopt, GameServiceError{GameServiceError::kUnknown, "no image"});
        answer(path->string(), std::nullopt);
    });
}

void LocalGameService::reportAchievement(const GameServiceAchievement& achievement, Completion done)
{
    GameServiceAchievement record = achievement;
    post([this, record, done = std::move(done)] {
        if (auto error = unavailable()) return done ? done(error) : void();
        // Counts only reports that got past unavailable(), including those that do not raise the
        // percentage.
        ++m_reportsReceived;
        double& kept = m_achievements[record.identifier];
        // Progress never goes down: with 60 kept, a report of 40 leaves 60, and one of 150 is
        // clamped and stores 100. A new identifier starts from 0.
        kept = std::max(kept, std::clamp(record.percentComplete, 0.0, GameServiceAchievement::kComplete));
        save();
        if (done) done(std::nullopt);
    });
}

// Clears the achievements only; leaderboard scores stay.
void LocalGameService::resetAchievements(Completion done)
{
    post([this, done = std::move(done)] {
        if (auto error = unavailable()) return done ? done(error) : void();
        m_achievements.clear();
        save();
        if (done) done(std::nullopt);
    });
}

void LocalGameService::reportScore(std::int64_t score, const std::string& category, Completion done)
{
    post([this, score, category, done = std::move(done)] {
        if (auto error = unavailable()) return done ? done(error) : void();
        auto& list = m_scores[category];
        list.push_back(score);
        // Best score first, so the resize drops the lowest: 50, 30, 10 plus 40 becomes 50, 40, 30,
        // 10, and a limit of three would drop the 10. Equal scores are all kept, and a score that
        // falls off is still answered as a success.
        std::sort(list.begin(), list.end(), std::greater<>());
        if (list.size() > kScoresKeptPerBoard) list.resize(kScoresKeptPerBoard);
        save();
        if (done) done(std::nullopt);
    });
}

void LocalGameService::loadFriends(FriendsAnswer answer)
{
    post([this, answer = std::move(answer)] {
        if (auto error = unavailable()) return answer({}, error);
        // There are no friends here, so an available service answers with an empty list and no
        // error.
        answer({}, std::nullopt);
    });
}

// Reads memory directly, without the queue or the sign-in check, so a report still queued is not
// included. An unknown identifier gives 0.
double LocalGameService::achievementPercent(const std::string& identifier) const
{
    auto it = m_achievements.find(identifier);
    return it == m_achievements.end() ? 0.0 : it->second;
}

// Returns a copy, best first once reportScore() has sorted the board; an unknown category gives an
// empty list.
std::vector<std::int64_t> LocalGameService::scores(const std::string& category) const
{
    auto it = m_scores.find(category);
    return it == m_scores.end() ? std::vector<std::int64_t>{} : it->second;
}

} // namespace platform
