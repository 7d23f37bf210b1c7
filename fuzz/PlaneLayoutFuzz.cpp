// Plane layout files on any bytes, through the reader the level uses.
#include "FuzzInput.h"
#include "play/puzzle/PlanesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)play::PlanesFile::parse(fuzzing::textOf(data, size));
    return 0;
}
