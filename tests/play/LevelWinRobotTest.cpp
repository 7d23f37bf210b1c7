// The real program, headless, on every device profile, played step by step
// through `--script -` as a player would: from the main menu through the pack
// page, the pack's card and its level grid into a level, which is then turned
// by touches read off the scene dumps until it is won. In Normal the picture
// is spun with one finger from the turn marker; in Advanced with two.
#include "engine/base/Math.h"
#include "progress/catalogue/GameData.h"
#include "progress/state/GameState.h"
#include "progress/state/GameStateFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kPi = 3.14159265358979f;
// Level states.
constexpr int kPlaying = 201, kCompleted = 202;
// The pack the robot plays: the second of the catalogue, the first after the tutorial.
constexpr int kPackNumber = 2;
// Advanced opens at 30 stars; three stars a level under 10 s.
constexpr int kAdvancedStars = 30, kStarsPackIndex = 2;
constexpr std::uint32_t kThreeStarScore = 6000;
constexpr float kThreeStarTime = 5.0f;
// Normal: the rotate hint needs a spin of 60° or more; within 30 points of the handle a finger spins.
constexpr float kHintSpinDegrees = 60;
// Normal and Advanced tolerances (degrees): tilt and spin.
constexpr float kNormalTilt = 4.2f, kNormalSpin = 20, kAdvancedTilt = 2.73f, kAdvancedSpin = 13;
// The turn factor per point of drag (tablet / phone) at the default speed.
constexpr float kTabletFactor = 0.02f, kPhoneFactor = 0.036f;
// 0.9^75: the easing of a turn has all but finished.
constexpr int kSettleFrames = 75;
// Frames the robot may spend in a level.
constexpr int kLevelBudget = 30000;

struct Profile {
    const char* name;
    float width, height;
    bool tablet;
};

const Profile kProfiles[] = {
    {"tablet", 1024, 768, true},    {"tablet-retina", 1024, 768, true}, {"phone", 480, 320, false},
    {"phone-retina", 480, 320, false}, {"phone-568", 568, 320, false},
};

struct Run {
    Profile profile;
    progress::GameMode mode;
};

std::vector<Run> runs()
{
    std::vector<Run> all;
    for (const Profile& p : kProfiles)
        for (auto mode : {progress::kGameModeNormal, progress::kGameModeAdvanced}) all.push_back({p, mode});
    return all;
}

