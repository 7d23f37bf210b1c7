// The settings file on any bytes, read and asked as the game asks it.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "platform/data/Settings.h"
#include "platform/host/Log.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (platform::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    // One folder serves the whole process, and the same file in it is rewritten for each input.
    static fuzzing::Scratch scratch;
    const auto file = scratch.path() / "settings.json";
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before Settings opens it. Truncating drops the tail of a longer earlier input.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    platform::Settings settings(file);
    for (const char* key : {"cloud.folder", "gameService.signIn", "rating.probeURL", "storage.secretKey", ""}) {
        (void)settings.getString(key);
        (void)settings.getInt(key);
        (void)settings.getDouble(key);
        (void)settings.getBool(key);
        (void)settings.contains(key);
    }
    (void)settings.describe();
    return 0;
}
