#pragma once

#include "common/result.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// Coefficients in the units a user's regulation asks for, the dose from an
// intake, and the annual limit on intake of a worker. The results file and
// the models keep the engine's text; these are for display and export only.
// Every figure is computed in exact decimal arithmetic (1 uCi = 3.7E4 Bq and
// 1 Sv = 100 rem are exact) and shown with as many significant figures as the
// coefficient it comes from, so that a conversion adds no digits the table
// does not hold and loses none it does.
namespace kvor::results::units {

// A decimal number as written: digits x 10^exponent, with the count of
// significant figures its text shows ("6.7E-09": 67, -10, 2; "1.0": 10, -1, 2).
struct Decimal
{
    bool negative = false;
    quint64 digits = 0;
    int exponent = 0;
    int significant = 1;
};

// A number in the form the engine writes and users type: an optional sign, a
// mantissa with at least one digit, an optional exponent; blanks around it
// allowed. Anything else ("n/a", "", "1e", "inf") is none. More than 18
// significant digits are rounded to 18.
std::optional<Decimal> parseDecimal(QStringView text);

// `value` in the engine's form: `significant` digits of mantissa, "E", a sign
// and an exponent of at least two digits ("6.7E+00", "3.0E+06").
QString formatDecimal(const Decimal& value);

// The value x multiplier x 10^power, rounded half up to `significant` figures.
Decimal scaled(const Decimal& value, quint64 multiplier, int power, int significant);
// numerator / denominator, rounded half up to `significant` figures; none for
// a zero denominator.
std::optional<Decimal> quotient(const Decimal& numerator, const Decimal& denominator, int significant);

// What a coefficient's unit is per: the dose part follows the set (Sv or Gy).
enum class CoefficientScale
{
    PerBq,        // Sv/Bq, Gy/Bq: as the file holds it
    MilliPerMega, // mSv/MBq, mGy/MBq
    MicroPerKilo, // uSv/kBq, uGy/kBq
    OldUnits,     // rem/uCi, rad/uCi
    MilliPerPico, // mrem/pCi, mrad/pCi
};
inline constexpr int kCoefficientScaleCount = 5;

enum class DoseQuantity
{
    Sievert,
    Gray,
};

// The unit's name as shown ("mSv/MBq", "µSv/kBq", "rad/µCi").
QString coefficientUnitName(CoefficientScale scale, DoseQuantity quantity);
// The same in ASCII, for a terminal or a file name ("uSv/kBq").
QString coefficientUnitAsciiName(CoefficientScale scale, DoseQuantity quantity);
// Reads a unit as typed: either spelling of micro ("u" or "µ"); the letter
// case of the prefixes matters (mSv and MSv differ), that of the rest not.
struct CoefficientUnit
{
    CoefficientScale scale = CoefficientScale::PerBq;
    DoseQuantity quantity = DoseQuantity::Sievert;
};
std::optional<CoefficientUnit> coefficientUnitOfName(QStringView name);
// Every unit's ASCII name, Sv forms first: for help texts and completion.
QStringList coefficientUnitNames();

// The quantity a set's "Unit:" field names ("Sv/Bq", "Gy/Bq"); none for any
// other text, whose values are then shown as they stand.
std::optional<DoseQuantity> quantityOfUnitField(QStringView unitField);

// A cell of the table (per Bq) in `scale`, with the cell's significant
// figures; a cell that holds no number ("n/a", blanks) is returned unchanged.
QString convertCoefficient(const QString& cell, CoefficientScale scale);

// ---- intake ----

enum class ActivityUnit
{
    Bq,
    kBq,
    MBq,
    uCi,
    nCi,
    // Added later; the values above are kept in users' settings.
    pCi,
    mCi,
    GBq,
};
inline constexpr int kActivityUnitCount = 8;
// The order a list offers them in: by size, the becquerels first.
inline constexpr ActivityUnit kActivityUnitOrder[kActivityUnitCount]{
    ActivityUnit::Bq,  ActivityUnit::kBq, ActivityUnit::MBq, ActivityUnit::GBq,
    ActivityUnit::pCi, ActivityUnit::nCi, ActivityUnit::uCi, ActivityUnit::mCi};

enum class DoseUnit
{
    Sv, // Gy for a set in Gy
    mSv,
    uSv,
    rem, // rad
    mrem,
};
inline constexpr int kDoseUnitCount = 5;

QString activityUnitName(ActivityUnit unit);        // "Bq", "µCi"
QString activityUnitAsciiName(ActivityUnit unit);   // "Bq", "uCi"
std::optional<ActivityUnit> activityUnitOfName(QStringView name);
QString doseUnitName(DoseUnit unit, DoseQuantity quantity);      // "mSv", "µGy", "mrad"
QString doseUnitAsciiName(DoseUnit unit, DoseQuantity quantity); // "uSv"
std::optional<DoseUnit> doseUnitOfName(QStringView name);        // Sv and Gy forms alike

// An intake larger than this (in Bq) is a typing slip, not a measurement.
inline constexpr double kMaxIntakeBq = 1e18;
// One smaller than this gives doses no number holds.
inline constexpr double kMinIntakeBq = 1e-200;

struct Intake
{
    Decimal amount;
    ActivityUnit unit = ActivityUnit::Bq;
};

// "10kBq", "10 kBq", "2.5E3 Bq", "1 uCi". A missing unit, an unknown one, a
// number that is not positive or is beyond kMaxIntakeBq is refused with the
// reason in words.
Result<Intake> parseIntake(QStringView text);
QString intakeText(const Intake& intake); // "10 kBq", as typed but normalised

// The committed dose of `intake` for a coefficient cell (per Bq) in `unit`,
// with the coefficient's significant figures; a cell without a number is
// returned unchanged ("n/a" stays "n/a").
QString doseFromIntake(const QString& coefficientCell, const Intake& intake, DoseUnit unit);

// ---- annual limit on intake of a worker ----

// The annual dose limit ALI is computed from, in Sv, when none is set.
inline constexpr char kDefaultAnnualLimitSv[] = "0.02";
// The limit as the user types it, in Sv: a positive number up to 1 Sv (more
// is a slip, a value in mSv typed as Sv), returned as typed without blanks;
// refused with the reason.
Result<QString> parseAnnualLimit(QStringView text);
// The per-user setting that holds the limit, in Sv.
inline constexpr char kAnnualLimitSetting[] = "Viewer/Annual dose limit (Sv)";
// Air breathed by a worker in a working year, in m3: DAC = ALI / this.
inline constexpr int kWorkerAirPerYear = 2400;

struct AnnualLimit
{
    QString aliBq;         // ALI = limit / e(50), Bq
    QString aliMicroCurie; // the same in uCi
    QString dacBqPerM3;    // DAC = ALI / 2,400 m3, Bq/m3
};

// ALI and DAC from the effective committed dose coefficient e(50) (cell text,
// Sv/Bq) and the limit in Sv; none when the cell holds no positive number or
// the limit is not a positive number.
std::optional<AnnualLimit> annualLimit(const QString& e50Cell, const QString& limitSv);

// The limit as a setting holds it: a positive number of Sv; otherwise the
// default. Settings are not checked elsewhere, so a bad one falls back here.
QString annualLimitOrDefault(const QString& setting);

// The definitions, for tool tips and help texts.
QString aliDefinition(const QString& limitSv);
QString dacDefinition();

} // namespace kvor::results::units
