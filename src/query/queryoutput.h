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
};

// The sets of a results file, in order; a failure when the file cannot be
// read as one (the engine then failed). Without `tables` only lines 1 to 5
// are read: what the CSV's choice of sets and its warnings need.
Result<QList<QuerySet>> readSets(const QByteArray& resultsText, bool tables = true);

// What is printed, and what is said on standard error.
struct Answer
{
    QByteArray text;
    QStringList warnings;
    int setsShown = 0;
    bool failed = false; // the results could not be read again for the CSV
};

// The sets the request's filters keep, written in its format: the long CSV
// (one value per row), JSON (one object per set) or a table for a terminal.
// Sets without values, values "n/a" in part, the engine's warnings and
// command lines it could not read become warnings. The CSV is the viewer's
// long export, written from `resultsText`, the results the sets were read
// from: into `csvOut` as it is made when given (the text stays empty), else
// into the answer's text.
Answer answer(const QList<QuerySet>& sets, const QueryRequest& request, const QByteArray& resultsText,
              QIODevice* csvOut = nullptr);

// The header of the long CSV, as the viewer's export names its columns.
QStringList csvColumns(const QueryRequest& request);

} // namespace kvor::query
