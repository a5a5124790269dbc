/*
 * Turns a dose engine's results file into the answer a query prints: long-shape CSV rows, a JSON
 * document or a text table. answer counts the sets once to build an index, then reads them one at
 * a time through SetReader and turns each into a QuerySet. Notice sets, which name no nuclide,
 * become warnings plus a CSV row or JSON "unread" entry. Sets failing the type or f1 filter are
 * dropped, and each kept set is appended in the chosen format to an Output buffer flushed at about
 * a megabyte. readSets follows the same count-then-read path but keeps every set in a list.
 */
#include "query/queryoutput.h"

#include "results/cellvalue.h"
#include "results/resultexport.h"
#include "results/resultsfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kvor::query {

namespace units = results::units;
using results::SetField;

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("kvor::query", text);
}

// Strips any number of trailing CR and LF bytes; Latin-1 maps each byte to one character.
QString lineText(const QByteArray& line)
{
    QByteArray l = line;
    while (l.endsWith('\r') || l.endsWith('\n')) {
        l.chop(1);
    }
    return QString::fromLatin1(l);
}

// What a set is about, in a few words, for a warning.
QString setTitle(const QuerySet& set)
{
    // Fields in fixed order, empty ones skipped, the absorption type led by "type": nuclide
    // Cs-137, route Inhalation and type F give "set 3 (Cs-137, Inhalation, type F)".
    QStringList about;
    for (SetField f : {SetField::Nuclide, SetField::Subject, SetField::Age, SetField::Route,
                       SetField::AbsorptionType, SetField::ChemicalForm}) {
        const QString v = set.fields.value(f);
        if (!v.isEmpty()) {
            about.append(f == SetField::AbsorptionType ? tr("type %1").arg(v) : v);
        }
    }
    return tr("set %1 (%2)").arg(set.number).arg(about.join(QStringLiteral(", ")));
}

units::DoseQuantity quantityOf(const QuerySet& set, const QueryRequest& r)
{
    // The set's own unit field decides the quantity when it names one; otherwise the request's
    // quantity is used.
    return units::quantityOfUnitField(set.fields.value(SetField::Unit)).value_or(r.quantity);
}

// The committed period's column: to age 70 (50 years for an adult's intake).
int committedColumn(const QuerySet& set)
{
    // Returns the first committed heading, or -1 when there is none.
    for (int c = 0; c < set.headings.size(); ++c) {
        if (results::isCommittedHeading(set.headings[c])) {
            return c;
        }
    }
    return -1;
}

QString limitOf(const QueryRequest& r)
{
    return units::annualLimitOrDefault(r.limitSv);
}

// The export's form of the request's values: its unit, intake and limit.
results::ValueForm formOf(const QueryRequest& r)
{
    // One form feeds both the CSV header and its rows, so their columns agree.
    results::ValueForm form;
    form.scale = r.scale;
    form.intake = r.intake;
    form.doseUnit = r.doseUnit;
    form.limitSv = limitOf(r);
    return form;
}

std::optional<units::AnnualLimit> annualLimitOf(const QuerySet& set, const QueryRequest& r)
{
    // Only sets that take an annual limit and have rows; the value comes from the last row's
    // committed column.
    if (!results::takesAnnualLimit(set.fields, quantityOf(set, r)) || set.labels.isEmpty()) {
        return std::nullopt;
    }
    const int c = committedColumn(set);
    if (c < 0) {
        return std::nullopt;
    }
    return results::annualLimitOfSet(set.fields, quantityOf(set, r), set.cells.last().value(c), limitOf(r));
}

// A cut or garbled cell is never a number, in any format.
QJsonValue numberOfCell(const QString& cell, const QString& shown)
{
    // The raw cell must pass as a whole number before the converted text is parsed; failing either
    // check gives JSON null.
    if (!results::isWholeNumber(cell)) {
        return QJsonValue(QJsonValue::Null);
    }
    bool ok = false;
    const double v = shown.toDouble(&ok);
    return ok ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}

