/*
 * Summarizes the result sets for the set list, shows them in a table model, and filters and sorts
 * them through a proxy. readSetList reads each set's four lines and effective-dose line through a
 * SetIndex and turns them into SetSummary values with summarizeSet; setSets hands the vector to
 * ResultSetListModel, and ResultSetFilterModel reads that same vector through list() both for
 * setMatches and for lessThan. The filter's terms come from parseFilter and match whole words of
 * lowercased text. Sorting puts sets without a value last in either direction and keeps set order
 * among equal keys.
 */
#include "results/resultsetlist.h"

#include "results/cellvalue.h"

#include <QIODevice>

namespace kvor::results {
namespace {
// Nobody reads more of a line in a list; a 10 MB line must not make one.
constexpr qsizetype kMaxListChars = 1024;

// Letters and digits make words; spaces and punctuation such as '-' or '(' are boundaries.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

// A decimal point between two digits belongs to the number around it.
bool pointInNumber(QStringView text, qsizetype point)
{
    // A digit is needed on each side: the point in "5.0" qualifies, the one in "5." does not.
    return point > 0 && point + 1 < text.size() && text[point] == u'.' && text[point - 1].isDigit() &&
           text[point + 1].isDigit();
}

// A term beginning with punctuation needs no boundary before it. Term "5" is found in "Co-5"
// because '-' is no word character, but not in "1.5", because that point lies between two digits.
bool boundaryBefore(QStringView text, qsizetype at, QChar first)
{
    if (at == 0 || !isWordChar(first)) {
        return true;
    }
    return !isWordChar(text[at - 1]) && !(first.isDigit() && pointInNumber(text, at - 1));
}

// The same rule at the end of a match: term "1" is not found in "1.5", since the point after it
// continues the number.
bool boundaryAfter(QStringView text, qsizetype end, QChar last)
{
    if (end >= text.size() || !isWordChar(last)) {
        return true;
    }
    return !isWordChar(text[end]) && !(last.isDigit() && pointInNumber(text, end));
}

// Case-insensitive order in which the digits of a text compare as numbers:
// "Co-58" before "Co-60", "5.0" before "10.0".
int naturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            // Leading zeros are skipped so that "007" compares equal to "7". After that a longer
            // run of digits is the larger number, and runs of equal length compare character by
            // character. Example: for "5.0" against "10.0" the runs "5" and "10" have lengths 1
            // and 2, so the result is -1; for "Co-58" against "Co-60", '5' < '6'.
            while (i < a.size() && a[i] == u'0') {
                ++i;
            }
            while (j < b.size() && b[j] == u'0') {
                ++j;
            }
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit()) {
                ++ei;
            }
            while (ej < b.size() && b[ej].isDigit()) {
                ++ej;
            }
            if (ei - i != ej - j) {
                return ei - i < ej - j ? -1 : 1;
            }
            const int c = a.sliced(i, ei - i).compare(b.sliced(j, ej - j));
            if (c != 0) {
                return c;
            }
            i = ei;
            j = ej;
            continue;
        }
        // Outside digit runs characters compare one by one after case folding, by their UTF-16
        // value.
        const QChar ca = a[i].toCaseFolded();
        const QChar cb = b[j].toCaseFolded();
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // When one text is a prefix of the other, the shorter one sorts first.
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

// What a column sorts by; none for a set without a value there.
struct SortKey
{
    bool present = false;
    double number = 0;
    QStringView text;
    // Selects naturalCompare on text instead of the numeric comparison; present is false for a set
    // without a value in the column.
    bool isText = false;
};

// The set and effective dose columns sort by number. Age, AMAD and f1 sort by the number their
// text begins with, so "10 microns" comes after "5 microns". Other field columns sort as text, and
// a column with no field gives an absent key.
SortKey sortKey(const SetSummary& s, int column)
{
    using L = ResultSetListModel;
    SortKey key;
    const auto fromNumber = [&key](std::optional<double> v) {
        key.present = v.has_value();
        key.number = v.value_or(0);
    };
    switch (column) {
    case L::SetColumn:
        key.present = true;
        key.number = s.number;
        break;
    case L::EffectiveDoseColumn:
        key.present = s.hasValue;
        key.number = s.effectiveDoseValue;
        break;
    case L::AgeColumn:
        // A value that cannot be read as a number becomes absent and is sorted last.
        fromNumber(ageInYears(s.field(SetField::Age)));
        break;
    case L::AmadColumn:
        fromNumber(leadingNumber(s.field(SetField::Amad)));
        break;
    case L::F1Column:
        fromNumber(leadingNumber(s.field(SetField::F1)));
        break;
    default:
        if (const auto field = L::fieldOf(column)) {
            key.text = s.field(*field);
            key.present = !key.text.isEmpty();
            key.isText = true;
        }
        break;
    }
    return key;
}

