#pragma once

#include "results/doseunits.h"
#include "results/resultsfile.h"
#include "results/setfields.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringView>
#include <functional>

namespace kvor::results {

// Cells of a grid (x: column, y: row, grid coordinates) as tab-separated
// text: a line of column headings, then one line per row with its label; the
// rows and columns are those holding a selected cell, blanks trimmed.
QString cellsAsText(const GridData& grid, const QList<QPoint>& cells);

// The set shown: its title and description lines, then the whole table, as
// tab-separated text.
// The program's `notices` of the set (programNotices) follow, a line each.
// A field that a spreadsheet would take for a formula starts with an
// apostrophe, as in the CSV.
QString setAsText(const std::array<QString, 4>& captions, const GridData& grid,
                  const QStringList& notices = {});

// The set's lines 1 to 4 as tab-separated text: a field name and its value a
// line, a line not made of fields as it stands.
QString fieldsAsText(const std::array<QString, 4>& captions);

// What the copied cells carry when the set warns about its values: the
// reason it holds none, why some are "n/a", the engine's warning about its
// table, a line each; empty when it says nothing of the kind.
QString notesAsText(const std::array<QString, 4>& captions);

// What Copy puts on the clipboard: the chosen cells (as cellsAsText), with the
// set's fields above them when `withSet`, and otherwise its notes below them,
// so that a value never leaves without the warning that goes with it.
// The program's `notices` go with the notes, whichever way.
QString copiedText(const std::array<QString, 4>& captions, const GridData& grid, const QList<QPoint>& cells,
                   bool withSet, const QStringList& notices = {});

// What the values of an export are written as: the coefficients in a unit
// of the user's, the committed doses of an intake beside them, the ALI and
// DAC of a worker's set. The default writes the file's values as they stand,
// in the columns an export always had.
struct ValueForm
{
    units::CoefficientScale scale = units::CoefficientScale::PerBq;
    std::optional<units::Intake> intake; // Intake, Dose and Dose unit columns
    units::DoseUnit doseUnit = units::DoseUnit::Sv;
    QString limitSv; // not empty: ALI and DAC columns, from this limit in Sv

    bool isPlain() const { return scale == units::CoefficientScale::PerBq && !intake && limitSv.isEmpty(); }
};

// Whether a period heading names the committed period ("To age 70"), the one
// the doses of an intake and the ALI are worked out from.
bool isCommittedHeading(QStringView heading);
// The column of the committed dose in a set's heading line (1-based value
// column): the one headed "To age 70", else the last; 0 when there is none.
int committedValueColumn(const QByteArray& headingLine);
// The quantity a set's unit field names; sieverts when it names none.
units::DoseQuantity quantityOf(const SetFields& fields);
// Whether a set has an annual limit on intake: an adult worker's, in Sv.
bool takesAnnualLimit(const SetFields& fields, units::DoseQuantity quantity);
// The ALI of `fields`' set from its committed effective dose cell (Sv/Bq), with
// its DAC only for an intake by breathing: a derived air concentration means
// nothing for a set that was swallowed. None for a set without an ALI.
std::optional<units::AnnualLimit> annualLimitOfSet(const SetFields& fields, units::DoseQuantity quantity,
                                                   const QString& e50Cell, const QString& limitSv);

enum class ExportShape
{
    Wide, // one row per organ: the set's fields, the row label, a column per period, its source
    Long  // one value per row: Set, the fields, Organ, Period, Value, Unit, Source
};

// CSV rows of sets in either shape, without a window: the export writes
// through this, and so can anyone who wants the same rows. Fields are
// RFC 4180, UTF-8 from the results file's Latin-1; a value column holds a
// number in the engine's form or nothing; a text that a spreadsheet would
// take for a formula starts with an apostrophe.
class CsvRows
{
public:
    explicit CsvRows(ExportShape shape, ValueForm form = {}) : m_shape(shape), m_form(std::move(form)) {}

    ExportShape shape() const { return m_shape; }
    const ValueForm& form() const { return m_form; }
    // The wide shape's period columns: every heading line of the sets to be
    // written, before the header row. The long shape needs none.
    void addHeadings(const QByteArray& headingLine);
    // The header row; the wide shape names its label column after
    // `labelHeading` (the first set's).
    void appendHeader(std::string& csv, const QByteArray& labelHeading = {}) const;
    // The rows of set `number`, whose lines are in `buffer` up to its
    // effective-dose line in `edSlot`.
    // The program's notices (programNotices) go into its Warning column.
    void appendSet(std::string& csv, int number, const SetBuffer& buffer, int edSlot);
    // The set the results file ends inside (SetIndex::cutSet), 0 for none.
    void setCutSet(int set) { m_cutSet = set; }

    // The header's column names.
    QStringList header(const QByteArray& labelHeading = {}) const;

private:
    // Output column of each value column of a heading line: the n-th heading
    // of the same text within a set gets the n-th column of that text; -1
    // for one not met before unless `addNew`.
    QList<int> columnsOf(const QByteArray& heading, bool addNew);

    // The value of [p, p + n) in the form's unit, or nothing.
    void appendShownValue(std::string& csv, const char* p, qsizetype n) const;
    // The intake's dose of the value [p, p + n) (nothing for none).
    void appendDose(std::string& csv, const char* p, qsizetype n) const;

    ExportShape m_shape;
    ValueForm m_form;
    QList<QByteArray> m_periods; // wide: output column names
    QHash<QByteArray, int> m_periodColumns;
    QByteArray m_lastHeading;
    QList<qsizetype> m_at; // wide: where each output column starts in a row of the current set
    int m_cutSet = 0;
};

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
// and Cancelled. A write error names the system's `reason` on a line of its own.
QString exportMessage(ExportStatus status, const QString& target, const QString& reason = {});

// Sets `first` to `last` of the results file as CSV in one of the shapes of
// CsvRows. The wide shape's columns: Set, Title, Line 1, Line 2, Line 3, the
// fields, the row label, one column per distinct column heading in the order
// the headings first appear, and Source. Every set is taken, also past the
// viewer's count. The target is replaced only when every set was written; a
// results file that changes meanwhile ends the export.
// `progress(done, total)` is called now and then; false cancels.
class CsvExport
{
public:
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    CsvExport(QString resultsPath, QString target, ExportShape shape = ExportShape::Wide);

    // The unit, intake and limit the values are written in; plain by default.
    void setForm(const ValueForm& form) { m_form = form; }

    // The positions of the sets found by counting this file, if at hand.
    void useIndex(const SetIndex* index) { m_index = index; }

    // `first` and `last` are set numbers; last = -1 exports up to the last set.
    ExportStatus run(int first, int last, const Progress& progress = {});

    // Bytes of the results file read by the last run.
    qint64 bytesRead() const { return m_bytesRead; }
    int setsWritten() const { return m_setsWritten; }
    // The system's reason for the last WriteError.
    QString errorString() const { return m_error; }

private:
    QString m_resultsPath;
    QString m_target;
    ExportShape m_shape;
    ValueForm m_form;
    const SetIndex* m_index = nullptr;
    qint64 m_bytesRead = 0;
    int m_setsWritten = 0;
    QString m_error;
};

// Sets `first` to `last` (-1: up to the last) of an open results file, found
// through `index`, as CSV into `out`: the rows of CsvExport without its checks
// of the results file and of the target, for callers that write elsewhere.
ExportStatus writeCsv(QIODevice& results, const SetIndex& index, int first, int last, ExportShape shape,
                      QIODevice& out, const ValueForm& form = {});

} // namespace kvor::results
