// A value or the reason there is none: what readers of outside input return.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T>
class Result final {
public:
    static Result ok(T value)
    {
        Result r;
        r.m_value.emplace(std::move(value));
        return r;
    }
    static Result fail(std::string error)
    {
        Result r;
        r.m_error = std::move(error);
        return r;
    }

    explicit operator bool() const { return m_value.has_value(); }
    bool hasValue() const { return m_value.has_value(); }
    T& value() { return *m_value; }
    const T& value() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    // Empty when there is a value.
    const std::string& error() const { return m_error; }

private:
    Result() = default;
    std::optional<T> m_value;
    std::string m_error;
};

} // namespace engine
