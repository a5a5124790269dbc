// The engine's command-line reader on its own.

#include "catalogue.h"
#include "commandline.h"
#include "dosetable.h"
#include "sha256.h"

#include <QCryptographicHash>
#include <QtTest>

using kvor::engine::Catalogue;
using kvor::engine::parseCommandLine;

namespace {

// The numbers are joined by single blanks, so an empty vector gives an empty string, which is what
// the ingestion-only row expects for its sizes.
QString joined(const std::vector<int>& v)
{
    QStringList out;
    for (int i : v)
        out << QString::number(i);
    return out.join(' ');
}

// Writes one character per flag, in order. Flags 2 and 10 of ten set give 0100000001, as in the
// second worked example.
template <std::size_t N> QString flags(const std::array<bool, N>& f)
{
    QString out;
    for (bool b : f)
        out += b ? '1' : '0';
    return out;
}

// The second worked example keeps only the first 21 characters of this. It then appends a 1,
// twelve zeros and a 1, which gives 35 flags with Lungs (index 21) and the effective dose (index
// 34) set.
const QString kCstoLungsEffective = "0000000000000000000001000000000001";

} // namespace

// Each slot with a _data twin runs once for every row that twin adds, and QFETCH and QTEST read
// that row's columns by name.
class TestEngineReader : public QObject
{
    Q_OBJECT

private slots:
    void readsTheGrammar_data();
    void readsTheGrammar();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void nameIsFoundWhateverItsCase();
    void tableValuesInTheTablesFormOnly_data();
    void tableValuesInTheTablesFormOnly();
    void checksumOfTheTable_data();
    void checksumOfTheTable();
};

void TestEngineReader::readsTheGrammar_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("nuclide");
    QTest::addColumn<QString>("sizes");
    QTest::addColumn<bool>("ingestion");
    QTest::addColumn<bool>("worker");
    QTest::addColumn<QString>("ages");
    QTest::addColumn<QString>("periods");
    QTest::addColumn<bool>("gray");
    QTest::addColumn<QString>("organs");

    // OCCU alone gives no ages. FULL sets all 35 organ flags, TEN sets all ten periods, and
    // SIZE(1.0) comes back as size index 6.
    QTest::newRow("first worked example")
        << QByteArray("Co-60 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL") << "Co-60"
        << "6" << true << true << ""
        << "1111111111" << false << QString(35, '1');
    // SIZE(0.3,1.0) gives size indices 5 6 and AGE(A,I,B) gives 0 4 5. CSTP flags periods 2 and
    // 10, and OCCU keeps worker true beside the public ages.
    QTest::newRow("second worked example")
        << QByteArray(
               "I-131 INHL NINGT SIZE(0.3,1.0) OCCU ENVI AGE(A,I,B) CSTP(0,1,0,0,0,0,0,0,0,1) UNIT(GY) "
               "CSTO(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1)")
        << "I-131"
        << "5 6" << false << true << "0 4 5"
        << "0100000001" << true << (kCstoLungsEffective.left(21) + "1" + QString(12, '0') + "1");
    // PART sets the flags of the 14 organs of kWeighted in the sets test and leaves the last flag,
    // the effective dose, clear. FIVE flags periods 2, 3, 4, 6 and 10, and AGE(Y,J,C) gives 1 2 3.
    QTest::newRow("all sizes, public only, five periods, wT organs")
        << QByteArray("Tc-99m INHL NINGT SIZE(ALL) ENVI AGE(Y,J,C) FIVE UNIT(SV) PART") << "Tc-99m"
        << "0 1 2 3 4 5 6 7 8 9" << false << false << "1 2 3"
        << "0111010001" << false << "01101110001010101000010000010101010";
    // NINHL leaves the size list empty. The trailing blanks and the CR are accepted, so a line
    // taken from a CR LF file needs no trimming before it is parsed.
    QTest::newRow("ingestion only, line end and trailing blanks")
        << QByteArray("H-3 NINHL INGT OCCU TEN UNIT(SV) FULL  \r") << "H-3"
        << "" << true << true << ""
        << "1111111111" << false << QString(35, '1');
}

void TestEngineReader::readsTheGrammar()
{
    QFETCH(QByteArray, line);
    const auto result = parseCommandLine(line.toStdString(), Catalogue::builtIn());
    QVERIFY2(result.ok, result.reason.c_str());
    const auto& r = result.request;
    // The request holds an index into the catalogue, and the test reads the name back through it.
    QTEST(QString::fromStdString(Catalogue::builtIn().at(r.nuclide).name), "nuclide");
    QTEST(joined(r.sizes), "sizes");
    QTEST(r.ingestion, "ingestion");
    QTEST(r.worker, "worker");
    QTEST(joined(r.ages), "ages");
    QTEST(flags(r.periods), "periods");
    QTEST(r.gray, "gray");
    QTEST(flags(r.organs), "organs");
}