// The game on the other end of a pair of pipes.
class ScriptedGame final {
public:
    ScriptedGame(const std::string& device, const fs::path& data, const fs::path& log)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            std::FILE* err = std::fopen(log.c_str(), "w");
            if (err) dup2(fileno(err), 2);
            close(in[1]);
            close(out[0]);
            setenv("ALSOFT_DRIVERS", "null", 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            // A cloud store of its own, not the one beside every other data folder.
            setenv("PLANDREL_CLOUD_FOLDER", (data / "cloud").c_str(), 1);
            std::string binary = (fs::path(PLANDREL_BINARY_DIR) / "plandrel3d").string();
            execl(binary.c_str(), binary.c_str(), "--headless", "--device", device.c_str(), "--bundle",
                  PLANDREL_BUNDLE_DIR, "--data-dir", data.c_str(), "--seed", "7", "--script", "-", nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_to = fdopen(in[1], "w");
        m_from = fdopen(out[0], "r");
    }
    ~ScriptedGame()
    {
        if (m_to) {
            std::fputs("quit\n", m_to);
            std::fclose(m_to);
        }
        if (m_from) std::fclose(m_from);
        if (m_pid > 0) {
            int status = 0;
            for (int i = 0; i < 200 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) usleep(50000);
            if (waitpid(m_pid, &status, WNOHANG) == 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
        }
    }
    bool ok() const { return m_to && m_from && m_pid > 0; }

    void send(const std::string& lines)
    {
        std::fputs(lines.c_str(), m_to);
        std::fflush(m_to);
    }
    // The scene now; null when the game has gone.
    json dump()
    {
        send("dump\n");
        std::string line;
        for (int c; (c = std::fgetc(m_from)) != EOF;) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            if (!line.empty() && line[0] == '{') return json::parse(line, nullptr, false);
            line.clear();
        }
        return nullptr;
    }

private:
    pid_t m_pid = -1;
    std::FILE* m_to = nullptr;
    std::FILE* m_from = nullptr;
};

// ---- reading the dumps ----

void findAll(const json& node, const std::function<bool(const json&)>& want, std::vector<const json*>& out)
{
    if (!node.is_object()) return;
    if (want(node)) out.push_back(&node);
    if (node.contains("children"))
        for (const auto& c : node["children"]) findAll(c, want, out);
}

const json* findClass(const json& root, const std::string& cls)
{
    std::vector<const json*> out;
    findAll(root, [&](const json& n) { return n.value("class", "") == cls; }, out);
    return out.empty() ? nullptr : out.front();
}

std::string screenOf(const json& dump)
{
    if (!dump.is_object() || !dump.contains("root")) return "";
    for (const auto& c : dump["root"]["children"]) return c.value("class", "");
    return "";
}

// A node point in window points, origin top-left, as the script takes it.
engine::Vec2 windowPoint(const json& node, engine::Vec2 local, float height)
{
    const auto& w = node["world"];
    float x = w[0].get<float>() * local.x + w[4].get<float>() * local.y + w[12].get<float>();
    float y = w[1].get<float>() * local.x + w[5].get<float>() * local.y + w[13].get<float>();
    return {x, height - y};
}

engine::Vec2 centreOf(const json& node, float height)
{
    return windowPoint(node, {node["size"][0].get<float>() / 2, node["size"][1].get<float>() / 2}, height);
}

std::string at(const char* command, int id, engine::Vec2 p)
{
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %.2f %.2f\n", command, id, p.x, p.y);
    return line;
}

std::string tapAt(engine::Vec2 p)
{
    char line[64];
    std::snprintf(line, sizeof line, "tap %.1f %.1f\n", p.x, p.y);
    return line;
}

class LevelWinRobot : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // Short: the data folder holds the game's local socket.
        m_data = fs::path("/tmp") / ("pd3d-win-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(m_data);
        fs::create_directories(m_data);
        m_log = fs::path(PLANDREL_BINARY_DIR) / "test-output" / "win-robot";
        fs::create_directories(m_log);
        m_log /= name + ".log";
        if (GetParam().mode != progress::kGameModeNormal) writeStateInMode(GetParam().mode);
        W = GetParam().profile.width;
        H = GetParam().profile.height;
    }
    void TearDown() override { fs::remove_all(m_data); }

    // A player who has opened the mode: the saved game plays in it.
    void writeStateInMode(progress::GameMode mode)
    {
        progress::GameStateFile::registerArchiveClasses();
        auto catalogue = progress::GameData::readLevelPacks(fs::path(PLANDREL_BUNDLE_DIR) / "LevelsPacks.plist");
        // Reading a state back checks its stars against the catalogue.
        progress::GameData::setLevelPacks(catalogue);
        auto state = progress::GameState::defaultGameState(catalogue);
        // Ten levels of another pack with three stars each: the 30 stars that open Advanced.
        for (int l = 0; l < kAdvancedStars / 3; ++l) {
            state->markAsCompletedLevelWithID(l, kStarsPackIndex, false, false, false);
            state->setScore(kThreeStarScore, kThreeStarTime, l, kStarsPackIndex);
        }
        state->setAdvancedModeUnlocked(true);
        state->setModesHintDisplayed(true);
        state->setGameMode(mode);
        auto written = progress::GameStateFile::write(*state, m_data / progress::GameStateFile::kFileName);
        ASSERT_TRUE(written) << written.error();
        auto back = progress::GameStateFile::read(m_data / progress::GameStateFile::kFileName);
        ASSERT_TRUE(back) << back.error();
        ASSERT_EQ(back.value()->gameMode(), mode);
    }