QString shownValue(const QString& cell, const QueryRequest& r)
{
    return units::convertCoefficient(cell, r.scale).trimmed();
}

QString doseValue(const QString& cell, const QueryRequest& r)
{
    // Needs r.intake set; every caller checks it first.
    return units::doseFromIntake(cell, *r.intake, r.doseUnit).trimmed();
}

// A notice of the engine in place of a set, such as a line it could not
// read: it names no nuclide.
bool isNotice(const QuerySet& set)
{
    return set.fields.value(SetField::Nuclide).isEmpty();
}

QStringList warningsOf(const QuerySet& set)
{
    QStringList out;
    // A notice becomes one warning: its non-empty lines, trimmed and joined by spaces.
    if (isNotice(set)) {
        QStringList said;
        for (const QString& l : set.lines) {
            if (!l.trimmed().isEmpty()) {
                said.append(l.trimmed());
            }
        }
        out.append(tr("set %1: %2").arg(set.number).arg(said.join(u' ')));
        return out;
    }
    // Otherwise one warning per non-empty NoValues, NotInPart or Warning field, then one per
    // program notice, each led by setTitle.
    for (SetField f : {SetField::NoValues, SetField::NotInPart, SetField::Warning}) {
        const QString v = set.fields.value(f);
        if (!v.isEmpty()) {
            out.append(setTitle(set) + QStringLiteral(": ") + results::fieldName(f) + QStringLiteral(": ") +
                       v);
        }
    }
    for (const QString& n : set.notices) {
        out.append(setTitle(set) + QStringLiteral(": ") + n);
    }
    return out;
}

bool kept(const QuerySet& set, const QueryRequest& r)
{
    if (isNotice(set)) {
        return false;
    }
    // An empty type filters nothing; otherwise the absorption type must match in full, ignoring
    // case.
    if (!r.type.isEmpty() &&
        set.fields.value(SetField::AbsorptionType).compare(r.type, Qt::CaseInsensitive) != 0) {
        return false;
    }
    if (r.f1) {
        // The leading number of the F1 field must equal the request's exactly; a field without a
        // number drops the set.
        const auto f1 = results::leadingNumber(set.fields.value(SetField::F1));
        if (!f1 || *f1 != *r.f1) {
            return false;
        }
    }
    return true;
}

// ---- JSON, one object per set ----

QJsonValue number(const QString& text)
{
    // Null for text that is not a number, used for the ALI values.
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}