void TestEngineReader::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "empty";
    QTest::newRow("no name") << QByteArray(" INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL")
                             << "names no nuclide";
    QTest::newRow("sizes without inhalation")
        << QByteArray("Co-60 NINHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL") << "inhalation is not asked for";
    QTest::newRow("inhalation without sizes") << QByteArray("Co-60 INHL INGT OCCU TEN UNIT(SV) FULL")
                                              << "SIZE(...) with the aerosol sizes is missing";
    QTest::newRow("empty size list") << QByteArray("Co-60 INHL INGT SIZE() OCCU TEN UNIT(SV) FULL")
                                     << "An aerosol size is missing";
    QTest::newRow("size twice") << QByteArray("Co-60 INHL INGT SIZE(1.0,1.0) OCCU TEN UNIT(SV) FULL")
                                << "named twice";
    // The refusal expected here is about the size, not about the missing closing bracket.
    QTest::newRow("unclosed sizes") << QByteArray("Co-60 INHL INGT SIZE(1.0 OCCU TEN UNIT(SV) FULL")
                                    << "is not one of the ten sizes";
    QTest::newRow("unknown age") << QByteArray("Co-60 NINHL INGT ENVI AGE(A,X) TEN UNIT(SV) FULL")
                                 << "The age X is not one of";
    QTest::newRow("ages without ENVI")
        << QByteArray("Co-60 NINHL INGT AGE(A) TEN UNIT(SV) FULL") << "without ENVI";
    QTest::newRow("no route") << QByteArray("Co-60 NINHL NINGT OCCU TEN UNIT(SV) FULL") << "No route";
    QTest::newRow("no period flagged")
        << QByteArray("Co-60 NINHL INGT OCCU CSTP(0,0,0,0,0,0,0,0,0,0) UNIT(SV) FULL")
        << "No integration period";
    QTest::newRow("eleven periods") << QByteArray(
                                           "Co-60 NINHL INGT OCCU CSTP(0,0,0,0,0,0,0,0,0,0,1) UNIT(SV) FULL")
                                    << "10 flags";
    QTest::newRow("unknown unit") << QByteArray("Co-60 NINHL INGT OCCU TEN UNIT(RAD) FULL") << "UNIT(SV)";
    QTest::newRow("lower-case keyword")
        << QByteArray("Co-60 inhl INGT OCCU TEN UNIT(SV) FULL") << "INHL or NINHL";
    // The comma in the input comes back as a semicolon in the reason, as the last check of
    // refusesWhatItCannotRead requires.
    QTest::newRow("text after the organs") << QByteArray("Co-60 NINHL INGT OCCU TEN UNIT(SV) FULL, extra")
                                           << "Unexpected text at the end of the line: ; extra";
}

void TestEngineReader::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    const auto result = parseCommandLine(line.toStdString(), Catalogue::builtIn());
    QVERIFY(!result.ok);
    const QString why = QString::fromStdString(result.reason);
    // This is a substring match, so each data row pins only the part of the wording it is about.
    QVERIFY2(why.contains(reason), qPrintable(why));
    // A reason may hold no comma or double quote: it ends up in a results line, and the layout
    // refuses both in any set line.
    QVERIFY(!why.contains(',') && !why.contains('"'));
}

void TestEngineReader::nameIsFoundWhateverItsCase()
{
    const auto& catalogue = Catalogue::builtIn();
    // Pins the size of the built-in catalogue, so a changed catalogue fails here first.
    QCOMPARE(catalogue.size(), 738);
    // Two leading blanks and a name in the wrong letter case still find Sb-124ml, and the name
    // reported is the catalogue's own spelling.
    const auto result = parseCommandLine("  sb-124ML NINHL INGT OCCU TEN UNIT(SV) FULL", catalogue);
    QVERIFY(result.ok);
    QCOMPARE(QString::fromStdString(catalogue.at(result.request.nuclide).name), QString("Sb-124ml"));
}

