// Random UUIDs in Foundation's string form: upper-case hexadecimal,
// 8-4-4-4-12 digits.
#pragma once

#include <string>

namespace platform {

class Uuid final {
public:
    Uuid() = delete;
    static std::string generateString();
};

} // namespace platform
