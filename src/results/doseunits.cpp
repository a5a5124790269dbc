/*
 * Converts dose coefficients, intakes and doses between units by exact decimal arithmetic rather
 * than doubles, so that a converted cell keeps the significant figures its text shows. Text is
 * read into a Decimal (sign, an integer of at most 18 digits, a power of ten and a count of
 * significant figures) by parseDecimal, multiplied or divided in the wider Wide type, and brought
 * back to the figures wanted by rounded before formatDecimal writes it in E notation. Each unit is
 * a Factor, a multiplier times a power of ten, found by the enum's index in tables that run
 * parallel to the tables of unit names. Unit names as typed are matched by sameUnit, and failures
 * are returned as translated messages.
 */
#include "results/doseunits.h"

#include "results/cellvalue.h"
#include "results/widedecimal.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>

namespace kvor::results::units {

namespace {

using wide::digitCount;
using wide::power10;
using wide::Wide;

// Decimal digits a Decimal keeps: eighteen nines still fit in a quint64.
constexpr int kMaxDigits = 18;

QString tr(const char* text)
{
    // Translations are looked up under this namespace's name as their context.
    return QCoreApplication::translate("kvor::results::units", text);
}

// `value` x 10^exponent rounded half up to `significant` figures.
Decimal rounded(bool negative, Wide value, int exponent, int significant)
{
    // For a nonzero value the result always has exactly `significant` digits. For example, 12345 x
    // 10^-3 to 3 figures: drop = 2, 12345 becomes 1234, its last digit 4 rounds down, leaving 123
    // x 10^-1. Zero instead keeps its exponent and digits 0.
    significant = std::clamp(significant, 1, kMaxDigits);
    Decimal out;
    out.negative = negative;
    out.significant = significant;
    if (value == 0) {
        out.exponent = exponent;
        return out;
    }
    const int n = digitCount(value);
    if (n > significant) {
        const int drop = n - significant;
        value /= power10(drop - 1);
        const bool up = value % 10 >= 5;
        value /= 10;
        if (up) {
            ++value;
        }
        exponent += drop;
        // A carry can add a digit: 9996 to 3 figures gives 999 + 1 = 1000, taken back to 100 with
        // the exponent raised once more.
        if (value == power10(significant)) {
            value /= 10;
            ++exponent;
        }
    } else if (n < significant) {
        value *= power10(significant - n);
        exponent -= significant - n;
    }
    out.digits = static_cast<quint64>(value);
    out.exponent = exponent;
    return out;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// How many characters of `text` from its start make a number; 0 for none.
qsizetype numberLength(QStringView text)
{
    // Reads an optional sign, digits, an optional point and digits, and an exponent; "1.5E-3kBq"
    // gives 6.
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    qsizetype mantissa = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++mantissa;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++mantissa;
        }
    }
    // A sign or point with no digit, such as "-." or ".E5", is no number.
    if (mantissa == 0) {
        return 0;
    }
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            ++j;
        }
        const qsizetype digitsFrom = j;
        while (j < n && isDigit(text[j])) {
            ++j;
        }
        // An E with no digits after it is left out of the number, so "1.2E" gives 3 and
        // parseDecimal, which wants the whole text, rejects it.
        if (j > digitsFrom) {
            i = j;
        }
    }
    return i;
}

// A unit's name as typed matches its ASCII form: micro as "u" or "µ", the base
// letters in any case, but a prefix letter exactly, since mBq and MBq differ
// by a factor of 10^9.
bool sameUnit(QStringView typed, QStringView ascii)
{
    QString t = typed.trimmed().toString();
    t.replace(QChar(0x00B5), u'u'); // micro sign
    t.replace(QChar(0x03BC), u'u'); // Greek mu
    // Both micro signs have been replaced by the one letter u, so the lengths compare character
    // for character.
    if (t.size() != ascii.size()) {
        return false;
    }
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A prefix letter counts only at the start of the name or just after the slash; elsewhere,
        // as in the m of "rem", the letter matches in any case. The G of "Gy" is at a part's
        // start, so it too must be typed in capitals.
        const bool partStart = i == 0 || ascii[i - 1] == u'/';
        const bool prefix = partStart && QStringView(u"mMGkunp").contains(ascii[i]);
        if (prefix ? t[i] != ascii[i] : t[i].toLower() != ascii[i].toLower()) {
            return false;
        }
    }
    return true;
}

