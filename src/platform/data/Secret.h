// A secret setting (a key pair, an account password, a service secret). It
// has no text form: it cannot be streamed, formatted or logged, and only the
// code that signs or sends with it reads it, through reveal().
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Secret final {
public:
    Secret() = default;
    explicit Secret(std::string value) : m_value(std::move(value)) {}

    bool empty() const { return m_value.empty(); }
    // Only to hand to a signer or a request, never to a log or a screen.
    std::string_view reveal() const { return m_value; }

    bool operator==(const Secret&) const = default;

private:
    std::string m_value;
};

} // namespace platform
