#pragma once

#include "common/result.h"
#include "query/queryrequest.h"
#include "results/setfields.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace kvor::query {

// One set of the results file as the viewer shows it: lines 1 to 4, their
// fields, line 5 (the source) and the grid, cells with their blanks.
struct QuerySet
{
    int number = 0; // in the results file, from 1
    std::array<QString, 4> lines;
    results::SetFields fields;
    QString source;
    QStringList headings;      // value columns, trimmed
    QStringList labels;        // row labels, trimmed
    QList<QStringList> cells;  // [row][column], as read
    // The program's own notices of the set (results::programNotices): a
    // damaged table, the set the file ends inside. Every format carries them.
    QStringList notices;
};

// The most warnings an answer lists; the others are counted.
inline constexpr int kMaxWarnings = 1000;

// What was written, and what is to be said on standard error.
struct Answer
{
    QStringList warnings;      // at most kMaxWarnings, then one that counts the rest
    qint64 warningsNotListed = 0;
    int setsRead = 0;          // every set of the results, notices of the engine included
    int setsShown = 0;
    bool failed = false;       // `failure` says why
    bool writeFailed = false;  // the failure was the output's
    QString failure;
};

// The sets the request's filters keep, read one at a time from `results`
// (the engine's results file, open) and written into `out` as they are
// read, in the request's format: the long CSV (one value per row, the
// viewer's export), JSON (one object per set, then the warnings) or a table
// for a terminal. However large the results, one set is held at a time.
// Sets without values, values "n/a" in part, the engine's warnings, the
// program's notices and command lines the engine could not read become
// warnings; such a command line also has its place in the answer (a CSV row
// with the reason in its Warning column, an entry of the JSON's "unread").
Answer answer(QIODevice& results, const QueryRequest& request, QIODevice& out);

// Every set of `results` (the engine's results file, open) with its table,
// for a caller that needs the sets themselves, as a line's intake does; more
// than `maxSets` sets is a failure rather than a list without end.
Result<QList<QuerySet>> readSets(QIODevice& results, int maxSets);

// The header of the long CSV, as the viewer's export names its columns.
QStringList csvColumns(const QueryRequest& request);

} // namespace kvor::query
