/*
 * Reads the engine's `Name: value` lines of a set into values indexed by SetField, and maps each
 * field to its engine name, column heading and filter keys through one constant table, kFields.
 * parsePairs cuts a line into segments at runs of two or more blanks and splits each segment at
 * its first colon. parseSetFields passes four lines through parsePairs and looks each name up with
 * fieldOfName. leadingNumber and ageInYears turn field texts into numbers for sorting.
 */
#include "results/setfields.h"

#include <QStringList>

namespace kvor::results {

namespace {

struct FieldWords
{
    SetField field;
    const char* name;    // as the engine writes it
    const char* heading; // as a column shows it
    const char* keys;    // filter keys, '|' between spellings, the first the main one
};

// Entries must follow the enum's order, because words() indexes this array by the enum value; an
// entry out of place hands one field another field's words.
constexpr std::array<FieldWords, kSetFieldCount> kFields{{
    {SetField::Nuclide, "Nuclide", "Nuclide", "nuclide|nuc"},
    {SetField::Element, "Element", "Element", "element"},
    {SetField::HalfLife, "Half-life", "Half-life", "halflife|half-life"},
    {SetField::Subject, "Subject", "Subject", "subject"},
    {SetField::Age, "Age at intake", "Age", "age"},
    {SetField::Route, "Route", "Route", "route"},
    {SetField::Amad, "AMAD", "AMAD", "amad|size"},
    {SetField::AbsorptionType, "Absorption type", "Type", "type|absorption"},
    {SetField::ChemicalForm, "Chemical form", "Form", "form|chemical"},
    {SetField::F1, "Gut transfer factor f1", "f1", "f1"},
    {SetField::Quantity, "Quantity", "Quantity", "quantity"},
    {SetField::Unit, "Unit", "Unit", "unit"},
    {SetField::NoValues, "No values", "No values", "novalues|reason"},
    {SetField::NotInPart, "n/a in part", "n/a in part", "nainpart"},
    {SetField::Warning, "Warning", "Warning", "warning"},
}};

const FieldWords& words(SetField field)
{
    return kFields[static_cast<std::size_t>(field)];
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// One `Name: value` segment; false when it is not one.
bool splitPair(QStringView segment, std::pair<QString, QString>& pair)
{
    const qsizetype colon = segment.indexOf(u':');
    // A result of -1 (no colon) or 0 (a colon first) leaves no name, so the segment is not a pair.
    if (colon <= 0) {
        return false;
    }
    const QStringView name = segment.first(colon).trimmed();
    const QStringView rest = segment.sliced(colon + 1);
    if (name.isEmpty() || (!rest.isEmpty() && !isBlank(rest.front()))) {
        return false; // "12:30" or "http://": a colon inside a word names nothing
    }
    pair = {name.toString(), rest.trimmed().toString()};
    return true;
}

} // namespace

QList<std::pair<QString, QString>> parsePairs(QStringView line)
{
    QList<std::pair<QString, QString>> pairs;
    qsizetype end = line.size();
    while (end > 0 && (isBlank(line[end - 1]) || line[end - 1] == u'\r' || line[end - 1] == u'\n')) {
        --end;
    }
    qsizetype pos = 0;
    while (pos < end && isBlank(line[pos])) {
        ++pos;
    }
    while (pos < end) {
        // A segment runs to the next two blanks in a row, or to the line's end.
        qsizetype stop = pos;
        // A single blank, as in "Age at intake: 1 year", stays inside a segment, while "Route:
        // Ingestion  Unit: Sv" splits into two segments at the double blank.
        while (stop < end && !(isBlank(line[stop]) && stop + 1 < end && isBlank(line[stop + 1]))) {
            ++stop;
        }
        std::pair<QString, QString> pair;
        if (!splitPair(line.sliced(pos, stop - pos), pair)) {
            // One segment that is not a pair rejects the whole line, so a line of plain text gives
            // no pairs even if part of it looks like one.
            return {};
        }
        pairs.append(std::move(pair));
        pos = stop;
        while (pos < end && isBlank(line[pos])) {
            ++pos;
        }
    }
    return pairs;
}

SetFields parseSetFields(const QString& line1, const QString& line2, const QString& line3,
                         const QString& line4)
{
    SetFields fields;
    // Counts each field's names across all four lines. Only the first occurrence sets a value; the
    // second clears it, and a third leaves it cleared because the count is then past 1.
    std::array<int, kSetFieldCount> seen{};
    for (const QString* line : {&line1, &line2, &line3, &line4}) {
        for (auto& pair : parsePairs(*line)) {
            if (const auto field = fieldOfName(pair.first)) {
                const auto i = static_cast<std::size_t>(*field);
                if (++seen[i] == 1) {
                    fields.values[i] = pair.second == u"-" ? QString() : pair.second;
                } else {
                    fields.values[i].clear();
                }
            }
            // Every pair is kept here, unknown names and repeated names included, whatever
            // happened to the field values above.
            fields.pairs.append(std::move(pair));
        }
    }
    return fields;
}

SetFields parseSetFields(const std::array<QString, 4>& lines)
{
    return parseSetFields(lines[0], lines[1], lines[2], lines[3]);
}

QString fieldName(SetField field)
{
    return QString::fromLatin1(words(field).name);
}

std::optional<SetField> fieldOfName(QStringView name)
{
    for (const FieldWords& w : kFields) {
        if (name.compare(QLatin1StringView(w.name), Qt::CaseInsensitive) == 0) {
            return w.field;
        }
    }
    return std::nullopt;
}

QString fieldKey(SetField field)
{
    const QString keys = QString::fromLatin1(words(field).keys);
    // Takes the text before the first '|', so "amad|size" gives "amad".
    return keys.section(u'|', 0, 0);
}

std::optional<SetField> fieldOfKey(QStringView key)
{
    for (const FieldWords& w : kFields) {
        for (const QString& k : QString::fromLatin1(w.keys).split(u'|')) {
            if (key.compare(k, Qt::CaseInsensitive) == 0) {
                return w.field;
            }
        }
    }
    return std::nullopt;
}

QString fieldHeading(SetField field)
{
    return QString::fromLatin1(words(field).heading);
}

std::optional<double> leadingNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype n = 0;
    while (n < text.size() && (text[n].isDigit() || text[n] == u'.' || (n == 0 && text[n] == u'-'))) {
        ++n;
    }
    // An exponent only when digits follow it, so that "1E" of "1Eh" is no number.
    if (n < text.size() && (text[n] == u'E' || text[n] == u'e')) {
        qsizetype m = n + 1;
        if (m < text.size() && (text[m] == u'+' || text[m] == u'-')) {
            ++m;
        }
        const qsizetype digits = m;
        while (m < text.size() && text[m].isDigit()) {
            ++m;
        }
        if (m > digits) {
            // With digits after it the exponent is kept: "2e-3 Bq" reads as 0.002.
            n = m;
        }
    }
    bool ok = false;
    const double value = text.first(n).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> ageInYears(QStringView age)
{
    age = age.trimmed();
    if (age.startsWith(u"adult", Qt::CaseInsensitive)) {
        return 100.0; // after every child's age, whatever the adult's years
    }
    const auto number = leadingNumber(age);
    if (!number) {
        return std::nullopt;
    }
    // The unit words are searched anywhere in the text: "3 month old" gives 3 / 12 = 0.25, "100
    // days" gives about 0.274, and any other text is taken as years.
    if (age.contains(u"month", Qt::CaseInsensitive)) {
        return *number / 12.0;
    }
    if (age.contains(u"day", Qt::CaseInsensitive)) {
        return *number / 365.25;
    }
    return *number;
}

} // namespace kvor::results