// One set as the JSON answer's object.
QJsonObject jsonOf(const QuerySet* set, const QueryRequest& r)
{
    const units::DoseQuantity q = quantityOf(*set, r);
    QJsonObject o;
    o.insert(QStringLiteral("set"), set->number);
    QJsonObject fields;
    // Fields are walked by index up to kSetFieldCount, so the JSON keys follow the enum's order
    // and empty ones are left out.
    for (int f = 0; f < results::kSetFieldCount; ++f) {
        const QString v = set->fields.values[std::size_t(f)];
        if (!v.isEmpty()) {
            fields.insert(results::fieldName(SetField(f)), v);
        }
    }
    o.insert(QStringLiteral("fields"), fields);
    QJsonArray lines;
    for (const QString& l : set->lines) {
        lines.append(l);
    }
    o.insert(QStringLiteral("lines"), lines);
    o.insert(QStringLiteral("source"), set->source);
    o.insert(QStringLiteral("unit"), units::coefficientUnitName(r.scale, q));
    o.insert(QStringLiteral("periods"), QJsonArray::fromStringList(set->headings));
    QJsonArray rows;
    for (int row = 0; row < set->labels.size(); ++row) {
        QJsonObject ro;
        ro.insert(QStringLiteral("organ"), set->labels[row]);
        QJsonArray values;
        QJsonArray doses;
        // values and doses run in parallel with the cells; doses exist only with an intake, and
        // every cell gets a number or null.
        for (const QString& cell : set->cells[row]) {
            values.append(numberOfCell(cell, shownValue(cell, r)));
            if (r.intake) {
                doses.append(numberOfCell(cell, doseValue(cell, r)));
            }
        }
        ro.insert(QStringLiteral("values"), values);
        if (r.intake) {
            ro.insert(QStringLiteral("doses"), doses);
        }
        rows.append(ro);
    }
    o.insert(QStringLiteral("rows"), rows);
    if (!set->notices.isEmpty()) {
        o.insert(QStringLiteral("notices"), QJsonArray::fromStringList(set->notices));
    }
    if (r.intake) {
        QJsonObject intake;
        intake.insert(QStringLiteral("activity"), units::intakeText(*r.intake));
        intake.insert(QStringLiteral("doseUnit"), units::doseUnitName(r.doseUnit, q));
        o.insert(QStringLiteral("intake"), intake);
    }
    // The "ali" object appears only when annualLimitOf gives a limit, and dacBqPerM3 only when it
    // is non-empty.
    if (const auto ali = annualLimitOf(*set, r)) {
        QJsonObject a;
        a.insert(QStringLiteral("limitSv"), number(limitOf(r)));
        a.insert(QStringLiteral("aliBq"), number(ali->aliBq));
        a.insert(QStringLiteral("aliMicroCurie"), number(ali->aliMicroCurie));
        if (!ali->dacBqPerM3.isEmpty()) {
            a.insert(QStringLiteral("dacBqPerM3"), number(ali->dacBqPerM3));
        }
        o.insert(QStringLiteral("ali"), a);
    }
    return o;
}

// ---- table for a terminal ----

// One set as the table's text; a blank line before every set but the first.
QByteArray tableOf(const QuerySet* set, const QueryRequest& r, bool first)
{
    QString out;
    const units::DoseQuantity q = quantityOf(*set, r);
    const QString unit = units::coefficientUnitName(r.scale, q);
    if (!first) {
        out += u'\n';
    }
    out += tr("Set %1 - Dose Coefficients (%2)").arg(set->number).arg(unit) + u'\n';
    for (const QString& l : set->lines) {
        out += l + u'\n';
    }
    // Where the values come from, as a dose record must cite them.
    if (!set->source.isEmpty()) {
        out += tr("Source: %1").arg(set->source) + u'\n';
    }
    for (const QString& n : set->notices) {
        out += n + u'\n';
    }
    QList<QStringList> rows;
    // The dose column needs both an intake and a committed column, the same test used for each row
    // and the footnote.
    QStringList head{tr("Organ / tissue")};
    head += set->headings;
    const int committed = committedColumn(*set);
    if (r.intake && committed >= 0) {
        head.append(tr("Dose (%1)").arg(units::doseUnitName(r.doseUnit, q)));
    }
    rows.append(head);
    for (int row = 0; row < set->labels.size(); ++row) {
        QStringList line{set->labels[row]};
        for (const QString& cell : set->cells[row]) {
            line.append(shownValue(cell, r));
        }
        if (r.intake && committed >= 0) {
            // value() gives an empty cell when a row is shorter than the committed column.
            line.append(doseValue(set->cells[row].value(committed), r));
        }
        rows.append(line);
    }
    // Widths are the longest text per column over all rows, the heading included; rows of
    // differing lengths just grow the list.
    QList<qsizetype> widths;
    for (const QStringList& line : rows) {
        for (int c = 0; c < line.size(); ++c) {
            if (widths.size() <= c) {
                widths.append(0);
            }
            widths[c] = std::max(widths[c], line[c].size());
        }
    }
    for (const QStringList& line : rows) {
        // The first column is left-aligned and the others right-aligned, two spaces apart.
        QString text = line[0].leftJustified(widths[0]);
        for (int c = 1; c < line.size(); ++c) {
            text += QStringLiteral("  ") + line[c].rightJustified(widths[c]);
        }
        out += text + u'\n';
    }
    if (r.intake && committed >= 0) {
        out += tr("Dose: committed dose of an intake of %1").arg(units::intakeText(*r.intake)) + u'\n';
    }
    // DAC appears only when non-empty; the Unicode superscript three writes m³.
    if (const auto ali = annualLimitOf(*set, r); ali && !ali->dacBqPerM3.isEmpty()) {
        out += tr("ALI: %1 Bq (%2 %3)   DAC: %4 Bq/m%5   (limit %6 Sv)")
                   .arg(ali->aliBq, ali->aliMicroCurie, units::activityUnitName(units::ActivityUnit::uCi),
                        ali->dacBqPerM3, QString(QChar(0x00B3)), limitOf(r)) +
               u'\n';
    } else if (ali) {
        out += tr("ALI: %1 Bq (%2 %3)   (limit %4 Sv)")
                   .arg(ali->aliBq, ali->aliMicroCurie, units::activityUnitName(units::ActivityUnit::uCi),
                        limitOf(r)) +
               u'\n';
    }
    return out.toUtf8();
}

