// String tables on any bytes.
#include "FuzzInput.h"
#include "platform/data/StringsTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto loaded = platform::StringsTable::parse(fuzzing::textOf(data, size));
    // Each key the table lists is looked up again through find, so listing and lookup both run.
    if (loaded.table)
        for (const auto& [key, value] : loaded.table->entries()) (void)loaded.table->find(key);
    return 0;
}
