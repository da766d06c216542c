#pragma once

#include <optional>
#include <string>
#include <utility>

// The outcome of a platform call that can fail: a value, or the reason it failed.
// Reasons are for the diagnostic log and for content diagnostics ("file:line: field: what").
template <class T>
class [[nodiscard]] Result {
public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    static Result Fail(std::string reason) { return Result(std::nullopt, std::move(reason)); }

    explicit operator bool() const { return _value.has_value(); }
    bool IsOk() const { return _value.has_value(); }
    T& operator*() { return *_value; }
    const T& operator*() const { return *_value; }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }
    T& Value() { return *_value; }
    const T& Value() const { return *_value; }
    // Empty when the call succeeded.
    const std::string& Error() const { return _error; }

private:
    Result(std::optional<T> value, std::string error) : _value(std::move(value)), _error(std::move(error)) {}
    std::optional<T> _value;
    std::string _error;
};

template <>
class [[nodiscard]] Result<void> {
public:
    static Result Ok() { return Result(true, {}); }
    static Result Fail(std::string reason) { return Result(false, std::move(reason)); }

    explicit operator bool() const { return _ok; }
    bool IsOk() const { return _ok; }
    const std::string& Error() const { return _error; }

private:
    Result(bool ok, std::string error) : _ok(ok), _error(std::move(error)) {}
    bool _ok;
    std::string _error;
};