// The warnings of an answer, at most kMaxWarnings of them listed: a results
// file passed as a batch by mistake may give a million.
void addWarnings(Answer& a, const QStringList& warnings)
{
    // Past the cap, warnings are only counted.
    for (const QString& w : warnings) {
        if (a.warnings.size() < kMaxWarnings) {
            a.warnings.append(w);
        } else {
            ++a.warningsNotListed;
        }
    }
}

QuerySet querySetOf(int k, const results::SetBuffer& buffer, bool tables, int cutSet)
{
    QuerySet set;
    set.number = k;
    // Buffer slots 1 to 4 are the set's heading lines and slot 5 its source line; slot 0 is not
    // read here.
    for (int i = 0; i < 4; ++i) {
        set.lines[std::size_t(i)] = lineText(buffer[std::size_t(i + 1)]);
    }
    set.fields = results::parseSetFields(set.lines);
    set.source = lineText(buffer[5]);
    // Drops the 7-character "Source:" prefix when present.
    if (set.source.startsWith(QStringLiteral("Source:"))) {
        set.source = set.source.mid(7).trimmed();
    }
    set.notices = results::programNotices(results::hasDamagedValue(buffer, results::effectiveDoseSlot(buffer)),
                                          k, cutSet);
    // With tables false no grid is built, leaving headings, labels and cells empty; grid row 0
    // gives the headings from column 1, and column 0 gives the labels.
    if (const results::ShownSet shown = tables ? results::showSet(buffer) : results::ShownSet{}; shown.grid) {
        const results::GridData& g = *shown.grid;
        for (int c = 1; c < g.cols; ++c) {
            set.headings.append(g.cells[0][c].trimmed());
        }
        for (int row = 1; row < g.rows; ++row) {
            set.labels.append(g.cells[row][0].trimmed());
            set.cells.append(g.cells[row].mid(1));
        }
    }
    return set;
}

// The answer's text on its way out, written on in blocks of about a megabyte.
class Output
{
public:
    // Reserves 2 MB, twice the 1 MB at which flushIfFull writes.
    explicit Output(QIODevice& out) : m_out(out) { m_bytes.reserve(std::size_t(1) << 21); }
    std::string& bytes() { return m_bytes; }
    void append(const QByteArray& b) { m_bytes.append(b.constData(), std::size_t(b.size())); }
    // Under 1 MB it returns true without writing; otherwise it returns flush's result.
    bool flushIfFull() { return m_bytes.size() < (std::size_t(1) << 20) || flush(); }
    bool flush()
    {
        // A short write counts as a failure; the buffer is cleared either way.
        const bool ok = m_out.write(m_bytes.data(), qint64(m_bytes.size())) == qint64(m_bytes.size());
        m_bytes.clear();
        return ok;
    }

private:
    QIODevice& m_out;
    std::string m_bytes;
};

