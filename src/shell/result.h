#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// A failure as the error box shows it: a number and a description.
struct Error {
    int number = 0;
    QString description;
};

// Outcome of an operation that returns nothing: empty when it went well.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : m_error(std::move(error)) {}  // NOLINT: implicit by design

    static Status ok() { return {}; }
    bool isOk() const { return !m_error.has_value(); }
    explicit operator bool() const { return isOk(); }
    const Error& error() const { return *m_error; }
    // For steps whose failure is deliberately of no interest.
    void ignore() const {}

private:
    std::optional<Error> m_error;
};

// A value, or the failure that prevented it.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}      // NOLINT: implicit by design
    Result(Error error) : m_value(std::move(error)) {}  // NOLINT: implicit by design

    bool isOk() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return isOk(); }
    const T& value() const& { return std::get<T>(m_value); }
    T& value() & { return std::get<T>(m_value); }
    T&& value() && { return std::get<T>(std::move(m_value)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    const Error& error() const { return std::get<Error>(m_value); }
    Status status() const { return isOk() ? Status() : Status(error()); }

private:
    std::variant<T, Error> m_value;
};
