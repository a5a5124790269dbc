/*
 * Exercises the nuclide lookup of kvor::RequestModel: the 738-row catalogue it loads, the row
 * chosen as a name is typed, the text it puts back into the name box, and what pasted, emptied or
 * unusual text does. Each test builds a fresh model and calls loadCatalogue first, because rows
 * and names come from it. QSignalSpy pins down how many updates reach the box, not only the final
 * state.
 */
#include "common/messagebox.h"
#include "request/requestmodel.h"

#include <QSignalSpy>
#include <QTest>

using kvor::RequestModel;

namespace {
// Types the text one character at a time, as the box reports each change.
void typeInto(RequestModel& m, const QString& text)
{
    // Each character is appended to the model's current name, not to the typed prefix. Any
    // recasing done after the previous character therefore carries into the next call, as with a
    // real box.
    for (int i = 1; i <= text.size(); ++i) {
        m.setNuclideName(m.nuclideName() + text.at(i - 1));
    }
}
} // namespace

class TestLookup : public QObject
{
    Q_OBJECT
private slots:
    // The rows are spread over the catalogue and cover the isomer suffixes l, s, m, ml and ms and
    // half-lives in exponent notation.
    void catalogueRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("line");
        QTest::newRow("1") << 1 << "1,Hydrogen,H,3,12.35y";
        QTest::newRow("3") << 3 << "4,Beryllium,Be,10,1.6E6y";
        QTest::newRow("57") << 57 << "27,Cobalt,Co,60,5.271y";
        QTest::newRow("160") << 160 << "41,Niobium,Nb,89l,122m";
        QTest::newRow("161") << 161 << "41,Niobium,Nb,89s,66m";
        QTest::newRow("187") << 187 << "43,Technetium,Tc,99m,6.02h";
        QTest::newRow("226") << 226 << "48,Cadmium,Cd,113,9.3E15y";
        QTest::newRow("268") << 268 << "51,Antimony,Sb,124ml,20.2m";
        QTest::newRow("304") << 304 << "53,Iodine,I,131,8.04d";
        QTest::newRow("321") << 321 << "55,Caesium,Cs,137,30.0y";
        QTest::newRow("421") << 421 << "65,Terbium,Tb,156ms,5.0h";
        QTest::newRow("645, half-life corrected") << 645 << "90,Thorium,Th,232,1.405E10y";
        QTest::newRow("659") << 659 << "92,Uranium,U,235,703.8E6y";
        QTest::newRow("669") << 669 << "93,Neptunium,Np,236l,115E3y";
        QTest::newRow("738") << 738 << "101,Mendelevium,Md,258,55d";
    }
    void catalogueRows()
    {
        QFETCH(int, row);
        QFETCH(QString, line);
        RequestModel m;
        m.loadCatalogue();
        // The count is fixed at 738; later loops and range checks rely on it.
        QCOMPARE(m.catalogue().count(), 738);
        const kvor::CatalogueRow* r = m.catalogue().row(row);
        QVERIFY(r);
        QCOMPARE(QStringList({r->atomicNumber, r->element, r->symbol, r->mass, r->halfLife}).join(','), line);
        // Rows are 1-based, so row(n) and rowLines().at(n - 1) must give the same text.
        QCOMPARE(kvor::Catalogue::rowLines().at(row - 1), line);
    }

    void everyNameIsUniqueAndFindsItsRow()
    {
        RequestModel m;
        m.loadCatalogue();
        QSet<QString> names;
        // Each of the 738 names must be new, and picking its row must put exactly that name in the
        // box and select that row. No name can resolve to a different row.
        for (int row = 1; row <= 738; ++row) {
            const QString name = m.catalogue().row(row)->name();
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            m.pickRow(row);
            QCOMPARE(m.nuclideName(), name);
            QCOMPARE(m.selectedRow(), row);
        }
    }

    void typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("row");
        // Columns: the typed text, the box text expected after it, and the row then selected. The
        // first letter is capitalised (c gives C, CO gives Co), and the row follows the text so
        // far. For example, c gives row 4, co row 52, co-6 row 57 (Co-60) and co-60m row 58. An x
        // matching nothing falls back to row 1, and a hyphen after co-60 keeps row 57.
        QTest::newRow("c") << "c"
                           << "C" << 4;
        QTest::newRow("co") << "co"
                            << "Co" << 52;
        QTest::newRow("CO caps lock") << "CO"
                                      << "Co" << 52;
        QTest::newRow("z") << "z"
                           << "Z" << 71;
        QTest::newRow("Co-") << "co-"
                             << "Co-" << 52;
        QTest::newRow("Co-6") << "co-6"
                              << "Co-6" << 57;
        QTest::newRow("co-60 typed") << "co-60"
                                     << "Co-60" << 57;
        QTest::newRow("Co-60m") << "co-60m"
                                << "Co-60m" << 58;
        QTest::newRow("Tc-99") << "tc-99"
                               << "Tc-99" << 186;
        QTest::newRow("Tc-99m") << "tc-99m"
                                << "Tc-99m" << 187;
        QTest::newRow("Sb-124") << "Sb-124"
                                << "Sb-124" << 267;
        QTest::newRow("Sb-124ml") << "Sb-124ml"
                                  << "Sb-124ml" << 268;
        QTest::newRow("X matches nothing") << "x"
                                           << "X" << 1;
        QTest::newRow("I-131") << "i-131"
                               << "I-131" << 304;
        QTest::newRow("Md-258") << "md-258"
                                << "Md-258" << 738;
        QTest::newRow("later hyphen inside nine") << "co-60-"
                                                  << "Co-60-" << 57;
    }
    void typing()
    {
        QFETCH(QString, typed);
        RequestModel m;
        m.loadCatalogue();
        // Setting row 1 and then clearing the name gives every data row the same start: an empty
        // box with row 1 selected.
        m.setNameFromRow(1);
        m.setNuclideName(QString());
        QCOMPARE(m.selectedRow(), 1);
        typeInto(m, typed);
        QTEST(m.nuclideName(), "box");
        QTEST(m.selectedRow(), "row");
    }

    void pastedLowerCaseNameFindsNothing()
    {
        RequestModel m;
        m.loadCatalogue();
        m.pickRow(304); // I-131
        // Set in one call, "co-60" is neither recased nor matched, so row 304 stays selected.
        // Typed letter by letter, the same text becomes Co-60 at row 57.
        m.setNuclideName("co-60");
        QCOMPARE(m.nuclideName(), QString("co-60"));
        QCOMPARE(m.selectedRow(), 304);
    }

    void emptyingTheBoxSelectsRowOne()
    {
        RequestModel m;
        m.loadCatalogue();
        m.pickRow(422);
        QCOMPARE(m.nuclideName(), QString("Tb-156ml"));
        QCOMPARE(m.selectedRow(), 422);
        // An empty box does not keep the last row: it goes back to row 1.
        m.setNuclideName(QString());
        QCOMPARE(m.selectedRow(), 1);
    }

    void normalisationTellsTheBoxOnceWithCaretAtEnd()
    {
        RequestModel m;
        m.loadCatalogue();
        QSignalSpy text(&m, &RequestModel::nuclideNameChanged);
        QSignalSpy rows(&m, &RequestModel::rowSelected);
        // "c" is recased to "C", so the box gets exactly one nuclideNameChanged with the new text
        // and true (per the test name, caret at end), and exactly one rowSelected for row 4.
        m.setNuclideName("c");
        QCOMPARE(text.count(), 1);
        QCOMPARE(text.at(0).at(0).toString(), QString("C"));
        QCOMPARE(text.at(0).at(1).toBool(), true);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.at(0).at(0).toInt(), 4);
        m.setNuclideName("Co");
        QCOMPARE(text.count(), 1); // already normalised: nothing to put back
    }

    void anyTextIsSafe_data()
    {
        QTest::addColumn<QString>("text");
        // 10000 hyphens; a valid name followed by 9995 letters; text outside Latin-1; two accented
        // letters; one character stored as a surrogate pair; hyphens only.
        QTest::newRow("long") << QString(10000, QChar('-'));
        QTest::newRow("long name") << "Co-60" + QString(9995, QChar('x'));
        QTest::newRow("outside latin-1") << QString::fromUtf8("\u20ac-\u4e2d\U0001F600");
        QTest::newRow("two non-latin") << QString::fromUtf8("\u00df\u00e9");
        QTest::newRow("one surrogate pair") << QString::fromUtf8("\U0001F600");
        QTest::newRow("hyphens only") << "---------";
    }
    void anyTextIsSafe()
    {
        QFETCH(QString, text);
        RequestModel m;
        m.loadCatalogue();
        m.pickRow(57);
        m.setNuclideName(text);
        // Texts longer than two code units must stay exactly as given. The two-unit cases may be
        // recased but, like all others, must keep their length.
        if (text.size() > 2) {
            QCOMPARE(m.nuclideName(), text);
        }
        QCOMPARE(m.nuclideName().size(), text.size());
        // Whatever the text, the selection stays a valid 1-based catalogue row.
        QVERIFY(m.selectedRow() >= 1 && m.selectedRow() <= 738);
    }
};

QTEST_GUILESS_MAIN(TestLookup)
#include "test_lookup.moc"
