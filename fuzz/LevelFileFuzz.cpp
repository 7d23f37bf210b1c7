// Level files (".pdlevel") that come back from other players, on any bytes:
// every part read, none required, then all of them required, as the viewer
// and the browsers read them.
#include "FuzzInput.h"
#include "editor/level/PDLevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto bytes = fuzzing::bytesOf(data, size);
    auto contents = PDLevelFile::decode(bytes, PDLevelFile::kFullRead, 0);
    if (contents) {
        for (const auto* png : {&contents.value().originalPng, &contents.value().filteredPng, &contents.value().thumbnailPng})
            if (*png) (void)PDLevelFile::decodePicture(**png);
        auto again = PDLevelFile::encode(contents.value());
        if (again) (void)PDLevelFile::decode(again.value(), PDLevelFile::kFullRead, PDLevelFile::kFullRead);
    }
    (void)PDLevelFile::decode(bytes, PDLevelFile::kThumbnailRead, PDLevelFile::kThumbnailRead);
    (void)PDLevelFile::getLevelIDFromFilename(fuzzing::textOf(data, size));
    return 0;
}
