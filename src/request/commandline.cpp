#include "request/commandline.h"

#include "common/messagebox.h"
#include "request/selection.h"

#include <array>

namespace kvor {
namespace {
constexpr std::array<const char*, 10> kSizeTokens{"0.001", "0.003", "0.01", "0.03", "0.1",
                                                  "0.3",   "1.0",   "3.0",  "5.0",  "10.0"};
constexpr std::array<const char*, 6> kAgeLetters{"A", "Y", "J", "C", "I", "B"};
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
    tokens = selected == 10 ? QStringLiteral("ALL") : joined(s.sizes, kSizeTokens);
    return QStringLiteral(" SIZE(") + tokens + QLatin1Char(')');
}

QString routesPiece(const Selection& s)
{
    QString out = s.inhalation ? QStringLiteral(" INHL") : QStringLiteral(" NINHL");
    out += s.ingestion ? QStringLiteral(" INGT") : QStringLiteral(" NINGT");
    return out;
}

bool fail(const char* message)
{
    MessageBox::error(QString::fromLatin1(message));
    return false;
}
} // namespace

QString buildCommandLine(const Selection& s, const QString& nuclideName)
{
    if (!s.occupational && !s.environmental) {
        fail(" You must select a subject. ");
        return {};
    }
    if (!s.inhalation && !s.ingestion) {
        fail(" You must select a route of intake. ");
        return {};
    }
    if (s.inhalation) {
        bool any = false;
        for (int i = 0; i < 10; ++i) {
            any = any || s.sizes.isSelected(i);
        }
        if (!any) {
            fail(" You must select a particle size. ");
            return {};
        }
    }

    QString line = nuclideName + routesPiece(s);
    if (s.inhalation) {
        line += sizesPiece(s);
    }
    if (s.occupational) {
        line += QStringLiteral(" OCCU");
    }
    if (s.environmental) {
        line += QStringLiteral(" ENVI AGE(") + joined(s.ages, kAgeLetters) + QLatin1Char(')');
    }

    switch (s.periodMode) {
    case Selection::PeriodMode::All:
        line += QStringLiteral(" TEN");
        break;
    case Selection::PeriodMode::Five:
        line += QStringLiteral(" FIVE");
        break;
    case Selection::PeriodMode::Custom:
        if (s.times.selectedCount() == 0) {
            fail(" You must select integration periods. ");
            return {};
        }
        line += QStringLiteral(" CSTP(") + flags(s.times) + QLatin1Char(')');
        break;
    }

    line += s.unit == Selection::Unit::Sv ? QStringLiteral(" UNIT(SV)") : QStringLiteral(" UNIT(GY)");

    switch (s.organMode) {
    case Selection::OrganMode::All:
        return line + QStringLiteral(" FULL");
    case Selection::OrganMode::WithWT:
        return line + QStringLiteral(" PART");
    case Selection::OrganMode::Custom:
        break;
    }
    if (s.organs.selectedCount() == 0) {
        fail(" You must select an organ. ");
        return {};
    }
    return line + QStringLiteral(" CSTO(") + flags(s.organs) + QLatin1Char(')');
}

QString buildViewerText(const Selection& s)
{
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