// A CSV row of the long shape for a line the engine could not read: its
// number in the Set column, the reason in the Warning column, the rest empty.
std::string noticeRow(int k, const QString& reason, qsizetype columns, qsizetype warningColumn)
{
    // Writes the set number, then one comma per further column; only the Warning column gets text,
    // and none when its index is -1.
    std::string row = std::to_string(k);
    for (qsizetype c = 1; c < columns; ++c) {
        row += ',';
        if (c == warningColumn) {
            // Quoted, and kept text: a reason may hold commas or begin with a sign.
            QString field = reason;
            field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            row += '"';
            // A leading =, +, - or @ gets an apostrophe so a spreadsheet reads the field as text,
            // not a formula.
            if (!field.isEmpty() && QStringView(u"=+-@").contains(field.front())) {
                row += '\'';
            }
            row += field.toUtf8().toStdString();
            row += '"';
        }
    }
    row += "\r\n";
    return row;
}

QByteArray jsonText(const QJsonValue& value)
{
    // The top level is an array for "unread" and "warnings", and an object for a set.
    const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    QByteArray text = doc.toJson(QJsonDocument::Indented);
    // Trailing newlines are cut so the caller places the separators itself.
    while (text.endsWith('\n')) {
        text.chop(1);
    }
    return text;
}

} // namespace

QStringList csvColumns(const QueryRequest& r)
{
    // The same header answer writes, so callers can name the columns in advance.
    return results::CsvRows(results::ExportShape::Long, formOf(r)).header();
}

Result<QList<QuerySet>> readSets(QIODevice& resultsFile, int maxSets)
{
    // Counting builds the index the reader needs; the set limit is applied afterwards, so a file
    // with too many sets is refused before any set is read.
    const results::CountOutcome counted = results::countSets(resultsFile, 1 << 20, results::kNoSetLimit);
    if (counted.failed) {
        return Status::failure(tr("The results file could not be read."));
    }
    if (counted.count > maxSets) {
        return Status::failure(tr("The results hold %1 sets, more than the %2 expected.").arg(counted.count).arg(maxSets));
    }
    // The cut set is used only when the index is complete; 0 stands for none.
    const int cutSet = counted.index.complete ? counted.index.cutSet : 0;
    results::SetReader reader(resultsFile, counted.index, 1 << 20);
    results::SetBuffer buffer;
    QList<QuerySet> sets;
    for (int k = 1; k <= counted.count; ++k) {
        if (reader.read(k, buffer) != results::ReadOutcome::Ok) {
            return Status::failure(tr("The results file could not be read (set %1).").arg(k));
        }
        sets.append(querySetOf(k, buffer, true, cutSet));
    }
    return sets;
}

