#pragma once

#include "common/result.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace kvor::results {

// A results file kept from an earlier run and opened again. The viewer only
// reads it: it is never written, deleted or held open between actions, so
// another program may go on using it.

// No batch the program can build comes near this; a file larger than this is
// not a results file but something dropped by mistake (a disc image, a log).
inline constexpr qint64 kMaxOpenedBytes = qint64(1) << 30;

// The part of a file looked at for binary data before its sets are counted.
inline constexpr qint64 kSniffBytes = 64 * 1024;

// The reason, in the reader's words and then the file's own line, when `path`
// cannot be opened as a results file: missing, a folder, a FIFO or device,
// empty, too large, unreadable, or holding binary data. Reads at most
// kSniffBytes; never waits on a FIFO.
Status checkResultsDocument(const QString& path);

// The refusal of a file that was read whole and holds no result set.
QString noSetInDocument(const QString& path);
// The refusal of a file that changed while its sets were counted.
QString changedWhileOpening(const QString& path);

// The results files opened lately, most recent first, kept in the user's
// settings. Entries are absolute paths; the same file is listed once.
class RecentResultsFiles : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 8;

    explicit RecentResultsFiles(QObject* parent = nullptr);

    QStringList files() const { return m_files; }
    // Puts `path` first and keeps the list.
    void add(const QString& path);
    // Drops the entries whose file is gone and keeps the list; returns them.
    QStringList dropMissing();
    // Reads the list again from the settings (another window may have changed it).
    void reload();

signals:
    void changed();

private:
    void keep();

    QStringList m_files;
};

} // namespace kvor::results
