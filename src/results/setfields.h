#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <utility>

namespace kvor::results {

// What the engine says of a set on lines 1 to 4, one named field each.
enum class SetField
{
    Nuclide,
    Element,
    HalfLife,
    Subject,
    Age,
    Route,
    Amad,
    AbsorptionType,
    ChemicalForm,
    F1,
    Quantity,
    Unit,
    NoValues,  // why the set holds no value
    NotInPart, // why some of its values are "n/a"
    Warning,   // the engine's warning about its table
    Count
};

inline constexpr int kSetFieldCount = static_cast<int>(SetField::Count);

// The fields of one set, read from lines 1 to 4 as the engine writes them:
// `Name: value` pairs separated by two or more blanks. A line in any other
// form gives no field and stays text; a field named twice is left empty, as
// nobody can tell which of the two is meant; "-" (the engine's word for
// "none") is an empty value.
struct SetFields
{
    std::array<QString, kSetFieldCount> values;
    // Every pair of the lines in the order written, the names not listed
    // above included.
    QList<std::pair<QString, QString>> pairs;

    const QString& value(SetField field) const { return values[static_cast<std::size_t>(field)]; }
    bool isEmpty() const { return pairs.isEmpty(); }
};

SetFields parseSetFields(const std::array<QString, 4>& lines);
SetFields parseSetFields(const QString& line1, const QString& line2, const QString& line3,
                         const QString& line4);

// The `Name: value` pairs of one line; nothing when the line is not made of them.
QList<std::pair<QString, QString>> parsePairs(QStringView line);

// The name the engine gives a field ("Age at intake"); the inverse of fieldOfName.
QString fieldName(SetField field);
std::optional<SetField> fieldOfName(QStringView name);

// Short words for a field, as a filter names it (`age:1 year`, `type:F`):
// lower case, without blanks. Several spellings reach some fields ("amad",
// "size"; "type", "absorption").
QString fieldKey(SetField field);
std::optional<SetField> fieldOfKey(QStringView key);

// A short heading for a column that shows the field ("Age", "AMAD", "f1").
QString fieldHeading(SetField field);

// The number a field starts with ("1.0 microns" -> 1.0, "1.0" -> 1.0); none
// when it starts with no number.
std::optional<double> leadingNumber(QStringView text);

// A key that sorts ages at intake from the youngest to the adult ("3 month
// old" < "1 year old" < "15 year old" < "Adult"); none for a text that names
// no age.
std::optional<double> ageInYears(QStringView age);

} // namespace kvor::results