    // Dumps every few frames until `ready` holds; the last dump.
    json waitFor(ScriptedGame& game, const std::function<bool(const json&)>& ready, int frames = 3000)
    {
        json d = game.dump();
        for (int i = 0; i < frames / 10 && d.is_object() && !ready(d); ++i) {
            // Alerts (a first-launch prompt) are answered with their cancel button.
            if (!d["alerts"].empty()) game.send("alert 0\n");
            game.send("wait 10\n");
            d = game.dump();
        }
        return d;
    }

    // Main menu to the level: true when the level shows.
    bool reachLevel(ScriptedGame& game)
    {
        json d = waitFor(game, [](const json& d) { return findClass(d["root"], "PlayButton") != nullptr; });
        const json* play = findClass(d["root"], "PlayButton");
        if (!play) return fail("no main menu", d);
        game.send("wait 30\n" + tapAt(centreOf(*play, H)));

        // The pack page; the one-time mode hint takes the first tap when it shows.
        d = waitFor(game, [](const json& d) { return screenOf(d) == "PDLevelpackSelectionScene"; });
        game.send("wait 90\n");
        d = game.dump();
        if (const json* hint = findClass(d["root"], "TutorialHighlightGameModes"); hint && hint->value("visible", false)) {
            // Away from the thumbnails, whose buttons the tap reaches too.
            game.send(tapAt({W / 2, 0.04f * H}) + "wait 90\n");
            d = game.dump();
        }
        std::vector<const json*> thumbs;
        findAll(d["root"], [](const json& n) {
            return n.value("class", "") == "PDLevelpackThumbnail" && n["state"].value("realLevelpackID", 0) == kPackNumber;
        }, thumbs);
        if (thumbs.empty()) return fail("no thumbnail of the pack", d);
        engine::Vec2 thumb = windowPoint(*thumbs.front(), {0, 0}, H);
        if (thumb.x < 0 || thumb.x > W) return fail("the pack is not on the first page", d);
        game.send(tapAt(thumb));

        // Its card grows once both pictures are in (they load on a worker, in wall time).
        d = waitFor(game, [](const json& d) {
            const json* card = findClass(d["root"], "PDLevelpackCard");
            return card && card->at("state").value("imagesLoaded", 0) == 2;
        }, 600000);
        if (!findClass(d["root"], "PDLevelpackCard")) return fail("the thumbnail did not open the card", d);
        game.send("wait 120\n");
        d = game.dump();
        const json* card = findClass(d["root"], "PDLevelpackCard");
        const json* button = card ? findClass(*card, "PDLevelpackCardPlayButton") : nullptr;
        if (!button) return fail("no play button on the card", d);
        game.send(tapAt(centreOf(*button, H)));

        d = waitFor(game, [](const json& d) { return screenOf(d) == "LevelSelection"; });
        if (screenOf(d) != "LevelSelection") return fail("the card's play button did not lead to the levels", d);
        game.send("wait 90\n");
        d = game.dump();
        std::vector<const json*> levels;
        findAll(d["root"], [](const json& n) {
            return n.value("class", "") == "LevelButton" && n["state"].value("levelID", -1) == 1;   // buttons count levels from 1
        }, levels);
        if (levels.empty()) {
            std::vector<const json*> any;
            findAll(d["root"], [](const json& n) { return n.value("class", "") == "LevelButton"; }, any);
            return fail("no first level among " + std::to_string(any.size()) + (any.empty() ? "" : any.front()->at("state").dump()), d);
        }
        game.send(tapAt(centreOf(*levels.front(), H)));

        d = waitFor(game, [](const json& d) {
            const json* level = findClass(d["root"], "GameLevel");
            return level && level->at("state").value("fullyShown", false);
        }, 6000);
        if (!findClass(d["root"], "GameLevel")) return fail("the level did not open", d);
        return true;
    }

