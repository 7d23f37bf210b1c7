// A value or a clear error message: what readers of outside input return.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace platform {

template <typename T>
class Result final {
public:
    static Result success(T value) { return Result(std::move(value), {}); }
    static Result failure(std::string error) { return Result(std::nullopt, std::move(error)); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    const T& operator*() const { return *m_value; }

    // Empty when ok().
    const std::string& error() const { return m_error; }

private:
    Result(std::optional<T> value, std::string error) : m_value(std::move(value)), m_error(std::move(error)) {}

    std::optional<T> m_value;
    std::string m_error;
};

// The outcome of an operation with no value: success, or what went wrong.
class Status final {
public:
    static Status success() { return Status({}); }
    static Status failure(std::string error) { return Status(error.empty() ? std::string("failed") : std::move(error)); }

    bool ok() const { return m_error.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }

private:
    explicit Status(std::string error) : m_error(std::move(error)) {}

    std::string m_error;
};

} // namespace platform