QString withMicroSign(QString ascii)
{
    // Only a prefix u is micro; no base name holds a u.
    return ascii.replace(u'u', QChar(0x00B5));
}

struct Factor
{
    // The factor is multiplier x 10^power, so 3.7E4 is {37, 3}.
    quint64 multiplier;
    int power;
};

// From per Bq to the scale.
// 1 Sv/Bq = 1E5 mrem/Bq = 1E5 x 3.7E-2 mrem/pCi.
constexpr std::array<Factor, kCoefficientScaleCount> kScaleFactors{{{1, 0}, {1, 9}, {1, 9}, {37, 5}, {37, 2}}};
// From the unit to Bq.
constexpr std::array<Factor, kActivityUnitCount> kActivityFactors{
    {{1, 0}, {1, 3}, {1, 6}, {37, 3}, {37, 0}, {37, -3}, {37, 6}, {1, 9}}};
// From Sv (Gy) to the unit.
constexpr std::array<Factor, kDoseUnitCount> kDoseFactors{{{1, 0}, {1, 3}, {1, 6}, {1, 2}, {1, 5}}};

// The names are kept in ASCII, with u for micro, and each array runs in its enum's order.
constexpr std::array<const char*, kActivityUnitCount> kActivityNames{"Bq",  "kBq", "MBq", "uCi",
                                                                     "nCi", "pCi", "mCi", "GBq"};
constexpr std::array<const char*, kDoseUnitCount> kSvDoseNames{"Sv", "mSv", "uSv", "rem", "mrem"};
constexpr std::array<const char*, kDoseUnitCount> kGyDoseNames{"Gy", "mGy", "uGy", "rad", "mrad"};
constexpr std::array<const char*, kCoefficientScaleCount> kSvScaleNames{"Sv/Bq", "mSv/MBq", "uSv/kBq",
                                                                        "rem/uCi", "mrem/pCi"};
constexpr std::array<const char*, kCoefficientScaleCount> kGyScaleNames{"Gy/Bq", "mGy/MBq", "uGy/kBq",
                                                                        "rad/uCi", "mrad/pCi"};

template <typename T> std::size_t at(T e)
{
    // Turns an enum, or an int loop counter, into an index for the tables above.
    return static_cast<std::size_t>(e);
}

// The cell's replacement, right-aligned in the cell's own width when it fits,
// so that a table of fixed columns stays one.
QString inCellWidth(const QString& cell, const QString& text)
{
    // A longer replacement is returned whole and widens the cell rather than being cut.
    return text.size() < cell.size() ? text.rightJustified(cell.size()) : text;
}

} // namespace

