#pragma once

#include "results/resultsfile.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

namespace kvor::results {

// Cells of a grid (x: column, y: row, grid coordinates) as tab-separated
// text: a line of column headings, then one line per row with its label; the
// rows and columns are those holding a selected cell, blanks trimmed.
QString cellsAsText(const GridData& grid, const QList<QPoint>& cells);

// The set shown: its title and description lines, then the whole table, as
// tab-separated text.
QString setAsText(const std::array<QString, 4>& captions, const GridData& grid);

enum class ExportStatus
{
    Written,
    Cancelled,
    NoResultsFile,
    NoSets,
    ParseError,
    ResultsChanged,
    WriteError
};

// The message for an export that did not write its file; empty for Written
// and Cancelled.
QString exportMessage(ExportStatus status, const QString& target);

// Sets `first` to `last` of the results file as CSV (RFC 4180, UTF-8): one
// row per set and table row with the columns Set, Title, Line 1, Line 2,
// Line 3, the row label, then one column per distinct column heading in the
// order the headings first appear. The target is replaced only when every set
// was written; a results file that changes meanwhile ends the export.
// `progress(done, total)` is called now and then; false cancels.
class CsvExport
{
public:
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    CsvExport(QString resultsPath, QString target);

    // The positions of the sets found by counting this file, if at hand.
    void useIndex(const SetIndex* index) { m_index = index; }

    // `first` and `last` are set numbers; last = -1 exports up to the last set.
    ExportStatus run(int first, int last, const Progress& progress = {});

    // Bytes of the results file read by the last run.
    qint64 bytesRead() const { return m_bytesRead; }
    int setsWritten() const { return m_setsWritten; }

private:
    QString m_resultsPath;
    QString m_target;
    const SetIndex* m_index = nullptr;
    qint64 m_bytesRead = 0;
    int m_setsWritten = 0;
};

} // namespace kvor::results
