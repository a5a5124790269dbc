/*
 * Turns a Selection into the two texts of a batch line: the command line for the engine, checked
 * first for completeness, and a shorter viewer text. Both use the same pieces in the same order:
 * routes, sizes when inhaling, subjects with ages, then periods. The command line puts the nuclide
 * name in front, adds the unit and always ends with an organ piece. The viewer text drops the unit
 * and any custom period or organ flags.
 */
#include "request/commandline.h"

#include "request/selection.h"

#include <array>

namespace kvor {
namespace {
// Entry i of the size list is written as token i; entry 6, for example, is written 1.0.
constexpr std::array<const char*, 10> kSizeTokens{"0.001", "0.003", "0.01", "0.03", "0.1",
                                                  "0.3",   "1.0",   "3.0",  "5.0",  "10.0"};
constexpr std::array<const char*, 6> kAgeViewerTokens{"A", "15y", "10y", "5y", "1y", "3m"};

// Tokens of the selected entries in index order; a comma only where a later
// entry is selected.
template <std::size_t N> QString joined(const SelectionList& list, const std::array<const char*, N>& tokens)
{
    QString out;
    const int n = std::min<int>(list.count(), static_cast<int>(N));
    for (int i = 0; i < n; ++i) {
        if (!list.isSelected(i)) {
            continue;
        }
        if (!out.isEmpty()) {
            out += QLatin1Char(',');
        }
        out += QLatin1String(tokens[i]);
    }
    return out;
}

// One flag per entry the list holds, "1" or "0", separated by commas.
QString flags(const SelectionList& list)
{
    QString out;
    for (int i = 0; i < list.count(); ++i) {
        if (i > 0) {
            out += QLatin1Char(',');
        }
        // Unlike joined, every entry is written, so a flag's position tells which entry it is:
        // entries 0 and 2 of three selected give 1,0,1.
        out += list.isSelected(i) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return out;
}

QString sizesPiece(const Selection& s)
{
    QString tokens;
    int selected = 0;
    for (int i = 0; i < 10; ++i) {
        selected += s.sizes.isSelected(i) ? 1 : 0;
    }
    // All ten selected collapses to ALL instead of ten tokens.
    tokens = selected == 10 ? QStringLiteral("ALL") : joined(s.sizes, kSizeTokens);
    return QStringLiteral(" SIZE(") + tokens + QLatin1Char(')');
}

QString routesPiece(const Selection& s)
{
    QString out = s.inhalation ? QStringLiteral(" INHL") : QStringLiteral(" NINHL");
    out += s.ingestion ? QStringLiteral(" INGT") : QStringLiteral(" NINGT");
    return out;
}

// The first choice the selection lacks for a command line, as the user is
// told of it; nullptr when it lacks none.
const char* missingChoice(const Selection& s)
{
    // Checks run in a fixed order and only the first failure is reported; the particle-size check
    // applies only when inhalation is chosen.
    if (!s.occupational && !s.environmental) {
        return " You must select a subject. ";
    }
    if (!s.inhalation && !s.ingestion) {
        return " You must select a route of intake. ";
    }
    if (s.inhalation) {
        bool any = false;
        for (int i = 0; i < 10; ++i) {
            any = any || s.sizes.isSelected(i);
        }
        if (!any) {
            return " You must select a particle size. ";
        }
    }
    if (s.periodMode == Selection::PeriodMode::Custom && s.times.selectedCount() == 0) {
        return " You must select integration periods. ";
    }
    if (s.organMode == Selection::OrganMode::Custom && s.organs.selectedCount() == 0) {
        return " You must select an organ. ";
    }
    return nullptr;
}

QString periodsPiece(const Selection& s)
{
    switch (s.periodMode) {
    case Selection::PeriodMode::All:
        return QStringLiteral(" TEN");
    case Selection::PeriodMode::Five:
        return QStringLiteral(" FIVE");
    case Selection::PeriodMode::Custom:
        return QStringLiteral(" CSTP(") + flags(s.times) + QLatin1Char(')');
    }
    return {};
}

QString organsPiece(const Selection& s)
{
    switch (s.organMode) {
    case Selection::OrganMode::All:
        return QStringLiteral(" FULL");
    case Selection::OrganMode::WithWT:
        return QStringLiteral(" PART");
    case Selection::OrganMode::Custom:
        // Custom leaves the switch, so it and any value outside the enum end in a CSTO piece.
        break;
    }
    return QStringLiteral(" CSTO(") + flags(s.organs) + QLatin1Char(')');
}
} // namespace

Result<QString> buildCommandLine(const Selection& s, const QString& nuclideName)
{
    return commandLineOf(s, nuclideName);
}

Result<QString> commandLineOf(const Selection& s, const QString& nuclideName)
{
    if (const char* missing = missingChoice(s)) {
        // An incomplete selection yields a failure of kind Incomplete carrying the message, and no
        // line is built.
        return Status::failure(ErrorKind::Incomplete, QString::fromLatin1(missing));
    }
    // With size entry 6 only, adult worker, all periods, Sv and all organs, name Co-60 gives
    // "Co-60 INHL NINGT SIZE(1.0) OCCU TEN UNIT(SV) FULL".
    QString line = nuclideName + routesPiece(s);
    if (s.inhalation) {
        line += sizesPiece(s);
    }
    if (s.occupational) {
        line += QStringLiteral(" OCCU");
    }
    if (s.environmental) {
        // Command lines use the one-letter age codes, whereas the viewer text uses the readable
        // age tokens.
        line += QStringLiteral(" ENVI AGE(") + joined(s.ages, kAgeLetters) + QLatin1Char(')');
    }
    line += periodsPiece(s);
    line += s.unit == Selection::Unit::Sv ? QStringLiteral(" UNIT(SV)") : QStringLiteral(" UNIT(GY)");
    return line + organsPiece(s);
}

QString buildViewerText(const Selection& s)
{
    // No completeness check is made, so a selection the command line would refuse still gets a
    // text.
    QString text = routesPiece(s);
    if (s.inhalation) {
        text += sizesPiece(s);
    }
    if (s.occupational) {
        text += QStringLiteral(" OCCU");
    }
    if (s.environmental) {
        text += QStringLiteral(" ENVI AGE(") + joined(s.ages, kAgeViewerTokens) + QLatin1Char(')');
    }
    // Custom periods and organs add nothing here, so lines differing only in those, or in unit,
    // share a viewer text.
    if (s.periodMode == Selection::PeriodMode::All) {
        text += QStringLiteral(" TEN");
    } else if (s.periodMode == Selection::PeriodMode::Five) {
        text += QStringLiteral(" FIVE");
    }
    if (s.organMode == Selection::OrganMode::All) {
        text += QStringLiteral(" FULL");
    } else if (s.organMode == Selection::OrganMode::WithWT) {
        text += QStringLiteral(" PART");
    }
    return text;
}

} // namespace kvor
