#include "query/queryoutput.h"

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
    return units::quantityOfUnitField(set.fields.value(SetField::Unit)).value_or(r.quantity);
}

// The committed period's column: to age 70 (50 years for an adult's intake).
int committedColumn(const QuerySet& set)
{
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
    results::ValueForm form;
    form.scale = r.scale;
    form.intake = r.intake;
    form.doseUnit = r.doseUnit;
    form.limitSv = limitOf(r);
    return form;
}

std::optional<units::AnnualLimit> annualLimitOf(const QuerySet& set, const QueryRequest& r)
{
    if (!results::takesAnnualLimit(set.fields, quantityOf(set, r)) || set.labels.isEmpty()) {
        return std::nullopt;
    }
    const int c = committedColumn(set);
    if (c < 0) {
        return std::nullopt;
    }
    return results::annualLimitOfSet(set.fields, quantityOf(set, r), set.cells.last().value(c), limitOf(r));
}

QString shownValue(const QString& cell, const QueryRequest& r)
{
    return units::convertCoefficient(cell, r.scale).trimmed();
}

QString doseValue(const QString& cell, const QueryRequest& r)
{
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
    for (SetField f : {SetField::NoValues, SetField::NotInPart, SetField::Warning}) {
        const QString v = set.fields.value(f);
        if (!v.isEmpty()) {
            out.append(setTitle(set) + QStringLiteral(": ") + results::fieldName(f) + QStringLiteral(": ") +
                       v);
        }
    }
    return out;
}

bool kept(const QuerySet& set, const QueryRequest& r)
{
    if (isNotice(set)) {
        return false;
    }
    if (!r.type.isEmpty() &&
        set.fields.value(SetField::AbsorptionType).compare(r.type, Qt::CaseInsensitive) != 0) {
        return false;
    }
    if (r.f1) {
        const auto f1 = results::leadingNumber(set.fields.value(SetField::F1));
        if (!f1 || *f1 != *r.f1) {
            return false;
        }
    }
    return true;
}

// ---- CSV, one value per row ----

// The long CSV of the viewer's export, in the request's unit, with its
// intake's doses and every set's ALI and DAC columns. Read anew from the
// results: the export writes from the engine's lines, not from the parsed sets.
bool writeCsv(QIODevice& out, const QByteArray& resultsText, const QList<const QuerySet*>& sets,
              const QueryRequest& r)
{
    QByteArray text = resultsText;
    QBuffer device(&text);
    device.open(QIODevice::ReadOnly);
    const results::CountOutcome counted = results::countSets(device, 1 << 20, results::kNoSetLimit);
    if (counted.failed) {
        return false;
    }
    results::CsvRows rows(results::ExportShape::Long, formOf(r));
    // Written on in blocks of about a megabyte: a large batch's CSV is many
    // times its results.
    std::string csv;
    csv.reserve(std::size_t(1) << 21);
    const auto flush = [&out, &csv] {
        const bool ok = out.write(csv.data(), qint64(csv.size())) == qint64(csv.size());
        csv.clear();
        return ok;
    };
    rows.appendHeader(csv);
    results::SetReader reader(device, counted.index, 1 << 20);
    results::SetBuffer buffer;
    for (const QuerySet* set : sets) {
        if (reader.read(set->number, buffer) != results::ReadOutcome::Ok) {
            return false;
        }
        const int edSlot = results::effectiveDoseSlot(buffer);
        if (edSlot == results::kSetSlots) {
            return false;
        }
        rows.appendSet(csv, set->number, buffer, edSlot);
        if (csv.size() >= (std::size_t(1) << 20) && !flush()) {
            return false;
        }
    }
    return flush();
}

// ---- JSON, one object per set ----

QJsonValue number(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}

QByteArray json(const QList<const QuerySet*>& sets, const QStringList& warnings, const QueryRequest& r)
{
    QJsonArray all;
    for (const QuerySet* set : sets) {
        const units::DoseQuantity q = quantityOf(*set, r);
        QJsonObject o;
        o.insert(QStringLiteral("set"), set->number);
        QJsonObject fields;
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
            for (const QString& cell : set->cells[row]) {
                values.append(number(shownValue(cell, r)));
                if (r.intake) {
                    doses.append(number(doseValue(cell, r)));
                }
            }
            ro.insert(QStringLiteral("values"), values);
            if (r.intake) {
                ro.insert(QStringLiteral("doses"), doses);
            }
            rows.append(ro);
        }
        o.insert(QStringLiteral("rows"), rows);
        if (r.intake) {
            QJsonObject intake;
            intake.insert(QStringLiteral("activity"), units::intakeText(*r.intake));
            intake.insert(QStringLiteral("doseUnit"), units::doseUnitName(r.doseUnit, q));
            o.insert(QStringLiteral("intake"), intake);
        }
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
        all.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("sets"), all);
    root.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(warnings));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// ---- table for a terminal ----

