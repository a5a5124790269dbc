#include "results/cellvalue.h"

#include <QByteArray>
#include <cmath>
#include <cstdlib>

namespace kvor::results {

std::optional<double> parseCellValue(const QString& text)
{
    const QString t = text.trimmed();
    const int n = int(t.size());
    int i = 0;
    auto digits = [&]() {
        const int start = i;
        while (i < n && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9')) {
            ++i;
        }
        return i - start;
    };
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
        ++i;
    }
    int mantissa = digits();
    if (i < n && t.at(i) == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return std::nullopt;
    }
    if (i < n && (t.at(i) == QLatin1Char('E') || t.at(i) == QLatin1Char('e'))) {
        ++i;
        if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
            ++i;
        }
        if (digits() == 0) {
            return std::nullopt;
        }
    }
    if (i != n) {
        return std::nullopt;
    }
    const QByteArray latin = t.toLatin1();
    const double v = std::strtod(latin.constData(), nullptr);
    if (!std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

} // namespace kvor::results
