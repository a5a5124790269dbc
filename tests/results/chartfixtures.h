#pragma once

#include "results/chartdata.h"
#include "resultsfixtures.h"

#include <QStringList>

// Result sets in the engine's layout, for the charts.
namespace chartfixtures {

inline kvor::results::ChartSet setOf(const QByteArrayList& lines, int number = 0)
{
    // Latin-1 maps each byte to one character, so the fixed 28- and 10-character columns keep
    // their positions in the parsed text.
    QStringList text;
    for (const QByteArray& l : lines) {
        text << QString::fromLatin1(l);
    }
    auto set = kvor::results::ChartSet::fromLines(text);
    // The number is stamped after parsing, so it overrides whatever fromLines set; 0 is the
    // default.
    set.number = number;
    return set;
}

inline QByteArrayList head(const QByteArray& subject, const QByteArray& route, const QByteArray& line5,
                           const QByteArrayList& periods)
{
    return {"Nuclide: I-131   Element: Iodine   Half-life: 8.04d",
            subject,
            route,
            "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq",
            line5,
            fixtures::tableLine(" Organ / tissue", periods)};
}

// A small set of the engine's kind: three periods, four organs, one of them
// without values, and the effective dose.
inline QByteArrayList iodineLines(const QByteArray& age = "Adult", const QByteArray& thyroid = "1.5E-07")
{
    QByteArrayList lines = head("Subject: Public   Age at intake: " + age,
                                "Route: Inhalation   Aerosol size (AMAD): 1.0 microns",
                                "Absorption type: F   Chemical form: -   Gut transfer factor f1: 1.0",
                                {"1 day", "1 year", "To age 70"});
    // These rows land at indices 6 to 10: Bone Surface, ET1 (only n/a), Thyroid, Lungs and the
    // effective dose, which the tests replace by index.
    lines << fixtures::tableLine(" Bone Surface", {"1.0E-11", "n/a", "2.6E-10"})
          << fixtures::tableLine(" ET1", {"n/a", "n/a", "n/a"})
          << fixtures::tableLine(" Thyroid", {"2.0E-09", "n/a", thyroid})
          << fixtures::tableLine(" Lungs", {"4.0E-10", "5.0E-10", "3.9E-10"})
          << fixtures::effectiveDose({"1.0E-10", "n/a", "7.4E-09"});
    return lines;
}

} // namespace chartfixtures
