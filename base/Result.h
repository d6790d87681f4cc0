// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <variant>

// Why something failed: the system's error number (errno; on Windows its
// error code where no errno value fits), the path it concerns where one
// does, and the text for the user where the code alone does not say it.
struct Error {
    int code = 0;
    QByteArray path;
    QString message;

    static Error fromCode(int code, QByteArray path = {}) { return {code, std::move(path), {}}; }
    // The text to show: message, else the system's text for code.
    QString text() const { return message.isEmpty() ? qt_error_string(code) : message; }
};

// What an operation that can fail gives back: a value, or the Error that
// kept it from one. Read value() only when ok().
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_value(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_value); }
    const T& value() const& { return std::get<0>(m_value); }
    T&& value() && { return std::get<0>(std::move(m_value)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const { return std::get<1>(m_value); }
    // The error's code; 0 when there is a value.
    int code() const { return ok() ? 0 : error().code; }
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> m_value;
};

// The same for an operation that gives nothing back but its success.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *m_error; }
    int code() const { return m_error ? m_error->code : 0; }

private:
    std::optional<Error> m_error;
};

// Success, or the error code when it is not 0 (an errno value as the
// functions before this type returned it).
inline Result<void> resultOf(int code, QByteArray path = {}) {
    if (code == 0)
        return {};
    return Error::fromCode(code, std::move(path));
}
