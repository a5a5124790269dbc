#include "results/cellvalue.h"

#include <QByteArray>
#include <cmath>
#include <cstdlib>

namespace kvor::results {

namespace {

// One rule for both kinds of text: the cells the grid holds and the raw bytes
// the export streams, so that the two can never answer differently.
template <typename Text>
bool wholeNumberIn(Text text)
{
    const Text t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < n ? t.at(k).unicode() : char16_t(0); };
    auto isDigit = [&](qsizetype k) { return at(k) >= u'0' && at(k) <= u'9'; };
    auto digits = [&]() {
        const qsizetype start = i;
        while (isDigit(i)) {
            ++i;
        }
        return i - start;
    };
    if (at(i) == u'+' || at(i) == u'-') {
        ++i;
    }
    if (digits() == 0) {
        return false;
    }
    // A point with nothing after it is where a cut number stops, not a number.
    if (at(i) == u'.') {
        ++i;
        if (digits() == 0) {
            return false;
        }
    }
    if (at(i) != u'E' && at(i) != u'e') {
        return false;
    }
    ++i;
    if (at(i) != u'+' && at(i) != u'-') {
        return false;
    }
    ++i;
    // Exactly two exponent digits: "1.2E-0" is "1.2E-09" cut, not 1.2.
    return isDigit(i) && isDigit(i + 1) && i + 2 == n;
}

} // namespace

bool isWholeNumber(QStringView text)
{
    return wholeNumberIn(text);
}

bool isWholeNumber(QLatin1String text)
{
    return wholeNumberIn(text);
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
