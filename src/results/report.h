#pragma once

#include "common/result.h"
#include "results/resultsfile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace kvor::results {

class ValueDisplay;

// A report of result sets to file in a record: each set as the viewer shows
// it (its fields in words, the table in the unit shown, the intake and its
// doses, ALI and DAC) with every notice the set carries, under a header that
// says when, with which program and from which table, and the sources of the
// sets at the end. The text is made here; the window lays it out as PDF.

struct ReportSet
{
    int number = 0;
    std::array<QString, 4> captions; // as shown: the unit shown named
    QString source;                  // line 5 of the set
    GridData table;                  // as copied: headings name the unit; none when the set has none
    bool hasTable = false;
    QString intake;       // "1 kBq", empty without an intake
    QString annualLimit;  // "ALI ... DAC ...", empty for a set without one
    QStringList notices;  // every warning of the set, in words
};

// Reads set `number` from its lines as the display shows it. With
// `leaveOutEmpty` the periods and organs without a value are left out, as the
// viewer's View menu hides them (a set without any value keeps its table).
// `cut` tells that the file ends inside this set.
ReportSet reportSet(int number, const SetBuffer& lines, const ValueDisplay& display, bool leaveOutEmpty,
                    bool cut);

struct ReportHeader
{
    QDateTime made;
    QString program;          // "Program version 3.0"
    QStringList engineData;   // the engine, its table's version, rows and checksum
    QString resultsFile;      // the file the sets were read from
    QString limitSv;          // the dose limit the ALI is worked out from
};

// The report as an HTML page: the header, then each set, then the sources of
// the sets, each named once in the order met. Only Latin-1 characters; the
// others as character references.
// With `worksheet` (and rows in it) the intakes and their totals follow the sets.
class IntakeWorksheet;
QString reportHtml(const ReportHeader& header, const QList<ReportSet>& sets,
                   const IntakeWorksheet* worksheet = nullptr);

// The page as written to an .html file: Latin-1, lines ended by CR LF.
QByteArray reportHtmlBytes(const QString& html);

// "Page 3 of 12" at the foot of each page.
QString reportPageFooter(int page, int pages);

} // namespace kvor::results
