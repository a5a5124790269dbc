#include "dosetable.h"

#include "catalogue.h"
#include "text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kvor::engine {

namespace {

void split(std::string_view line, std::vector<std::string_view>& fields)
{
    fields.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

int subjectKey(std::string_view text)
{
    if (equalsNoCase(text, kWorkerName))
        return kWorkerKey;
    for (int i = 0; i < kAgeCount; ++i) {
        if (equalsNoCase(text, kAgeNames[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

int sizeIndex(std::string_view text)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return -1;
    for (int i = 0; i < kSizeCount; ++i) {
        const double size = kSizeValues[static_cast<std::size_t>(i)];
        if (std::fabs(value - size) <= size * 1e-6)
            return i;
    }
    return -1;
}

int periodIndex(std::string_view text)
{
    for (int i = 0; i < kPeriodCount; ++i) {
        if (equalsNoCase(text, kPeriodNames[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

constexpr std::array<std::string_view, 8> kKeyColumns = {"nuclide", "subject", "route", "amad",
                                                         "type",    "form",    "f1",    "period"};
constexpr int kKeyFields = static_cast<int>(kKeyColumns.size());

// Table text quoted in a reason: short, and without what would break a results line.
std::string quoted(std::string_view s)
{
    return "'" + printable(s, 12) + "'";
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The bounds a coefficient must lie within, as powers of ten. No intake of one becquerel
// can give a dose of a sievert: the largest published coefficients stay below 0.1 Sv/Bq
// (alpha emitters on bone surfaces), so anything above 1 Sv/Bq is a damaged cell, not a
// dose. At the other end the smallest are about 1E-17 Sv/Bq; a value below 1E-30 is
// a damaged exponent rather than a coefficient anyone would tabulate.
constexpr int kLargestPower = 0;    // at most 1 Sv/Bq
constexpr int kSmallestPower = -30; // at least 1E-30 Sv/Bq

// Nearly every cell of the table reads d.dE-dd with a leading digit other than 0;
// it is decided here at a glance, the general reading gives the same answer.
bool isUsualSoundValue(std::string_view cell)
{
    if (cell.size() == 7 && cell[0] >= '1' && cell[0] <= '9' && cell[1] == '.' && isDigit(cell[2]) &&
        cell[3] == 'E' && cell[4] == '-' && isDigit(cell[5]) && isDigit(cell[6])) {
        const int exponent = (cell[5] - '0') * 10 + (cell[6] - '0');
        return exponent > 0 && -exponent >= kSmallestPower;
    }
    return false;
}

// Where the parts of a cell of the table's form lie: the mantissa's integer digits
// [0, intDigits), the whole mantissa [0, end), then "E", the sign and two digits.
struct Mantissa
{
    std::size_t intDigits = 0;
    std::size_t end = 0;
};

// True when the cell is of the table's form (of any length).
bool readTableForm(std::string_view cell, Mantissa& mantissa)
{
    const std::size_t n = cell.size();
    std::size_t i = 0;
    while (i < n && isDigit(cell[i]))
        ++i;
    const std::size_t intDigits = i;
    if (intDigits > 0 && i < n && cell[i] == '.') {
        ++i;
        while (i < n && isDigit(cell[i]))
            ++i;
        if (i - intDigits - 1 == 0)
            return false;
    }
    if (intDigits == 0 || i + 4 != n || cell[i] != 'E' || (cell[i + 1] != '+' && cell[i + 1] != '-') ||
        !isDigit(cell[i + 2]) || !isDigit(cell[i + 3]))
        return false;
    mantissa.intDigits = intDigits;
    mantissa.end = i;
    return true;
}

// Why a cell of the table's form lies outside the bounds, or nullptr when it does not.
const char* magnitudeProblem(std::string_view cell, const Mantissa& mantissa)
{
    // The first non-zero mantissa digit, its power of ten, and whether another follows:
    // enough to place the value against the bounds without any rounding.
    const std::size_t intDigits = mantissa.intDigits;
    int power = 0;
    char leading = '0';
    bool nonZero = false;
    bool moreNonZero = false;
    for (std::size_t k = 0; k < mantissa.end; ++k) {
        if (cell[k] == '.' || cell[k] == '0')
            continue;
        if (nonZero) {
            moreNonZero = true;
            break;
        }
        nonZero = true;
        leading = cell[k];
        power = k < intDigits ? static_cast<int>(intDigits - 1 - k) : -static_cast<int>(k - intDigits);
    }
    if (!nonZero)
        return "is zero";
    const std::size_t i = mantissa.end;
    const int exponent = (cell[i + 2] - '0') * 10 + (cell[i + 3] - '0');
    const int order = power + (cell[i + 1] == '-' ? -exponent : exponent);
    if (order > kLargestPower || (order == kLargestPower && (leading != '1' || moreNonZero)))
        return "is above 1 Sv/Bq";
    if (order < kSmallestPower)
        return "is below 1E-30 Sv/Bq";
    return nullptr;
}

} // namespace

const char* DoseTable::valueProblem(std::string_view cell)
{
    // The table's form: a mantissa of digits with an optional decimal fraction, "E", a sign
    // and two exponent digits (3.0E-10). Nothing else passes, so that a cell cut short,
    // merged or mistyped never reads as a coefficient.
    constexpr const char* kNotTheForm = "is not a number of the form 1.2E-09";
    if (cell.empty())
        return nullptr;
    if (isUsualSoundValue(cell))
        return nullptr;
    if (cell.front() == '-')
        return "is negative";
    Mantissa mantissa;
    if (!readTableForm(cell, mantissa))
        return kNotTheForm;
    if (cell.size() > 10)
        return "is longer than the 10 characters of a column";
    return magnitudeProblem(cell, mantissa);
}

std::uint32_t DoseTable::key(int nuclide, int subject, int route)
{
    return (static_cast<std::uint32_t>(nuclide) * (kWorkerKey + 1) + static_cast<std::uint32_t>(subject)) *
               (kIngestionKey + 1) +
           static_cast<std::uint32_t>(route);
}

bool DoseTable::readHeader(const std::vector<std::string_view>& fields)
{
    const std::string expected = "not the expected header: ";
    for (int i = 0; i < kKeyFields; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (k >= fields.size() || fields[k] != kKeyColumns[k]) {
            unreadable_ = expected + "column " + std::to_string(i + 1) + " is " +
                          (k < fields.size() ? quoted(fields[k]) : std::string("missing")) + " where " +
                          std::string(kKeyColumns[k]) + " is expected";
            return false;
        }
    }
    // Organ columns are found by name, so that a larger table may order them its own way;
    // but each must be there, once, and nothing else may be.
    organColumn_.fill(-1);
    columnOrgan_.assign(fields.size(), -1);
    for (std::size_t i = kKeyFields; i < fields.size(); ++i) {
        int organ = -1;
        for (int o = 0; o < kOrganCount; ++o) {
            if (fields[i] == kOrganNames[static_cast<std::size_t>(o)])
                organ = o;
        }
        if (organ < 0) {
            unreadable_ = expected + "column " + std::to_string(i + 1) + " " + quoted(fields[i]) +
                          " is not an organ column";
            return false;
        }
        if (organColumn_[static_cast<std::size_t>(organ)] >= 0) {
            unreadable_ = expected + "the column " +
                          std::string(kOrganNames[static_cast<std::size_t>(organ)]) + " appears twice";
            return false;
        }
        organColumn_[static_cast<std::size_t>(organ)] = static_cast<int>(i);
        columnOrgan_[i] = organ;
    }
    for (int o = 0; o < kOrganCount; ++o) {
        if (organColumn_[static_cast<std::size_t>(o)] < 0) {
            unreadable_ = expected + "the column " + std::string(kOrganNames[static_cast<std::size_t>(o)]) +
                          " is missing";
            return false;
        }
    }
    fieldCount_ = fields.size();
    return true;
}

DoseTable::DoseTable(std::string text, const Catalogue& catalogue) : text_(std::move(text))
{
    std::string_view all(text_);
    if (all.substr(0, 3) == "\xEF\xBB\xBF")
        all.remove_prefix(3);

    // About 300 bytes a row: room for the index at once instead of growing it row by row.
    const std::size_t expectedRows = text_.size() / 256 + 16;
    forms_.reserve(expectedRows);
    rows_.reserve(expectedRows);
    rowLines_.reserve(expectedRows);
    rowRefusal_.reserve(expectedRows);

    std::vector<std::string_view> fields;
    bool first = true;
    std::size_t lineNumber = 0;
    LastNuclide lastNuclide;
    while (!all.empty()) {
        const std::string_view line = takeLine(all);
        ++lineNumber;
        if (trimBlanks(line).empty())
            continue;

        split(line, fields);
        if (first) {
            first = false;
            if (!readHeader(fields)) {
                unreadable_ = "line " + std::to_string(lineNumber) + ": " + unreadable_;
                return;
            }
            continue;
        }
        ++dataRows_;
        readRow(line, lineNumber, fields, catalogue, lastNuclide);
    }
    if (first)
        unreadable_ = "is empty";
}

void DoseTable::readRow(std::string_view line, std::size_t lineNumber,
                        const std::vector<std::string_view>& fields, const Catalogue& catalogue,
                        LastNuclide& lastNuclide)
{
    std::string problem;
    if (fields.size() != fieldCount_)
        problem =
            std::to_string(fields.size()) + " fields where the header has " + std::to_string(fieldCount_);

    // The key is read whenever it is there, so that a row with a bad value still
    // shows as its own set, saying why it holds no value.
    RowKey rowKey;
    const std::string keyProblem = readKey(fields, catalogue, lastNuclide, rowKey);
    if (!keyProblem.empty()) {
        refusals_.push_back({lineNumber, problem.empty() ? keyProblem : problem});
        return;
    }
    if (problem.empty())
        problem = firstValueProblem(fields);

    Form& target = formOf(rowKey, fields);
    // A second row for the same form and period could contradict the first: the
    // first one holds and the second is reported.
    const std::int32_t earlier = target.row[static_cast<std::size_t>(rowKey.period)];
    if (earlier >= 0) {
        refusals_.push_back({lineNumber, "same key as line " + std::to_string(lineOf(earlier))});
        return;
    }
    const auto row = static_cast<std::int32_t>(rows_.size());
    rows_.push_back(line);
    rowLines_.push_back(lineNumber);
    if (problem.empty()) {
        rowRefusal_.push_back(-1);
    } else {
        rowRefusal_.push_back(static_cast<std::int32_t>(refusals_.size()));
        refusals_.push_back({lineNumber, problem});
    }
    target.row[static_cast<std::size_t>(rowKey.period)] = row;
}

std::string DoseTable::readKey(const std::vector<std::string_view>& fields, const Catalogue& catalogue,
                               LastNuclide& lastNuclide, RowKey& rowKey)
{
    if (fields.size() < static_cast<std::size_t>(kKeyFields))
        return "too few fields";
    const std::string_view name = trimBlanks(fields[0]);
    // Rows of one nuclide come together: it is looked up once for all of them.
    if (name != lastNuclide.name) {
        lastNuclide.name = name;
        lastNuclide.index = catalogue.find(name);
    }
    rowKey.nuclide = lastNuclide.index;
    rowKey.subject = subjectKey(trimBlanks(fields[1]));
    const std::string_view routeText = trimBlanks(fields[2]);
    if (equalsNoCase(routeText, "ingestion"))
        rowKey.route = kIngestionKey;
    else if (equalsNoCase(routeText, "inhalation"))
        rowKey.route = sizeIndex(trimBlanks(fields[3]));
    rowKey.period = periodIndex(trimBlanks(fields[7]));
    if (rowKey.nuclide < 0)
        return "nuclide " + quoted(name) + " is not in the catalogue";
    if (rowKey.subject < 0)
        return "subject " + quoted(trimBlanks(fields[1])) + " is not known";
    if (rowKey.route < 0 && equalsNoCase(routeText, "inhalation"))
        return "aerosol size " + quoted(trimBlanks(fields[3])) + " is not one of the ten sizes";
    if (rowKey.route < 0)
        return "route " + quoted(routeText) + " is not known";
    if (rowKey.period < 0)
        return "period " + quoted(trimBlanks(fields[7])) + " is not known";
    return {};
}

std::string DoseTable::firstValueProblem(const std::vector<std::string_view>& fields) const
{
    for (std::size_t i = kKeyFields; i < fields.size(); ++i) {
        if (const char* why = valueProblem(fields[i]))
            return std::string(kOrganNames[static_cast<std::size_t>(columnOrgan_[i])]) + " value " +
                   quoted(fields[i]) + " " + why;
    }
    return {};
}

DoseTable::Form& DoseTable::formOf(const RowKey& rowKey, const std::vector<std::string_view>& fields)
{
    const std::string_view type = trimBlanks(fields[4]);
    const std::string_view form = trimBlanks(fields[5]);
    const std::string_view f1 = trimBlanks(fields[6]);
    auto& list = forms_[key(rowKey.nuclide, rowKey.subject, rowKey.route)];
    for (Form& f : list) {
        if (f.type == type && f.chemicalForm == form && f.f1 == f1)
            return f;
    }
    Form f{type, form, f1, {}};
    f.row.fill(-1);
    list.push_back(f);
    return list.back();
}

std::span<const DoseTable::Form> DoseTable::forms(int nuclide, int subject, int route) const
{
    const auto it = forms_.find(key(nuclide, subject, route));
    if (it == forms_.end())
        return {};
    return it->second;
}

void DoseTable::servedForms(int nuclide, int subject, int route, std::vector<Served>& out) const
{
    out.clear();
    for (const Form& f : forms(nuclide, subject, route))
        out.push_back({&f, route});
    if (route == kIngestionKey)
        return;
    for (int size = 0; size < kSizeCount; ++size) {
        if (size == route)
            continue;
        for (const Form& f : forms(nuclide, subject, size)) {
            if (f.type != "V")
                continue;
            const bool known = std::any_of(out.begin(), out.end(), [&f](const Served& s) {
                return s.form->type == f.type && s.form->chemicalForm == f.chemicalForm && s.form->f1 == f.f1;
            });
            if (!known)
                out.push_back({&f, size});
        }
    }
}

std::string_view DoseTable::rowProblem(std::int32_t row) const
{
    const std::int32_t i = rowRefusal_[static_cast<std::size_t>(row)];
    return i < 0 ? std::string_view() : std::string_view(refusals_[static_cast<std::size_t>(i)].reason);
}

void DoseTable::splitRow(std::int32_t row, std::vector<std::string_view>& fields) const
{
    split(rows_[static_cast<std::size_t>(row)], fields);
}

std::string_view DoseTable::valueIn(const std::vector<std::string_view>& fields, int organ) const
{
    const int column = organColumn_[static_cast<std::size_t>(organ)];
    if (column < 0 || static_cast<std::size_t>(column) >= fields.size())
        return {};
    return fields[static_cast<std::size_t>(column)];
}

} // namespace kvor::engine