Answer answer(QIODevice& resultsFile, const QueryRequest& r, QIODevice& out)
{
    Answer a;
    const results::CountOutcome counted = results::countSets(resultsFile, 1 << 20, results::kNoSetLimit);
    if (counted.failed) {
        a.failed = true;
        a.failure = tr("The results file could not be read.");
        return a;
    }
    // setsRead counts every set, notices and filtered ones included; setsShown counts only those
    // written.
    a.setsRead = counted.count;
    const int cutSet = counted.index.complete ? counted.index.cutSet : 0;
    Output text(out);
    results::CsvRows rows(results::ExportShape::Long, formOf(r));
    rows.setCutSet(cutSet);
    const QStringList columns = rows.header();
    const qsizetype csvColumnCount = columns.size();
    // -1 when the header has no Warning column.
    const qsizetype warningColumn = columns.indexOf(results::fieldName(SetField::Warning));
    QJsonArray unread; // JSON: the lines the engine could not read, at most kMaxWarnings

    // The opening is written before any set: the CSV header, or JSON's "sets" array.
    switch (r.format) {
    case Format::Csv:
        rows.appendHeader(text.bytes());
        break;
    case Format::Json:
        text.bytes() += "{\n\"sets\": [";
        break;
    case Format::Table:
        break;
    }
    // Returns a copy of the answer marked failed, with the output device's error text.
    const auto writeFailed = [&a, &out] {
        a.failed = true;
        a.writeFailed = true;
        a.failure = out.errorString();
        return a;
    };
    // Set by set, so that only one is held however large the results.
    results::SetReader reader(resultsFile, counted.index, 1 << 20);
    results::SetBuffer buffer;
    for (int k = 1; k <= counted.count; ++k) {
        if (reader.read(k, buffer) != results::ReadOutcome::Ok) {
            a.failed = true;
            a.failure = tr("The results file could not be read (set %1).").arg(k);
            return a;
        }
        // For CSV no grid is built, since its rows are written straight from the buffer.
        const QuerySet set = querySetOf(k, buffer, r.format != Format::Csv, cutSet);
        if (isNotice(set)) {
            const QStringList said = warningsOf(set);
            addWarnings(a, said);
            // A line the engine could not read has its place in the answer
            // too, not only on standard error: a CSV row with the reason in
            // its Warning column, an entry of the JSON's "unread".
            if (r.format == Format::Csv) {
                // CSV notice rows are not capped, but JSON "unread" entries stop at kMaxWarnings.
                text.bytes() += noticeRow(k, said.join(u' '), csvColumnCount, warningColumn);
            } else if (r.format == Format::Json && unread.size() < kMaxWarnings) {
                QJsonObject o;
                o.insert(QStringLiteral("set"), k);
                o.insert(QStringLiteral("notice"), said.join(u' '));
                unread.append(o);
            }
            continue;
        }
        if (!kept(set, r)) {
            continue;
        }
        addWarnings(a, warningsOf(set));
        switch (r.format) {
        case Format::Csv: {
            // kSetSlots means no effective-dose slot was found, and the set is reported as
            // unreadable.
            const int edSlot = results::effectiveDoseSlot(buffer);
            if (edSlot == results::kSetSlots) {
                a.failed = true;
                a.failure = tr("The results file could not be read (set %1).").arg(k);
                return a;
            }
            rows.appendSet(text.bytes(), k, buffer, edSlot);
            break;
        }
        case Format::Json:
            // A comma precedes every set but the first kept one, keeping the array valid.
            text.bytes() += a.setsShown == 0 ? "\n" : ",\n";
            text.append(jsonText(jsonOf(&set, r)));
            break;
        case Format::Table:
            text.append(tableOf(&set, r, a.setsShown == 0));
            break;
        }
        ++a.setsShown;
        // Checking after each set keeps the buffer near one megabyte plus one set.
        if (!text.flushIfFull()) {
            return writeFailed();
        }
    }
    // When filters removed every set, a warning names them with their given text.
    if (a.setsShown == 0 && (!r.type.isEmpty() || r.f1)) {
        QStringList filters;
        if (!r.type.isEmpty()) {
            filters.append(QStringLiteral("--type ") + r.type);
        }
        if (r.f1) {
            filters.append(QStringLiteral("--f1 ") + r.f1Text);
        }
        addWarnings(a, {tr("no set of the answer matches %1.").arg(filters.join(u' '))});
    }
    if (a.warningsNotListed > 0) {
        // The summary is added after the cap, so the list may hold kMaxWarnings + 1 lines.
        a.warnings.append(tr("%1 more warnings were not listed.").arg(a.warningsNotListed));
    }
    // Closes the JSON object: "sets", then "unread", then the warnings including the summary line.
    if (r.format == Format::Json) {
        text.bytes() += "\n],\n\"unread\": ";
        text.append(jsonText(unread));
        text.bytes() += ",\n\"warnings\": ";
        text.append(jsonText(QJsonArray::fromStringList(a.warnings)));
        text.bytes() += "\n}\n";
    }
    // The last write also covers answers under a megabyte, which flushIfFull never wrote.
    if (!text.flush()) {
        return writeFailed();
    }
    return a;
}

} // namespace kvor::query