void TestEngineReader::tableValuesInTheTablesFormOnly_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("problem"); // empty: a value the table may hold
    const QString form = "is not a number of the form 1.2E-09";
    const QString above = "is above 1 Sv/Bq";
    const QString below = "is below 1E-30 Sv/Bq";
    QTest::newRow("empty: no value") << QByteArray() << QString();
    QTest::newRow("the table's own") << QByteArray("3.0E-10") << QString();
    QTest::newRow("more digits") << QByteArray("1.234E-09") << QString();
    // The accepted form is one or more integer digits, an optional point followed by at least one
    // digit, a capital E, a sign and exactly two exponent digits. The whole may be at most ten
    // characters.
    QTest::newRow("no fraction") << QByteArray("12E-10") << QString();
    QTest::newRow("exactly 1") << QByteArray("1.0E+00") << QString();
    // Bounds are checked by value, not by digits. 10.0E-01 and 0.1E+01 are both exactly 1 and
    // pass, while 0.11E+01 is 1.1 and is refused.
    QTest::newRow("1 written as 10 tenths") << QByteArray("10.0E-01") << QString();
    QTest::newRow("1 written as 0.1E+01") << QByteArray("0.1E+01") << QString();
    QTest::newRow("just above 1") << QByteArray("1.01E+00") << above;
    QTest::newRow("above 1 with a leading zero") << QByteArray("0.11E+01") << above;
    QTest::newRow("above 1 as 2E-00") << QByteArray("2.0E-00") << above;
    QTest::newRow("smallest") << QByteArray("1.0E-30") << QString();
    QTest::newRow("below the smallest") << QByteArray("9.9E-31") << below;
    QTest::newRow("below with leading zeros") << QByteArray("0.01E-29") << below;
    // 0.01E-28 is exactly 1E-30, the lower bound, and passes. 0.01E-29 is 1E-31 and falls below
    // it.
    QTest::newRow("smallest with leading zeros") << QByteArray("0.01E-28") << QString();
    // Zero and negative values get messages of their own rather than the lower-bound one.
    QTest::newRow("zero") << QByteArray("0.0E+00") << "is zero";
    QTest::newRow("zeros") << QByteArray("00.00E-05") << "is zero";
    QTest::newRow("negative") << QByteArray("-1.0E-09") << "is negative";
    QTest::newRow("plus sign") << QByteArray("+1.0E-09") << form;
    QTest::newRow("point without fraction") << QByteArray("1.E-09") << form;
    QTest::newRow("no integer digit") << QByteArray(".5E-09") << form;
    QTest::newRow("small e") << QByteArray("1.0e-09") << form;
    QTest::newRow("one exponent digit") << QByteArray("1.0E-9") << form;
    QTest::newRow("three exponent digits") << QByteArray("1.0E-009") << form;
    QTest::newRow("unsigned exponent") << QByteArray("1.0E09") << form;
    QTest::newRow("no exponent") << QByteArray("0.0000001") << form;
    QTest::newRow("trailing blank") << QByteArray("1.0E-09 ") << form;
    QTest::newRow("wider than a column")
        << QByteArray("1.23456E-09") << "is longer than the 10 characters of a column";
}

void TestEngineReader::tableValuesInTheTablesFormOnly()
{
    QFETCH(QByteArray, cell);
    QFETCH(QString, problem);
    // valueProblem gives null for an accepted cell and a message otherwise. Null is turned into an
    // empty string so it can be compared with an empty problem column.
    const char* why = kvor::engine::DoseTable::valueProblem(std::string_view(cell.constData(), cell.size()));
    QCOMPARE(QString::fromLatin1(why ? why : ""), problem);
}

void TestEngineReader::checksumOfTheTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray counting;
    // Byte i is i * 7 cut to a char, so the bytes vary and cover many byte values.
    for (int i = 0; i < 300; ++i)
        counting += char(i * 7);
    // Lengths around the block of 64 bytes and the 8 bytes of length that end the last one.
    for (int n : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 300})
        QTest::newRow(qPrintable(QString("%1 bytes").arg(n))) << counting.left(n);
    // A megabyte of one letter runs the block loop many thousands of times.
    QTest::newRow("a megabyte") << QByteArray(1 << 20, 'a');
}

void TestEngineReader::checksumOfTheTable()
{
    QFETCH(QByteArray, bytes);
    const std::string_view view(bytes.constData(), bytes.size());
    // Qt's own hash, as lowercase hexadecimal, is the reference.
    const QByteArray expected = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    QCOMPARE(QByteArray::fromStdString(kvor::engine::sha256Hex(view)), expected);
    // Both ways of calling sha256Hex must give the same digest.
    QCOMPARE(QByteArray::fromStdString(kvor::engine::sha256Hex(view, true)), expected);
}

QTEST_GUILESS_MAIN(TestEngineReader)
#include "test_engine_reader.moc"
