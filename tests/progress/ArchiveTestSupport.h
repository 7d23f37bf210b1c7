// Building full game states and comparing them field by field, floats bit
// for bit; crafting archives with chosen keys.
#pragma once

#include "progress/state/GameState.h"

#include "platform/data/KeyedArchiver.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace progresstest {

// Compares the two 32-bit patterns instead of the values. With == the pair -0.0f and 0.0f would
// pass and a NaN would fail against itself. Here the two zeros differ, and a NaN equals another
// with the same bits.
inline ::testing::AssertionResult sameBits(float a, float b)
{
    if (std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " and " << b << " differ in their bits";
}

// A record of any class name with whatever keys the test writes.
class RawRecord final : public platform::Archivable {
public:
    // Both arguments are taken by value and moved into the members. What the function captures by
    // reference has to outlive the record, because it is not called until the record is encoded.
    RawRecord(std::string className, std::function<void(platform::KeyedArchiver&)> encode)
        : m_className(std::move(className)), m_encode(std::move(encode)) {}
    std::string archiveClassName() const override { return m_className; }
    // Runs the stored function again on each encode, so it should write the same keys every time.
    // An empty std::function would throw std::bad_function_call here.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { m_encode(coder); }

private:
    std::string m_className;
    std::function<void(platform::KeyedArchiver&)> m_encode;
};

// Three groups of saved poses with awkward float values.
inline progress::PlandrelStateList groups(int count, float seed, bool negativeZero = true)
{
    progress::PlandrelStateList list;
    // A count of 0 gives an empty list. Each turn creates its own state object, so no two groups
    // in the list share one.
    for (int g = 0; g < count; ++g) {
        auto state = progress::PlandrelState::create();
        // Dividing by 3 gives fractions that binary floats cannot hold exactly, so a round trip
        // through rounded decimal text would change bits. With seed 1 and g 1 the value is about
        // 37.63.
        state->setRotation2D(seed * 37.3f + static_cast<float>(g) / 3.0f);
        // The ids are spaced by ten so that groups never share a piece: g = 2 gives 20, 21 and 27.
        state->setPiecesIDs(std::vector<int>{g * 10, g * 10 + 1, g * 10 + 7});
        std::vector<float> m(16);
        // All sixteen entries are filled with inexact values no larger than 1/7 in size. The three
        // assignments below replace entries 15, 3 and 7, so they have to come after this loop.
        for (int i = 0; i < 16; ++i) m[static_cast<std::size_t>(i)] = std::sin(seed + static_cast<float>(i)) / 7.0f;
        m[15] = 1.0f;
        // Only the sign bit separates the two choices, and sameBits sees it. Pass false when the
        // path under test is not expected to keep the sign of zero.
        m[3] = negativeZero ? -0.0f : 0.0f;
        // The smallest normal float is about 1.18e-38, so a step that flushes subnormals to zero
        // would change this entry and fail the bit comparison.
        m[7] = 1.0e-40f; // subnormal
        state->setModelViewMatrix(m);
        list.push_back(state);
    }
    return list;
}

// Every level of every pack completed in every mode, progress saved in all
// three slots, custom levels, trophies and settings away from the defaults.
inline void fillState(progress::GameState& s, const std::filesystem::path& documents, int customLevels,
                      bool negativeZero = true)
{
    // Walks the packs the state already holds, so the catalogue has to be in place before the
    // state is made. With no packs this loop does nothing, and only custom levels and settings are
    // filled.
    for (int p = 0; p < static_cast<int>(s.levelPacks().size()); ++p) {
        for (int l = 0; l < s.getTotalLevelsInLevelPackID(p); ++l) {
            // Gives each level its own time from its two indices: pack 1, level 2 gives 3.3 + 1 +
            // 2/7, about 4.59. The saved poses and their times below are derived from it as well.
            const float time = 3.3f + static_cast<float>(p) + static_cast<float>(l) / 7.0f;
            s.markAsCompletedLevelWithID(l, p, true, true, false);
            // A second completion of the same level, so the counter and flags hold the outcome of
            // two calls. The last argument is true for levels 1, 4, 7 and so on, which mixes both
            // values within a pack.
            s.markAsCompletedLevelWithID(l, p, false, false, (l % 3) == 1);
            // Weights the two indices differently so that neighbouring levels and packs differ:
            // level 2 of pack 1 gets 5000 + 26 + 101 = 5127.
            s.setScore(static_cast<std::uint32_t>(5000 + 13 * l + 101 * p), time, l, p);
            s.unblockLevelWithID(l, p);
            auto progress = s.getSavedProgressForLevelWithID(l, p);
            // The three slots get different seeds (time, time + 1, time + 2) and different
            // fractions of the time, so an archive that swaps two slots cannot compare equal.
            progress->saveProgressForGameMode(1, groups(1, time, negativeZero), time * 0.5f);
            progress->saveProgressForGameMode(2, groups(1, time + 1, negativeZero), time * 0.25f);
            // Slot 3 holds two groups on even levels and three on odd ones, so lists of more than
            // one group and of different lengths are covered too.
            progress->saveProgressForGameMode(3, groups(2 + (l % 2), time + 2, negativeZero), time * 0.125f);
            progress->setSelectedGroupID(l % 3);
        }
        s.levelPacks()[static_cast<std::size_t>(p)]->setSessionPlayTime(1.0f / static_cast<float>(p + 3));
        // Cycles through awards 1, 2 and 3: packs 0, 1 and 2 get one each and pack 3 starts again
        // at 1. A mix-up between the three award flags therefore shows.
        s.unlockAwardID(1 + p % 3, p);
    }
    for (int c = 0; c < customLevels; ++c) {
        // Odd numbers go to CustomLevels and even ones to DownloadedLevels, so two or more levels
        // cover both folders.
        const auto folder = c % 2 ? "CustomLevels" : "DownloadedLevels";
        const std::string path = (documents / folder / ("level" + std::to_string(c) + ".pdlevel")).string();
        s.addLevelToCustomStatsWithFilename(path);
        // The divisors 3, 4 and 5 share no factor, so the three flags vary independently. Level 0
        // has all of them true, level 1 none, and level 3 only the first.
        s.markAsCompletedLevelWithFilename(path, c % 3 == 0, c % 4 == 0, c % 5 == 0);
        s.setScore(static_cast<std::uint32_t>(7000 + c), 11.1f + static_cast<float>(c) / 9.0f, path);
    }
    // One path outside the documents folder, added even when customLevels is 0. It gets no
    // completion or score, so an entry without results is covered as well.
    s.addLevelToCustomStatsWithFilename("/elsewhere/outside.pdlevel");
    // Switches on the odd numbers only, eight of the fifteen. Each trophy has neighbours in the
    // other state, so an index that is off by one is noticed.
    for (int t = 1; t <= 15; t += 2) s.setTrophy(static_cast<progress::TrophyID>(t), true);
    s.setHintsLeft(17);
    s.setCurrentLang("de");
    // One third has no exact binary form, so the bit comparison also catches a rounded copy of
    // this setting.
    s.setRotationSpeed(1.0f / 3.0f);
    s.setSoundMute(0.0f);
    s.setMusicMute(true);
    s.setSoundVolume(0.7f);
    s.setUseCloudSync(true);
    s.setAskedToUseCloud(true);
    s.setGameMode(progress::kGameModePro);
    s.setAdvancedModeUnlocked(true);
    s.setProModeUnlocked(true);
    s.setModesHintDisplayed(true);
    s.setProModeTutorialCompleted(true);
    s.setNumberOfLevelsCreatedInEditor(9);
    s.setNumberOfLevelsSharedInEditor(4);
    s.setNumberOfLevelsDownloaded(21);
    s.setThemesUsedInEditor({2, 5, 11});
}

// The ASSERT macros return from this function only. After a fatal failure here the caller goes on
// with its next comparison, and the test is still marked as failed.
inline void expectSameSlot(const std::optional<progress::PlandrelStateList>& a,
                           const std::optional<progress::PlandrelStateList>& b)
{
    ASSERT_EQ(a.has_value(), b.has_value());
    // The assertion above has shown that both sides agree, so when a is empty b is empty too and
    // the slots match.
    if (!a) return;
    ASSERT_EQ(a->size(), b->size());
    for (std::size_t g = 0; g < a->size(); ++g) {
        // Dereferences both the list entry and what it points to, so neither list may hold a null
        // group.
        const auto& x = *(*a)[g];
        const auto& y = *(*b)[g];
        EXPECT_TRUE(sameBits(x.rotation2D(), y.rotation2D()));
        EXPECT_EQ(x.piecesIDs(), y.piecesIDs());
        ASSERT_EQ(x.modelViewMatrix().has_value(), y.modelViewMatrix().has_value());
        // Both matrices are absent at this point, which counts as equal. Going on would
        // dereference an empty optional.
        if (!x.modelViewMatrix()) continue;
        // The loop below indexes both matrices by the size of x, so differing lengths have to stop
        // the function first.
        ASSERT_EQ(x.modelViewMatrix()->size(), y.modelViewMatrix()->size());
        for (std::size_t i = 0; i < x.modelViewMatrix()->size(); ++i)
            EXPECT_TRUE(sameBits((*x.modelViewMatrix())[i], (*y.modelViewMatrix())[i])) << "matrix entry " << i;
    }
}

inline void expectSameResult(const progress::LevelResult& a, const progress::LevelResult& b)
{
    EXPECT_EQ(a.completed, b.completed);
    EXPECT_EQ(a.completedInAdvancedMode, b.completedInAdvancedMode);
    EXPECT_EQ(a.completedInProMode, b.completedInProMode);
    EXPECT_EQ(a.cheated, b.cheated);
    EXPECT_EQ(a.completedCounter, b.completedCounter);
    EXPECT_EQ(a.score, b.score);
    // The only float in a result, and so the only field here that goes through sameBits.
    EXPECT_TRUE(sameBits(a.completeTime, b.completeTime));
}

inline void expectSameState(const progress::GameState& a, const progress::GameState& b)
{
    // Fatal, because the loop uses a's size to index b's packs. The same holds for the level count
    // and the custom level count further down.
    ASSERT_EQ(a.levelPacks().size(), b.levelPacks().size());
    for (std::size_t p = 0; p < a.levelPacks().size(); ++p) {
        // Adds the pack index to each failure message raised in this scope, including those from
        // expectSameResult and expectSameSlot, which do not know where they were called from.
        SCOPED_TRACE(testing::Message() << "pack index " << p);
        const auto& x = *a.levelPacks()[p];
        const auto& y = *b.levelPacks()[p];
        EXPECT_EQ(x.levelPackID(), y.levelPackID());
        EXPECT_TRUE(sameBits(x.sessionPlayTime(), y.sessionPlayTime()));
        EXPECT_EQ(x.unlocked(), y.unlocked());
        EXPECT_EQ(x.award01unlocked(), y.award01unlocked());
        EXPECT_EQ(x.award02unlocked(), y.award02unlocked());
        EXPECT_EQ(x.award03unlocked(), y.award03unlocked());
        ASSERT_EQ(x.levelCount(), y.levelCount());
        for (int l = 0; l < x.levelCount(); ++l) {
            SCOPED_TRACE(testing::Message() << "level " << l);
            const auto& u = *x.levelAt(l);
            const auto& v = *y.levelAt(l);
            EXPECT_EQ(u.levelID(), v.levelID());
            EXPECT_EQ(u.blocked(), v.blocked());
            expectSameResult(u.result(), v.result());
            // Both levels must have a progress object before the two references below are taken. A
            // missing one is a failure even if it is missing on both sides.
            ASSERT_TRUE(u.progress() && v.progress());
            const auto& pu = *u.progress();
            const auto& pv = *v.progress();
            EXPECT_EQ(pu.selectedGroupID(), pv.selectedGroupID());
            EXPECT_TRUE(sameBits(pu.normalModeProgressTime(), pv.normalModeProgressTime()));
            EXPECT_TRUE(sameBits(pu.advancedModeProgressTime(), pv.advancedModeProgressTime()));
            EXPECT_TRUE(sameBits(pu.proModeProgressTime(), pv.proModeProgressTime()));
            expectSameSlot(pu.normalModeProgress(), pv.normalModeProgress());
            expectSameSlot(pu.advancedModeProgress(), pv.advancedModeProgress());
            expectSameSlot(pu.proModeProgress(), pv.proModeProgress());
        }
    }
    ASSERT_EQ(a.customLevels().size(), b.customLevels().size());
    // Custom levels are matched by position, so the same levels in another order count as a
    // difference.
    for (std::size_t c = 0; c < a.customLevels().size(); ++c) {
        EXPECT_EQ(a.customLevels()[c]->filename(), b.customLevels()[c]->filename());
        expectSameResult(a.customLevels()[c]->result(), b.customLevels()[c]->result());
    }
    EXPECT_EQ(a.currentLang(), b.currentLang());
    EXPECT_EQ(a.hintsLeft(), b.hintsLeft());
    EXPECT_TRUE(sameBits(a.rotationSpeed(), b.rotationSpeed()));
    EXPECT_TRUE(sameBits(a.soundMute(), b.soundMute()));
    EXPECT_TRUE(sameBits(a.soundVolume(), b.soundVolume()));
    EXPECT_EQ(a.musicMute(), b.musicMute());
    EXPECT_EQ(a.useCloudSync(), b.useCloudSync());
    EXPECT_EQ(a.askedToUseCloud(), b.askedToUseCloud());
    EXPECT_EQ(a.gameMode(), b.gameMode());
    EXPECT_EQ(a.numberOfLevelsCreatedInEditor(), b.numberOfLevelsCreatedInEditor());
    EXPECT_EQ(a.numberOfLevelsSharedInEditor(), b.numberOfLevelsSharedInEditor());
    EXPECT_EQ(a.numberOfLevelsDownloaded(), b.numberOfLevelsDownloaded());
    EXPECT_EQ(a.themesUsedInEditor(), b.themesUsedInEditor());
    EXPECT_EQ(a.advancedModeUnlocked(), b.advancedModeUnlocked());
    EXPECT_EQ(a.proModeUnlocked(), b.proModeUnlocked());
    EXPECT_EQ(a.modesHintDisplayed(), b.modesHintDisplayed());
    EXPECT_EQ(a.proModeTutorialCompleted(), b.proModeTutorialCompleted());
    // Checks the trophies that fillState leaves alone as well, so one that is switched on by
    // mistake is caught too.
    for (int t = 1; t <= 15; ++t) EXPECT_EQ(a.isTrophyUnlocked(t), b.isTrophyUnlocked(t)) << "trophy " << t;
}

} // namespace progresstest
