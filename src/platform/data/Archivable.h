// A record that writes itself into a keyed archive under its class name.
// Its decoder is registered with KeyedUnarchiver::registerClass.
#pragma once

#include <string>

namespace platform {

class KeyedArchiver;

class Archivable {
public:
    virtual ~Archivable() = default;

    // The class name stored in the archive, e.g. "GameState".
    virtual std::string archiveClassName() const = 0;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

} // namespace platform
