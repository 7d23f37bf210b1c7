// The level-pack catalogue on any bytes, read as the game reads it.
#include "FuzzInput.h"
#include "platform/data/PlistReader.h"
#include "progress/catalogue/GameData.h"
#include "progress/catalogue/LevelPack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto catalogue = platform::PlistReader::read(fuzzing::bytesOf(data, size));
    // Bytes that are no property list stop here, so levelPacksFromPlist is only given a value that
    // was read.
    if (!catalogue) return 0;
    auto packs = progress::GameData::levelPacksFromPlist(catalogue.value());
    for (const auto& pack : packs) {
        // The list may hold null entries, and a pack may have no level list; both are tested
        // before use.
        if (!pack) continue;
        (void)pack->count();
        if (auto levels = pack->levels())
            for (const auto& level : *levels) (void)level.size();
    }
    return 0;
}
