#pragma once

#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tl {

// What went wrong in a failure the caller must handle: by default one line fit for the user,
// naming the file, folder, option or line at fault. Returned as the Result it converts to:
// `return tl::Failure(QStringLiteral("cannot open %1").arg(path));`.
// (A constructor rather than an aggregate: clang before 16 cannot make one from parentheses.)
template <typename E = QString> struct Failure {
    Failure(E e)
        : error(std::move(e)) {}
    E error;
};
template <typename E> Failure(E) -> Failure<E>;

// What an operation returns when it can fail in a way its caller must handle (a file, a folder,
// the user's input): its value, or the failure's error. The house's convention for such
// failures (docs/house.md); a programmer's error throws std::logic_error instead, as reading
// the value of a failure or the error of a success does here.
template <typename T, typename E = QString> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_value(std::move(value)) {}
    Result(Failure<E> failure)
        : m_error(std::move(failure.error)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T &value() const & {
        checked();
        return *m_value;
    }
    T &value() & {
        checked();
        return *m_value;
    }
    T &&value() && {
        checked();
        return std::move(*m_value);
    }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    const E &error() const {
        if (ok())
            throw std::logic_error("tl::Result: the error of a success was read");
        return m_error;
    }

private:
    void checked() const {
        if (!ok())
            throw std::logic_error("tl::Result: the value of a failure was read");
    }

    std::optional<T> m_value;
    E m_error{};
};

// An operation with nothing to return: done, or the failure's error. `return {};` is success.
template <typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(Failure<E> failure)
        : m_failed(true)
        , m_error(std::move(failure.error)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    const E &error() const {
        if (ok())
            throw std::logic_error("tl::Result: the error of a success was read");
        return m_error;
    }

private:
    bool m_failed = false;
    E m_error{};
};

} // namespace tl
