#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kvor {

struct CatalogueRow
{
    QString atomicNumber; // field 1, "27"
    QString element;      // field 2, "Cobalt"
    QString symbol;       // field 3, "Co"
    QString mass;         // field 4, "60", "99m", "124ml"
    QString halfLife;     // field 5, "5.271y"

    // The nuclide name: symbol, "-", mass designation (Co-60).
    QString name() const { return symbol + QLatin1Char('-') + mass; }
};

// The fixed catalogue of 738 radionuclides, rows numbered 1 to 738.
class Catalogue
{
public:
    static constexpr int kRowCount = 738;

    // The built-in row lines, five fields joined by commas.
    static QStringList rowLines();

    // Splits the built-in row lines into their fields.
    void loadCatalogue();
    // Splits the given lines at their first four commas.
    void load(const QStringList& lines);

    int count() const { return static_cast<int>(m_rows.size()); }
    // Row by its 1-based number; nullptr outside 1..count.
    const CatalogueRow* row(int number) const;
    const QList<CatalogueRow>& rows() const { return m_rows; }

private:
    QList<CatalogueRow> m_rows;
};

} // namespace kvor