// A field as a compact cell shows it: the words every row repeats left out.
QString shownField(const SetSummary& s, SetField field)
{
    // "5 microns" is shown as "5 µm", and an age ending in " old" loses that word; every other
    // value is shown as stored.
    QString value = s.field(field);
    if (field == SetField::Age && value.endsWith(QLatin1String(" old"))) {
        value.chop(4);
    } else if (field == SetField::Amad && value.endsWith(QLatin1String(" microns"))) {
        value.chop(8);
        value += QStringLiteral(" \u00b5m");
    }
    return value;
}

// A set that has no non-empty field is treated as something other than a list of fields by data().
bool hasFields(const SetSummary& s)
{
    for (const QString& f : s.fields) {
        if (!f.isEmpty()) {
            return true;
        }
    }
    return false;
}

// The tooltip is the set's non-empty lines, one per line.
QString toolTipOf(const SetSummary& s)
{
    QStringList lines;
    for (const QString& line : s.lines) {
        if (!line.isEmpty()) {
            lines << line;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

bool lastEffectiveDose(const QByteArray& effectiveDoseLine, QString& text, double& value)
{
    // The value columns are fixed-width fields after a label of kLabelChars; the count is rounded
    // up so that a shorter last column still counts, and it is capped at kMaxValueColumns.
    // Example: a line of kLabelChars + 2·kValueChars + 3 characters gives 3 columns.
    const qsizetype columns = std::min<qsizetype>(
        kMaxValueColumns, (effectiveDoseLine.size() - kLabelChars + kValueChars - 1) / kValueChars);
    // Scans from the rightmost column and takes the first cell that parses, which is the last
    // period holding a value; `text` and `value` are left untouched when none does.
    for (qsizetype c = columns - 1; c >= 0; --c) {
        const QString field =
            QString::fromLatin1(effectiveDoseLine.mid(kLabelChars + c * kValueChars, kValueChars).trimmed());
        if (const std::optional<double> v = parseCellValue(field)) {
            text = field;
            value = *v;
            return true;
        }
    }
    return false;
}

SetSummary summarizeSet(int number, const std::array<QByteArray, 4>& lines,
                        const QByteArray& effectiveDoseLine)
{
    SetSummary s;
    s.number = number;
    for (size_t i = 0; i < lines.size(); ++i) {
        s.lines[i] = QString::fromLatin1(lines[i]).trimmed();
    }
    // Parsed from the trimmed lines, so surrounding spaces never reach a field.
    s.fields = parseSetFields(s.lines).values;
    s.hasValue = lastEffectiveDose(effectiveDoseLine, s.effectiveDose, s.effectiveDoseValue);
    QString text;
    text.reserve(s.lines[0].size() + s.lines[1].size() + s.lines[2].size() + s.lines[3].size() + 16);
    // The search text is each line with its runs of spaces collapsed, a newline after each, then
    // the effective dose, all lowercased. Because the newline is not a space, a term containing a
    // space never matches across two lines.
    for (const QString& line : s.lines) {
        text += line.simplified();
        text += QLatin1Char('\n');
    }
    text += s.effectiveDose;
    s.searchText = std::move(text).toLower();
    return s;
}

// Builds one summary for each set in the index, numbered from 1 in file order, which rowOfSet
// relies on. Lines are cut at kMaxListChars. A single failed read clears `out` and returns Failed,
// so no partial list is ever shown.
SetListOutcome readSetList(QIODevice& device, const SetIndex& index, std::vector<SetSummary>& out)
{
    out.clear();
    out.reserve(index.afterSetEnd.size());
    SetReader reader(device, index, 1 << 16);
    std::array<QByteArray, 4> lines;
    QByteArray effectiveDoseLine;
    const int count = static_cast<int>(index.afterSetEnd.size());
    for (int k = 1; k <= count; ++k) {
        if (!reader.readSummary(k, lines, effectiveDoseLine, kMaxListChars)) {
            out.clear();
            return SetListOutcome::Failed;
        }
        out.push_back(summarizeSet(k, lines, effectiveDoseLine));
    }
    return SetListOutcome::Ok;
}

// Splits the typed text at spaces, keeping quoted text together. "key:value" with a known field
// key, or "set", limits a term to that field or to the set number. Example: `age:"1 year" co-60`
// gives a OneField term for Age "1 year" and an AnyText term "co-60". An unknown key or a leading
// colon leaves the whole word as plain text. Quoted text has its spaces collapsed; all text is
// lowercased.
QList<FilterTerm> parseFilter(const QString& typed)
{
    QList<FilterTerm> terms;
    const QStringView t(typed);
    qsizetype i = 0;
    // Text up to the closing quote (or the end), the quote itself passed over.
    const auto quoted = [&t, &i]() {
        const qsizetype close = t.indexOf(u'"', i);
        const QStringView inside = t.sliced(i, (close < 0 ? t.size() : close) - i);
        // An unclosed quote runs to the end of the text.
        i = close < 0 ? t.size() : close + 1;
        return inside.toString().simplified().toLower();
    };
    while (i < t.size()) {
        if (t[i].isSpace()) {
            ++i;
            continue;
        }
        FilterTerm term;
        if (t[i] == u'"') {
            ++i;
            term.text = quoted();
        } else {
            qsizetype end = i;
            // A word also ends at a quote, so `ab"cd"` gives the terms "ab" and "cd".
            while (end < t.size() && !t[end].isSpace() && t[end] != u'"') {
                ++end;
            }
            const QStringView word = t.sliced(i, end - i);
            const qsizetype colon = word.indexOf(u':');
            const QStringView key = colon > 0 ? word.first(colon) : QStringView();
            const auto field = colon > 0 ? fieldOfKey(key) : std::nullopt;
            const bool number = colon > 0 && key.compare(u"set", Qt::CaseInsensitive) == 0;
            if (field || number) {
                term.scope = number ? FilterTerm::SetNumber : FilterTerm::OneField;
                // setMatches ignores the field of a SetNumber term, but setFilterWords compares
                // it, so it is set to a fixed value here.
                term.field = field.value_or(SetField::Nuclide);
                i += colon + 1;
                if (i < t.size() && t[i] == u'"') {
                    ++i;
                    term.text = quoted();
                } else {
                    term.text = t.sliced(i, end - i).toString().toLower();
                    i = end;
                }
            } else {
                term.text = word.toString().toLower();
                i = end;
            }
        }
        // `age:` with nothing after it, or quotes around nothing, ask for nothing.
        if (!term.text.isEmpty()) {
            terms.append(std::move(term));
        }
    }
    return terms;
}

// Every occurrence is tried, overlapping ones included, by searching again from one past the last
// match, until one has a boundary on each side.
bool containsWholeWords(QStringView text, QStringView term)
{
    if (term.isEmpty()) {
        return true;
    }
    const QChar first = term.front();
    const QChar last = term.back();
    for (qsizetype at = text.indexOf(term); at >= 0; at = text.indexOf(term, at + 1)) {
        if (boundaryBefore(text, at, first) && boundaryAfter(text, at + term.size(), last)) {
            return true;
        }
    }
    return false;
}

// All terms must match. A set-number term compares decimal text exactly, so "set:07" does not find
// set 7.
bool setMatches(const SetSummary& set, const QList<FilterTerm>& terms)
{
    for (const FilterTerm& term : terms) {
        bool found = false;
        switch (term.scope) {
        case FilterTerm::AnyText:
            found = containsWholeWords(set.searchText, term.text);
            break;
        case FilterTerm::OneField:
            // The field is normalized in the same way as quoted terms, so `age:"1 year"` matches a
            // field of "1  Year".
            found = containsWholeWords(set.field(term.field).simplified().toLower(), term.text);
            break;
        case FilterTerm::SetNumber:
            found = QString::number(set.number) == term.text;
            break;
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

std::optional<SetField> ResultSetListModel::fieldOf(int column)
{
    switch (column) {
    case NuclideColumn:
        return SetField::Nuclide;
    case SubjectColumn:
        return SetField::Subject;
    case AgeColumn:
        return SetField::Age;
    case RouteColumn:
        return SetField::Route;
    case AmadColumn:
        return SetField::Amad;
    case TypeColumn:
        return SetField::AbsorptionType;
    case FormColumn:
        return SetField::ChemicalForm;
    case F1Column:
        return SetField::F1;
    case UnitColumn:
        return SetField::Unit;
    default:
        return std::nullopt;
    }
}

void ResultSetListModel::setSets(std::vector<SetSummary> sets)
{
    beginResetModel();
    m_sets = std::move(sets);
    endResetModel();
}

int ResultSetListModel::rowOfSet(int number) const
{
    // Rows are in set order, numbered from 1.
    const int row = number - 1;
    // Valid only while the sets are held in order from 1; any other arrangement gives -1 instead
    // of a wrong row.
    return row >= 0 && row < static_cast<int>(m_sets.size()) &&
                   m_sets[static_cast<size_t>(row)].number == number
               ? row
               : -1;
}

int ResultSetListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_sets.size());
}

int ResultSetListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultSetListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const SetSummary& s = m_sets[static_cast<size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        if (column == SetColumn) {
            return s.number;
        }
        if (column == EffectiveDoseColumn) {
            return s.effectiveDose;
        }
        // A set whose lines are not fields (a notice of the engine) shows its title.
        if (column == NuclideColumn && !hasFields(s)) {
            return s.lines[0];
        }
        const auto field = fieldOf(column);
        return field ? shownField(s, *field) : QVariant();
    }
    if (role == Qt::ToolTipRole) {
        return toolTipOf(s);
    }
    // Right alignment is used for the columns holding numbers.
    if (role == Qt::TextAlignmentRole && (column == SetColumn || column == EffectiveDoseColumn ||
                                          column == AmadColumn || column == F1Column)) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

QVariant ResultSetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section == SetColumn) {
        return role == Qt::DisplayRole ? tr("Set") : tr("Number of the set in the results file");
    }
    if (section == EffectiveDoseColumn) {
        return role == Qt::DisplayRole ? tr("Effective dose")
                                       : tr("Effective dose of the last period holding a value");
    }
    const auto field = fieldOf(section);
    if (!field) {
        return {};
    }
    return role == Qt::DisplayRole ? fieldHeading(*field) : fieldName(*field);
}

ResultSetFilterModel::ResultSetFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {}

const ResultSetListModel* ResultSetFilterModel::list() const
{
    return static_cast<const ResultSetListModel*>(sourceModel());
}

void ResultSetFilterModel::setFilterWords(const QString& text)
{
    // Two early returns: the same typed text, or text that parses to the same terms (extra spaces,
    // say); both avoid filtering again.
    if (text == m_typed) {
        return;
    }
    m_typed = text;
    QList<FilterTerm> terms = parseFilter(text);
    const auto same = [](const FilterTerm& a, const FilterTerm& b) {
        return a.scope == b.scope && a.field == b.field && a.text == b.text;
    };
    if (std::equal(terms.begin(), terms.end(), m_terms.begin(), m_terms.end(), same)) {
        return;
    }
    m_terms = std::move(terms);
    invalidateFilter();
}

int ResultSetFilterModel::setAt(int row) const
{
    const QModelIndex source = mapToSource(index(row, 0));
    // 0 means no set, since set numbers start at 1.
    return source.isValid() ? list()->sets()[static_cast<size_t>(source.row())].number : 0;
}

int ResultSetFilterModel::rowOfSet(int number) const
{
    const int sourceRow = list() ? list()->rowOfSet(number) : -1;
    // A set hidden by the filter maps to an invalid index, whose row is -1.
    return sourceRow < 0 ? -1 : mapFromSource(list()->index(sourceRow, 0)).row();
}

bool ResultSetFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // With no terms every set is accepted.
    return m_terms.isEmpty() || setMatches(list()->sets()[static_cast<size_t>(sourceRow)], m_terms);
}

bool ResultSetFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const SetSummary& a = list()->sets()[static_cast<size_t>(left.row())];
    const SetSummary& b = list()->sets()[static_cast<size_t>(right.row())];
    // Both keys use the left column; the proxy compares cells of one column only.
    const SortKey ka = sortKey(a, left.column());
    const SortKey kb = sortKey(b, left.column());
    if (ka.present != kb.present) {
        // Sets without a value come after every value, whichever way the
        // column is sorted: sorting down asks "less" the other way round.
        return sortOrder() == Qt::AscendingOrder ? ka.present : kb.present;
    }
    if (ka.present) {
        if (ka.isText) {
            const int c = naturalCompare(ka.text, kb.text);
            if (c != 0) {
                return c < 0;
            }
        } else if (ka.number != kb.number) {
            return ka.number < kb.number;
        }
    }
    // Among equals the set order stands, whichever way sorted.
    return sortOrder() == Qt::AscendingOrder ? a.number < b.number : a.number > b.number;
}

} // namespace kvor::results
