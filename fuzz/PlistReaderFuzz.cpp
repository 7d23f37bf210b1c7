// The property-list reader, binary and XML, on any bytes: an error or a
// value, never a crash, a hang or a leak.
#include "FuzzInput.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto bytes = fuzzing::bytesOf(data, size);
    auto value = platform::PlistReader::read(bytes);
    // Both parsers see every input, whatever its header says.
    (void)platform::PlistReader::readBinary(bytes);
    (void)platform::PlistReader::readXml(bytes);
    if (value) {
        // What we read we can write, and read back.
        auto written = platform::PlistWriter::write(value.value(), platform::PlistWriter::Format::Binary);
        if (written) (void)platform::PlistReader::read(written.value());
    }
    return 0;
}