QByteArray table(const QList<const QuerySet*>& sets, const QueryRequest& r)
{
    QString out;
    for (const QuerySet* set : sets) {
        const units::DoseQuantity q = quantityOf(*set, r);
        const QString unit = units::coefficientUnitName(r.scale, q);
        if (!out.isEmpty()) {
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
        QList<QStringList> rows;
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
                line.append(doseValue(set->cells[row].value(committed), r));
            }
            rows.append(line);
        }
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
            QString text = line[0].leftJustified(widths[0]);
            for (int c = 1; c < line.size(); ++c) {
                text += QStringLiteral("  ") + line[c].rightJustified(widths[c]);
            }
            out += text + u'\n';
        }
        if (r.intake && committed >= 0) {
            out += tr("Dose: committed dose of an intake of %1").arg(units::intakeText(*r.intake)) + u'\n';
        }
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
    }
    return out.toUtf8();
}

} // namespace

Result<QList<QuerySet>> readSets(const QByteArray& resultsText, bool tables)
{
    QByteArray text = resultsText;
    QBuffer device(&text);
    device.open(QIODevice::ReadOnly);
    results::CountOutcome counted = results::countSets(device, 1 << 20);
    if (counted.failed) {
        return Status::failure(tr("The results file could not be read."));
    }
    QList<QuerySet> sets;
    sets.reserve(counted.count);
    results::SetReader reader(device, counted.index, 1 << 20);
    results::SetBuffer buffer;
    for (int k = 1; k <= counted.count; ++k) {
        if (reader.read(k, buffer, tables ? results::kSetSlots - 1 : 5) != results::ReadOutcome::Ok) {
            return Status::failure(tr("The results file could not be read (set %1).").arg(k));
        }
        QuerySet set;
        set.number = k;
        for (int i = 0; i < 4; ++i) {
            set.lines[std::size_t(i)] = lineText(buffer[std::size_t(i + 1)]);
        }
        set.fields = results::parseSetFields(set.lines);
        set.source = lineText(buffer[5]);
        if (set.source.startsWith(QStringLiteral("Source:"))) {
            set.source = set.source.mid(7).trimmed();
        }
        if (const results::ShownSet shown = tables ? results::showSet(buffer) : results::ShownSet{};
            shown.grid) {
            const results::GridData& g = *shown.grid;
            for (int c = 1; c < g.cols; ++c) {
                set.headings.append(g.cells[0][c].trimmed());
            }
            for (int row = 1; row < g.rows; ++row) {
                set.labels.append(g.cells[row][0].trimmed());
                set.cells.append(g.cells[row].mid(1));
            }
        }
        sets.append(std::move(set));
    }
    return sets;
}

QStringList csvColumns(const QueryRequest& r)
{
    return results::CsvRows(results::ExportShape::Long, formOf(r)).header();
}

Answer answer(const QList<QuerySet>& sets, const QueryRequest& r, const QByteArray& resultsText,
              QIODevice* csvOut)
{
    Answer a;
    QList<const QuerySet*> shown;
    for (const QuerySet& set : sets) {
        if (isNotice(set)) {
            a.warnings += warningsOf(set);
            continue;
        }
        if (!kept(set, r)) {
            continue;
        }
        a.warnings += warningsOf(set);
        shown.append(&set);
    }
    if (shown.isEmpty() && (!r.type.isEmpty() || r.f1)) {
        QStringList filters;
        if (!r.type.isEmpty()) {
            filters.append(QStringLiteral("--type ") + r.type);
        }
        if (r.f1) {
            filters.append(QStringLiteral("--f1 ") + r.f1Text);
        }
        a.warnings.append(tr("no set of the answer matches %1.").arg(filters.join(u' ')));
    }
    a.setsShown = int(shown.size());
    switch (r.format) {
    case Format::Csv:
        if (csvOut) {
            a.failed = !writeCsv(*csvOut, resultsText, shown, r);
        } else {
            QBuffer text(&a.text);
            text.open(QIODevice::WriteOnly);
            a.failed = !writeCsv(text, resultsText, shown, r);
        }
        break;
    case Format::Json:
        a.text = json(shown, a.warnings, r);
        break;
    case Format::Table:
        a.text = table(shown, r);
        break;
    }
    return a;
}

} // namespace kvor::query
