/*
 * Turns libuuid's random UUIDs into strings.
 */
#include "platform/data/Uuid.h"

#include <uuid/uuid.h>

namespace platform {

std::string Uuid::generateString()
{
    uuid_t id;
    uuid_generate_random(id);
    // 32 digits, 4 hyphens and the terminating NUL.
    char text[37];
    uuid_unparse_upper(id, text);
    return text;
}

} // namespace platform
