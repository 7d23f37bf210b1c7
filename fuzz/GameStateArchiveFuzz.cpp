// The keyed unarchiver with the game-state records on any bytes, as the game
// reads its saved-game file; a state that decodes is then used as the game
// uses it (saved again, asked about levels).
#include "FuzzInput.h"
#include "platform/data/KeyedUnarchiver.h"
#include "progress/state/GameState.h"
#include "progress/state/GameStateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto bytes = fuzzing::bytesOf(data, size);
    auto state = progress::GameStateFile::unarchive(bytes);
    if (state) {
        auto again = progress::GameStateFile::archive(*state.value());
        if (again) (void)progress::GameStateFile::unarchive(again.value());
        for (int pack = 0; pack < 4; ++pack)
            for (int level = 0; level < 3; ++level) {
                (void)state.value()->isLevelWIthIDcompleted(level, pack);
                (void)state.value()->getScoreForLevelWithID(level, pack);
                (void)state.value()->getSavedProgressForLevelWithID(level, pack);
            }
    }
    // The generic decoding calls on whatever the archive holds at its top.
    if (auto coder = platform::KeyedUnarchiver::fromData(bytes)) {
        auto& c = coder.value();
        for (const char* key : {"root", "gameStateObject", "$top", "NS.objects"}) {
            (void)c.decodeValue(key);
            (void)c.decodeInt32(key);
            (void)c.decodeDouble(key);
            (void)c.decodeString(key);
            (void)c.decodeDate(key);
            (void)c.decodeObjectList(key);
        }
    }
    return 0;
}
