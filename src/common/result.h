#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace kvor {

// What kind of thing went wrong, so that a window can choose how to tell it
// without looking at the words.
enum class ErrorKind
{
    Failed,      // nothing more particular to say
    NotFound,    // a file the operation needs is not there
    Vanished,    // a file that was there a moment ago has gone
    CannotRead,  // there, but it could not be opened or read
    CannotWrite, // it could not be created, written or replaced
    Malformed,   // read, but it does not hold what it should
    Incomplete,  // the user's choices lack something the operation needs
    Refused,     // the user's input is not acceptable as it stands
    InUse,       // another copy of the program holds it
    CannotStart  // another program could not be started
};

// One failure: its kind, the message to tell the user, and the system's own
// reason where there is one (for a log or a detail; never part of the message).
struct Error
{
    ErrorKind kind = ErrorKind::Failed;
    QString message;
    QString systemReason;
};

// The outcome of an operation that can fail, for models that must not show
// anything themselves. A failure carries the errors to tell the user, in the
// order they are to be told; a failure the caller explains in its own words
// may carry none.
class [[nodiscard]] Status
{
public:
    Status() = default; // success

    static Status failure() { return Status(false); }
    static Status failure(const QString& reason) { return failure().addReason(reason); }
    static Status failure(ErrorKind kind, const QString& message, const QString& systemReason = {})
    {
        return failure().add({kind, message, systemReason});
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }

    const QList<Error>& errors() const { return m_errors; }
    // The messages of the errors, in order.
    const QStringList& reasons() const { return m_reasons; }
    // The kind of the first error; Failed for a failure without any.
    ErrorKind kind() const { return m_errors.isEmpty() ? ErrorKind::Failed : m_errors.first().kind; }

    // Another error after those given so far; the status is a failure from
    // then on.
    Status& add(const Error& error)
    {
        m_ok = false;
        m_errors.append(error);
        m_reasons.append(error.message);
        return *this;
    }
    Status& addReason(const QString& reason) { return add({ErrorKind::Failed, reason, {}}); }
    // The errors of another status after these; a failure makes this one fail too.
    Status& append(const Status& other)
    {
        for (const Error& error : other.errors()) {
            add(error);
        }
        m_ok = m_ok && other.ok();
        return *this;
    }

private:
    explicit Status(bool ok) : m_ok(ok) {}

    bool m_ok = true;
    QList<Error> m_errors;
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
    ErrorKind kind() const { return m_status.kind(); }

private:
    std::optional<T> m_value;
    Status m_status;
};

} // namespace kvor
