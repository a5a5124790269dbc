#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace kvor {

// The outcome of an operation that can fail, for models that must not show
// anything themselves. A failure carries the reasons to tell the user, in the
// order they are to be told, one message each; a failure the caller explains
// in its own words may carry none.
class [[nodiscard]] Status
{
public:
    Status() = default; // success

    static Status failure() { return Status(false); }
    static Status failure(const QString& reason) { return failure().addReason(reason); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }

    const QStringList& reasons() const { return m_reasons; }

    // Another reason after those given so far; the status is a failure from
    // then on.
    Status& addReason(const QString& reason)
    {
        m_ok = false;
        m_reasons.append(reason);
        return *this;
    }

private:
    explicit Status(bool ok) : m_ok(ok) {}

    bool m_ok = true;
    QStringList m_reasons;
};

// A value, or the failure that kept it from being made.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    // Only failures: a Result without a value has failed.
    Result(Status failure) : m_status(failure.ok() ? Status::failure() : std::move(failure)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    const Status& status() const { return m_status; }
    const QStringList& reasons() const { return m_status.reasons(); }

private:
    std::optional<T> m_value;
    Status m_status;
};

} // namespace kvor
