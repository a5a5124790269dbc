#include "results/cellvalue.h"

#include <QByteArray>
#include <cmath>
#include <cstdlib>

namespace kvor::results {

bool isWholeNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    auto isDigit = [&](qsizetype at) { return at < n && t.at(at) >= u'0' && t.at(at) <= u'9'; };
    auto digits = [&]() {
        const qsizetype start = i;
        while (isDigit(i)) {
            ++i;
        }
        return i - start;
    };
    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-')) {
        ++i;
    }
    if (digits() == 0) {
        return false;
    }
    // A point with nothing after it is where a cut number stops, not a number.
    if (i < n && t.at(i) == u'.') {
        ++i;
        if (digits() == 0) {
            return false;
        }
    }
    if (i >= n || (t.at(i) != u'E' && t.at(i) != u'e')) {
        return false;
    }
    ++i;
    if (i >= n || (t.at(i) != u'+' && t.at(i) != u'-')) {
        return false;
    }
    ++i;
    // Exactly two exponent digits: "1.2E-0" is "1.2E-09" cut, not 1.2.
    return isDigit(i) && isDigit(i + 1) && i + 2 == n;
}

bool isDamagedValue(QStringView text)
{
    const QStringView t = text.trimmed();
    return !t.isEmpty() && t != u"n/a" && !isWholeNumber(t);
}

std::optional<double> parseCellValue(QStringView text)
{
    if (!isWholeNumber(text)) {
        return std::nullopt;
    }
    const QByteArray latin = text.trimmed().toLatin1();
    const double v = std::strtod(latin.constData(), nullptr);
    if (!std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

} // namespace kvor::results
