/*
 * Turns the built-in comma-joined text lines into catalogue rows, held in order and looked up
 * later by a number counted from 1.
 */
#include "request/catalogue.h"

namespace kvor::data {
extern const char* const kCatalogueLines[];
extern const int kCatalogueLinesCount;
} // namespace kvor::data

namespace kvor {

QStringList Catalogue::rowLines()
{
    QStringList lines;
    lines.reserve(data::kCatalogueLinesCount);
    for (int i = 0; i < data::kCatalogueLinesCount; ++i) {
        lines.append(QString::fromLatin1(data::kCatalogueLines[i]));
    }
    return lines;
}

void Catalogue::loadCatalogue()
{
    load(rowLines());
}

void Catalogue::load(const QStringList& lines)
{
    // Loading replaces any earlier rows rather than adding to them.
    m_rows.clear();
    m_rows.reserve(lines.size());
    for (const QString& line : lines) {
        int c[4];
        int from = 0;
        bool ok = true;
        // Finds the first four commas: for "27,Cobalt,Co,60,5.271y" they sit at 2, 9, 12 and 15,
        // so element is mid(3, 6), and all after the fourth comma, commas included, is the
        // half-life.
        for (int& pos : c) {
            pos = line.indexOf(QLatin1Char(','), from);
            if (pos < 0) {
                ok = false;
                break;
            }
            from = pos + 1;
        }
        CatalogueRow row;
        if (ok) {
            row.atomicNumber = line.left(c[0]);
            row.element = line.mid(c[0] + 1, c[1] - c[0] - 1);
            row.symbol = line.mid(c[1] + 1, c[2] - c[1] - 1);
            row.mass = line.mid(c[2] + 1, c[3] - c[2] - 1);
            row.halfLife = line.mid(c[3] + 1);
        } else {
            // A line with fewer than four commas is kept whole as the atomic number, the other
            // fields empty, so row numbers still follow line order.
            row.atomicNumber = line;
        }
        m_rows.append(row);
    }
}

const CatalogueRow* Catalogue::row(int number) const
{
    if (number < 1 || number > m_rows.size()) {
        return nullptr;
    }
    return &m_rows[number - 1];
}

} // namespace kvor