std::optional<Decimal> parseDecimal(QStringView text)
{
    text = text.trimmed();
    // The whole trimmed text must be one number, with nothing after it.
    if (text.isEmpty() || numberLength(text) != text.size()) {
        return std::nullopt;
    }
    Decimal d;
    qsizetype i = 0;
    if (text[i] == u'+' || text[i] == u'-') {
        d.negative = text[i] == u'-';
        ++i;
    }
    Wide digits = 0;
    int kept = 0;
    int exponent = 0;
    bool seenPoint = false;
    bool roundUp = false;
    bool dropping = false;
    int significant = 0;
    int mantissaDigits = 0;
    for (; i < text.size() && text[i] != u'E' && text[i] != u'e'; ++i) {
        if (text[i] == u'.') {
            seenPoint = true;
            continue;
        }
        const int digit = text[i].unicode() - u'0';
        ++mantissaDigits;
        // Figures are counted from the first nonzero digit on, trailing zeros included: "0.0120"
        // has 3 and becomes 120 x 10^-4.
        if (significant > 0 || digit != 0) {
            ++significant;
        }
        // Leading zeros leave digits at 0 and are not kept, so the 18 kept digits start at the
        // first nonzero one.
        if (dropping || (kept == kMaxDigits)) {
            // Past what a number of 64 bits holds: the first digit dropped rounds.
            if (!dropping) {
                roundUp = digit >= 5;
                dropping = true;
            }
            // A dropped digit before the point still stands for a power of ten; one after the
            // point is simply lost.
            if (!seenPoint) {
                ++exponent;
            }
            continue;
        }
        digits = digits * 10 + static_cast<unsigned>(digit);
        if (digits > 0) {
            ++kept;
        }
        if (seenPoint) {
            --exponent;
        }
    }
    if (i < text.size()) {
        ++i;
        bool negativeExponent = false;
        if (text[i] == u'+' || text[i] == u'-') {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        int e = 0;
        for (; i < text.size(); ++i) {
            // Far beyond any double; kept in range of an int.
            e = std::min(e * 10 + (text[i].unicode() - u'0'), 100000);
        }
        exponent += negativeExponent ? -e : e;
    }
    // A carry here can make digits reach 10^18; rounded then takes it back to 18 digits.
    if (roundUp) {
        ++digits;
    }
    // For "0.00" three digits give 2 figures, shown as 0.00E+00.
    if (significant == 0) {
        // Zero: as many figures as its text shows after the first digit.
        significant = std::max(1, mantissaDigits - 1);
    }
    const Decimal r = rounded(d.negative, digits, exponent, std::min(significant, kMaxDigits));
    return r;
}

QString formatDecimal(const Decimal& value)
{
    // Writes d.ddE±XX with exactly s figures and an exponent of at least two digits; 120 x 10^-4
    // with 3 figures becomes "1.20E-02". Extra digits are cut, not rounded, so the value should
    // come from rounded.
    const int s = std::clamp(value.significant, 1, kMaxDigits);
    QString digits = QString::number(value.digits);
    int exponent = value.exponent;
    // Zero is written with s zeros, exponent +00 and no minus sign.
    if (value.digits == 0) {
        digits = QString(s, u'0');
        exponent = 0;
    } else {
        exponent += int(digits.size()) - 1;
        if (digits.size() < s) {
            digits += QString(s - digits.size(), u'0');
        }
        digits.truncate(s);
    }
    QString out;
    if (value.negative && value.digits != 0) {
        out += u'-';
    }
    out += digits.front();
    if (s > 1) {
        out += u'.';
        out += QStringView(digits).sliced(1);
    }
    out += u'E';
    out += exponent < 0 ? u'-' : u'+';
    out += QString::number(std::abs(exponent)).rightJustified(2, u'0');
    return out;
}

Decimal scaled(const Decimal& value, quint64 multiplier, int power, int significant)
{
    // The product is formed in Wide, since 18 digits times 37 can exceed a quint64, and rounding
    // brings it back to at most 18 digits.
    return rounded(value.negative, Wide(value.digits) * multiplier, value.exponent + power, significant);
}

std::optional<Decimal> quotient(const Decimal& numerator, const Decimal& denominator, int significant)
{
    // Returns no value only for a zero denominator; a zero numerator gives zero with the figures
    // asked for.
    if (denominator.digits == 0) {
        return std::nullopt;
    }
    significant = std::clamp(significant, 1, kMaxDigits);
    const bool negative = numerator.negative != denominator.negative;
    if (numerator.digits == 0) {
        return rounded(negative, 0, 0, significant);
    }
    // One figure more than kept, so that the truncated quotient rounds right.
    const Wide wanted = Wide(denominator.digits) * power10(significant);
    Wide n = numerator.digits;
    int k = 0;
    // Scales the numerator until the integer quotient has at least significant + 1 digits. For 1 /
    // 3 to 2 figures: wanted = 300, n becomes 1000 with k = 3, q = 333, rounded to 33 x 10^-2.
    while (n < wanted) {
        n *= 10;
        ++k;
    }
    const Wide q = n / denominator.digits;
    return rounded(negative, q, numerator.exponent - denominator.exponent - k, significant);
}

QString coefficientUnitAsciiName(CoefficientScale scale, DoseQuantity quantity)
{
    const auto& names = quantity == DoseQuantity::Sievert ? kSvScaleNames : kGyScaleNames;
    return QString::fromLatin1(names[at(scale)]);
}

QString coefficientUnitName(CoefficientScale scale, DoseQuantity quantity)
{
    return withMicroSign(coefficientUnitAsciiName(scale, quantity));
}

std::optional<CoefficientUnit> coefficientUnitOfName(QStringView name)
{
    for (int s = 0; s < kCoefficientScaleCount; ++s) {
        // Each scale is tried for sievert before gray, with the first match taken.
        for (const DoseQuantity q : {DoseQuantity::Sievert, DoseQuantity::Gray}) {
            const auto scale = static_cast<CoefficientScale>(s);
            if (sameUnit(name, coefficientUnitAsciiName(scale, q))) {
                return CoefficientUnit{scale, q};
            }
        }
    }
    return std::nullopt;
}

QStringList coefficientUnitNames()
{
    QStringList out;
    // All sievert names, then all gray names, in ASCII.
    for (const auto* names : {&kSvScaleNames, &kGyScaleNames}) {
        for (const char* n : *names) {
            out.append(QString::fromLatin1(n));
        }
    }
    return out;
}

std::optional<DoseQuantity> quantityOfUnitField(QStringView unitField)
{
    // Only the per-becquerel names count here.
    if (sameUnit(unitField, u"Sv/Bq")) {
        return DoseQuantity::Sievert;
    }
    if (sameUnit(unitField, u"Gy/Bq")) {
        return DoseQuantity::Gray;
    }
    return std::nullopt;
}

QString convertCoefficient(const QString& cell, CoefficientScale scale)
{
    // A cut value ("1.", "1.2E") is shown as it stands, never as a number.
    if (!isWholeNumber(cell)) {
        return cell;
    }
    const auto value = parseDecimal(cell);
    if (!value || scale == CoefficientScale::PerBq) {
        return cell;
    }
    const Factor f = kScaleFactors[at(scale)];
    // The cell's own figures are kept: "1.20E-08" Sv/Bq to rem/uCi is 120 x 37 = 4440 x 10^-5,
    // rounded to 444 x 10^-4, written "4.44E-02".
    return inCellWidth(cell, formatDecimal(scaled(*value, f.multiplier, f.power, value->significant)));
}

QString activityUnitAsciiName(ActivityUnit unit)
{
    return QString::fromLatin1(kActivityNames[at(unit)]);
}

QString activityUnitName(ActivityUnit unit)
{
    return withMicroSign(activityUnitAsciiName(unit));
}

std::optional<ActivityUnit> activityUnitOfName(QStringView name)
{
    for (int u = 0; u < kActivityUnitCount; ++u) {
        // sameUnit accepts the micro sign, so matching against the ASCII names is enough.
        if (sameUnit(name, QString::fromLatin1(kActivityNames[at(u)]))) {
            return static_cast<ActivityUnit>(u);
        }
    }
    return std::nullopt;
}

QString doseUnitAsciiName(DoseUnit unit, DoseQuantity quantity)
{
    const auto& names = quantity == DoseQuantity::Sievert ? kSvDoseNames : kGyDoseNames;
    return QString::fromLatin1(names[at(unit)]);
}

QString doseUnitName(DoseUnit unit, DoseQuantity quantity)
{
    return withMicroSign(doseUnitAsciiName(unit, quantity));
}

std::optional<DoseUnit> doseUnitOfName(QStringView name)
{
    for (int u = 0; u < kDoseUnitCount; ++u) {
        // A sievert name and its gray counterpart share an index and give the same DoseUnit; which
        // quantity was typed is not returned.
        if (sameUnit(name, QString::fromLatin1(kSvDoseNames[at(u)])) ||
            sameUnit(name, QString::fromLatin1(kGyDoseNames[at(u)]))) {
            return static_cast<DoseUnit>(u);
        }
    }
    return std::nullopt;
}

Result<Intake> parseIntake(QStringView text)
{
    // The checks run in order: empty text, no amount at its start, no unit, an unknown unit, an
    // amount not above zero, then the size in becquerels.
    const QString units = tr("Bq, kBq, MBq, GBq, pCi, nCi, uCi or mCi");
    text = text.trimmed();
    if (text.isEmpty()) {
        return Status::failure(tr("An intake needs an amount and a unit (%1), for example 10 kBq.").arg(units));
    }
    const qsizetype n = numberLength(text);
    if (n == 0) {
        return Status::failure(
            tr("\"%1\" does not begin with an amount of activity, such as 10 kBq.").arg(text.toString()));
    }
    // numberLength stops before an E with no digits, so "10E kBq" leaves "E kBq" as the unit and
    // fails as no unit of activity.
    const QStringView unitText = text.sliced(n).trimmed();
    if (unitText.isEmpty()) {
        return Status::failure(tr("The intake %1 has no unit (%2).").arg(text.toString(), units));
    }
    const auto unit = activityUnitOfName(unitText);
    if (!unit) {
        return Status::failure(tr("\"%1\" is not a unit of activity (%2).").arg(unitText.toString(), units));
    }
    const auto amount = parseDecimal(text.first(n));
    if (!amount || amount->digits == 0 || amount->negative) {
        return Status::failure(tr("An intake must be more than 0, not %1.").arg(text.toString()));
    }
    const Factor f = kActivityFactors[at(*unit)];
    // The range check alone uses a double; the intake is kept as the exact Decimal.
    const double bq = double(amount->digits) * std::pow(10.0, amount->exponent + f.power) * double(f.multiplier);
    // Written negated so that an infinite result from a huge exponent fails as well.
    if (!(bq <= kMaxIntakeBq)) {
        return Status::failure(tr("An intake of %1 is more than 1E+18 Bq.").arg(text.toString()));
    }
    // The least coefficient the engine writes is 1E-99: a smaller intake
    // would give doses below 1E-300, past what a number holds in a
    // spreadsheet or the query's output.
    if (!(bq >= kMinIntakeBq)) {
        return Status::failure(tr("An intake of %1 is less than 1E-200 Bq.").arg(text.toString()));
    }
    return Intake{*amount, *unit};
}

QString intakeText(const Intake& intake)
{
    // As the user wrote it when it is a plain number, in the engine's form otherwise.
    const Decimal& a = intake.amount;
    QString number;
    // Exponents 0 to 6 give digits and zeros: 15 x 10^2 is "1500".
    if (a.exponent >= 0 && a.exponent <= 6) {
        number = QString::number(a.digits) + QString(a.exponent, u'0');
    } else if (a.exponent < 0 && a.exponent >= -12) {
        // Exponents -1 to -12 put the point inside the digits, padded with leading zeros: 12 x
        // 10^-3 becomes "0012", then "0.012"; 125 x 10^-1 becomes "12.5".
        QString digits = QString::number(a.digits).rightJustified(1 - a.exponent, u'0');
        number = digits.left(digits.size() + a.exponent) + u'.' + digits.right(-a.exponent);
    } else {
        number = formatDecimal(a);
    }
    return number + u' ' + activityUnitName(intake.unit);
}

QString doseFromIntake(const QString& coefficientCell, const Intake& intake, DoseUnit unit)
{
    const auto coefficient = parseDecimal(coefficientCell);
    // Unlike convertCoefficient, the cell is parsed before the isWholeNumber check; either failure
    // returns it unchanged.
    if (!coefficient || !isWholeNumber(coefficientCell)) {
        return coefficientCell;
    }
    const Factor a = kActivityFactors[at(intake.unit)];
    const Factor d = kDoseFactors[at(unit)];
    // Coefficient times amount times the activity and dose factors: "2.00E-09" Sv/Bq with 10 kBq
    // in mSv is 200 x 10 with exponent -11 + 3 + 3, rounded to 3 figures as "2.00E-02".
    const Wide product = Wide(coefficient->digits) * intake.amount.digits * a.multiplier * d.multiplier;
    const Decimal dose =
        rounded(coefficient->negative != intake.amount.negative, product,
                coefficient->exponent + intake.amount.exponent + a.power + d.power, coefficient->significant);
    return inCellWidth(coefficientCell, formatDecimal(dose));
}

std::optional<AnnualLimit> annualLimit(const QString& e50Cell, const QString& limitSv)
{
    const auto e50 = parseDecimal(e50Cell);
    const auto limit = parseDecimal(limitSv);
    // Both values must be numbers above zero, so none of the quotients below can divide by zero,
    // and each is dereferenced without a check.
    if (!e50 || !isWholeNumber(e50Cell) || !limit || e50->digits == 0 || e50->negative ||
        limit->digits == 0 || limit->negative) {
        return std::nullopt;
    }
    // Every result keeps the coefficient's own figures.
    const int s = e50->significant;
    // The divisors exact: e(50) x 3.7E4 Bq/uCi and e(50) x 2,400 m3.
    const Decimal perMicroCurie = scaled(*e50, 37, 3, kMaxDigits);
    const Decimal perAir = scaled(*e50, kWorkerAirPerYear, 0, kMaxDigits);
    AnnualLimit out;
    // Limit 0.02 over e(50) "2.00E-09" gives 1.00E+07 Bq.
    out.aliBq = formatDecimal(*quotient(*limit, *e50, s));
    out.aliMicroCurie = formatDecimal(*quotient(*limit, perMicroCurie, s));
    out.dacBqPerM3 = formatDecimal(*quotient(*limit, perAir, s));
    return out;
}

Result<QString> parseAnnualLimit(QStringView text)
{
    const QString typed = text.trimmed().toString();
    const auto value = parseDecimal(typed);
    if (!value || value->digits == 0 || value->negative) {
        return Status::failure(
            tr("The dose limit must be a number of Sv greater than 0, such as 0.02, not \"%1\".").arg(typed));
    }
    // Exactly: the place of the first digit tells whether it is below 1 Sv,
    // and at that place only 1 itself (1, 1.0, 1.00) is not above.
    const QString digits = QString::number(value->digits);
    // The power of ten of the first digit: 0.02 is 2 x 10^-2, so -2; 1.00 is 100 x 10^-2, so 0.
    const int leading = value->exponent + int(digits.size()) - 1;
    const bool isOne = leading == 0 && digits.first(1) == u"1" && digits.count(u'0') == digits.size() - 1;
    // Accepts "0.02" and "1.00", rejects "1.5" and "2". The trimmed text is returned as typed, not
    // reformatted.
    if (leading > 0 || (leading == 0 && !isOne)) {
        return Status::failure(
            tr("A dose limit of %1 Sv is more than 1 Sv; type the limit in Sv (0.02 for 20 mSv).").arg(typed));
    }
    return typed;
}

QString annualLimitOrDefault(const QString& setting)
{
    const auto value = parseDecimal(setting);
    // Checks only that the setting is a number above zero; the 1 Sv bound of parseAnnualLimit is
    // not applied.
    if (value && value->digits != 0 && !value->negative) {
        return setting.trimmed();
    }
    return QString::fromLatin1(kDefaultAnnualLimitSv);
}

QString aliDefinition(const QString& limitSv)
{
    // The limit is inserted at both %1 places.
    return tr("Annual limit on intake: the intake in one year that gives a worker the annual dose limit "
              "of %1 Sv, ALI = %1 Sv / e(50), where e(50) is the committed effective dose coefficient "
              "of this set (Sv/Bq).")
        .arg(limitSv);
}

QString dacDefinition()
{
    return tr("Derived air concentration: the concentration in air that a worker breathing 2,400 m3 in "
              "a working year (2,000 hours at 1.2 m3/h) takes in as one ALI, DAC = ALI / 2,400 m3.");
}

} // namespace kvor::results::units