    bool fail(const std::string& what, const json& d)
    {
        ADD_FAILURE() << GetParam().profile.name << ": " << what << " (screen " << screenOf(d) << ")";
        return false;
    }

    // ---- touches in the level ----

    engine::Vec2 centre() const { return {W / 2, H / 2}; }

    void run(ScriptedGame& game, int frames)
    {
        game.send("wait " + std::to_string(frames) + "\n");
        m_frames += frames;
    }

    void drag(ScriptedGame& game, engine::Vec2 d)
    {
        ++strokes;
        engine::Vec2 start = centre() - d * 0.5f;
        std::string s = at("down", 0, start) + "wait 1\n";
        for (int i = 1; i <= 5; ++i) s += at("move", 0, start + d * (static_cast<float>(i) / 5)) + "wait 1\n";
        s += at("up", 0, start + d);
        game.send(s);
        run(game, kSettleFrames);
    }

    // Two fingers mirrored about the centre, turned by `a` radians (view space).
    void twist(ScriptedGame& game, float a)
    {
        ++twists;
        const float r = 0.25f * H;
        auto finger = [&](float angle, float sign) {
            return centre() + engine::Vec2{std::cos(angle), std::sin(angle)} * (r * sign);
        };
        std::string s = at("down", 0, finger(0, 1)) + at("down", 1, finger(0, -1)) + "wait 1\n";
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i) {
            float angle = a * static_cast<float>(i) / kSteps;
            s += at("move", 0, finger(angle, 1)) + at("move", 1, finger(angle, -1)) + "wait 1\n";
        }
        s += at("up", 0, finger(a, 1)) + at("up", 1, finger(a, -1));
        game.send(s);
        run(game, kSettleFrames);
    }

    // One finger from the marker's handle, round the centre.
    void spinFromMarker(ScriptedGame& game, engine::Vec2 handle, float a)
    {
        ++markerSpins;
        engine::Vec2 rel = handle - centre();
        float r = rel.length();
        float start = std::atan2(rel.y, rel.x);
        std::string s = at("down", 0, handle) + "wait 1\n";
        engine::Vec2 p = handle;
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i) {
            float angle = start + a * static_cast<float>(i) / kSteps;
            p = centre() + engine::Vec2{std::cos(angle), std::sin(angle)} * r;
            s += at("move", 0, p) + "wait 1\n";
        }
        s += at("up", 0, p);
        game.send(s);
        run(game, kSettleFrames);
    }

    // Plays the level until it is won; false when the budget ran out.
    bool winLevel(ScriptedGame& game)
    {
        const bool normal = GetParam().mode == progress::kGameModeNormal;
        const float tiltTolerance = normal ? kNormalTilt : kAdvancedTilt;
        const float spinTolerance = normal ? kNormalSpin : kAdvancedSpin;
        const float factor = GetParam().profile.tablet ? kTabletFactor : kPhoneFactor;
        m_frames = 0;
        while (m_frames < kLevelBudget) {
            json d = game.dump();
            const json* level = d.is_object() ? findClass(d["root"], "GameLevel") : nullptr;
            if (!level) return fail("the level went away", d);
            if (level->at("state").value("state", 0) == kCompleted) return true;
            const json* group = findClass(*level, "Plandrel");
            if (!group) return fail("no group", d);
            const json* marker = findClass(*level, "HUDHintTop");
            if (normal && !marker) return fail("no turn marker in a Normal level", d);
            bool markerUp = marker && marker->at("state").value("isCurrentlyVisible", false);
            if (markerUp) {
                sawMarker = true;
                // The handle is drawn: its ring fades in.
                std::vector<const json*> rings;
                findAll(*marker, [](const json& n) { return n.value("frame", "").find("hud_hint_top_circle") != std::string::npos; }, rings);
                for (const json* ring : rings) markerDrawn = markerDrawn || ring->value("opacity", 0) > 0;
            }

            engine::Mat4 m;
            for (int i = 0; i < 16; ++i) m.m[static_cast<std::size_t>(i)] = group->at("state")["matrix"][i].get<float>();
            float spinDeg = group->at("state")["rotation2D"].get<float>();
            engine::Mat4 g = engine::Mat4::rotation(spinDeg * kPi / 180, 0, 0, 1) * m;
            float nx = g.m[8], ny = g.m[9], nz = std::clamp(g.m[10], -1.0f, 1.0f);
            float tilt = std::acos(nz) * 180 / kPi;
            float spin = std::atan2(g.m[1], g.m[5]) * 180 / kPi;

            // Normal: a picture turned less than the hint needs is first turned
            // away, so the marker's one-finger spin is what straightens it.
            if (normal && markerSpins == 0 && !markerUp && std::fabs(spin) < kHintSpinDegrees) {
                twist(game, (spin >= 0 ? -1.0f : 1.0f) * 100 * kPi / 180);
                continue;
            }
            if (tilt > 0.3f * tiltTolerance) {
                // Turn about n x z (in the screen plane): a drag along (ky, kx) in
                // view space turns about (kx, ky, 0) by 10 x factor degrees a point.
                float kx = ny, ky = -nx;
                float len = std::sqrt(kx * kx + ky * ky);
                if (len < 1e-6f) {
                    kx = 1;
                    ky = 0;
                    len = 1;
                }
                float points = std::min(tilt / (10 * factor), 0.4f * W);
                drag(game, engine::Vec2{ky / len, kx / len} * points);
                continue;
            }
            float a = spin * kPi / 180;
            if (normal && markerUp) {
                auto h = marker->at("state")["hintPosition"];
                spinFromMarker(game, {h[0].get<float>(), h[1].get<float>()}, a);
                continue;
            }
            if (normal && markerSpins == 0) {
                run(game, 10);   // near the pose, turned: the rotate hint comes
                continue;
            }
            if (std::fabs(spin) > 0.3f * spinTolerance) {
                twist(game, std::clamp(a, -2.5f, 2.5f));
                continue;
            }
            run(game, 10);   // in place: hold still
        }
        return fail("not won within the budget", game.dump());
    }

    fs::path m_data, m_log;
    float W = 0, H = 0;
    int m_frames = 0;
    int strokes = 0, twists = 0, markerSpins = 0;
    bool sawMarker = false, markerDrawn = false;
};

} // namespace

TEST_P(LevelWinRobot, FromTheMainMenuToAWonLevel)
{
    ScriptedGame game(GetParam().profile.name, m_data, m_log);
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(reachLevel(game));
    json d = game.dump();
    const json* level = findClass(d["root"], "GameLevel");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->at("state")["gameMode"], static_cast<unsigned>(GetParam().mode));
    EXPECT_EQ(level->at("state")["state"], kPlaying);
    ASSERT_TRUE(winLevel(game)) << "strokes " << strokes << ", twists " << twists << ", marker spins " << markerSpins;
    if (GetParam().mode == progress::kGameModeNormal) {
        EXPECT_TRUE(sawMarker);
        EXPECT_TRUE(markerDrawn) << "the handle's ring shows";
        EXPECT_GE(markerSpins, 1);
    } else {
        EXPECT_EQ(markerSpins, 0);
        EXPECT_FALSE(findClass(d["root"], "HUDHintTop")) << "no marker outside Normal";
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, LevelWinRobot, ::testing::ValuesIn(runs()), [](const auto& info) {
    std::string name = std::string(info.param.profile.name) +
                       (info.param.mode == progress::kGameModeNormal ? "_normal" : "_advanced");
    for (auto& c : name)
        if (c == '-') c = '_';
    return name;
});
