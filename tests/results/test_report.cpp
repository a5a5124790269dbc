/*
 * Drives the results viewer through whole reports. Each test writes a results file, opens it
 * through ResultWindows, answers the save dialog from a script, triggers the report action and
 * reads the output back. PDFs are checked with the pdftotext and pdfinfo tools. Settings are sent
 * to a temporary folder once and cleared before every test. Message boxes and save dialogs are
 * reset before every test, and cleanup unloads the viewer, so no test sees another's state. The
 * last test builds the report's HTML from ReportHeader and ReportSet values alone, without a
 * window.
 */
#include "../testwindows.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "results/report.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/resultwindows.h"
#include "resultsfixtures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QDir>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kvor;
using namespace kvor::ui;
using fixtures::crlf;

// The report read back as a person would: the PDF's text.
class TestReport : public QObject
{
    Q_OBJECT
private:
    // The folder given to the viewer as the program folder; it holds dosedata.txt and, in one
    // test, a settings file the report must not overwrite.
    QTemporaryDir m_app;
    // The folder for the results file and for every report written.
    QTemporaryDir m_out;
    // The folder that QSettings writes to during the tests.
    QTemporaryDir m_settings;
    // Opens and unloads the viewer; each test gets a fresh one from open(), and cleanup() unloads
    // it.
    ResultWindows m_windows;

    // Cs-137 inhaled by a worker (type F, 5 µm) and Sr-90 ingested, with the
    // table's committed effective doses; the early periods hold nothing.
    static QByteArrayList workerSet(const QByteArray& nuclide, const QByteArray& route, const QByteArray& type,
                                    const QByteArray& f1, const QByteArray& lungs, const QByteArray& e50)
    {
        // Builds one set's eight lines: four caption lines, a source line, the heading row, Lungs
        // and the effective dose. Both early periods are n/a, so hiding empty periods removes
        // them.
        return {"Nuclide: " + nuclide + "   Element: -   Half-life: -",
                "Subject: Adult Worker   Route: " + route,
                "Absorption type: " + type + "   Chemical form: -   Gut transfer factor f1: " + f1,
                "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq",
                "Source: ICRP Publication 68, table of workers' coefficients",
                fixtures::tableLine(" Organ / tissue", {"1 day", "1 year", "To age 70"}),
                fixtures::tableLine(" Lungs", {"n/a", "n/a", lungs}),
                fixtures::effectiveDose({"n/a", "n/a", e50})};
    }
    static QByteArray twoIntakes()
    {
        // Sr-90 has no Lungs value, and the worksheet test relies on that to mark its lungs total
        // incomplete.
        QByteArrayList lines = workerSet("Cs-137", "Inhalation   AMAD: 5.0 microns", "F", "1.0", "6.1E-09", "6.7E-09");
        lines += fixtures::gap();
        lines += workerSet("Sr-90", "Ingestion", "-", "0.3", "n/a", "2.8E-08");
        // crlf joins the lines with CR LF, the line ending of the results file.
        return crlf(lines);
    }
    static QString pdfText(const QString& pdf)
    {
        QProcess p;
        // -layout keeps table columns on their lines, and "-" sends the text to standard output.
        p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf, "-"});
        p.waitForFinished();
        // A failed run gives an empty string, so every contains check fails and prints the empty
        // text.
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    }
    static int pdfPages(const QString& pdf)
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
        p.waitForFinished();
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            if (line.startsWith("Pages:")) {
                // mid(6) skips the "Pages:" label.
                return line.mid(6).trimmed().toInt();
            }
        }
        // 0 when pdfinfo prints no page count, which fails every page comparison.
        return 0;
    }
    ResultViewerWindow* open(const QByteArray& bytes)
    {
        // The results file is always named results.txt; the refusal test depends on that name.
        fixtures::write(m_out.filePath("results.txt"), bytes);
        m_windows.openResultsFile(m_app.path(), nullptr, m_out.filePath("results.txt"));
        return m_windows.viewer();
    }
    static QStringList messages()
    {
        QStringList out;
        // takeShown drains the recorded messages, so a later call counts only new ones, as the
        // worksheet test does.
        for (const auto& s : MessageBox::takeShown()) {
            out << s.text;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // Sends the program's settings to a temporary folder, so a run never reads or writes the
        // user's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // dosedata.txt supplies the data details the report prints: the engine, the table name,
        // the row count, the SHA-256 and the source.
        fixtures::write(m_app.filePath("dosedata.txt"),
                        "Engine=KVORDOSE stand-in dose engine 3.0\nTable=dose.csv\nRows=17431\n"
                        "SHA-256=f9e5065e04cf2d2e2b028c0afe88b32dd63f3ac21a18ab34ba755efce66534fd\n"
                        "Source=reference tables\n");
        // QSKIP in initTestCase skips every test, since all of them read PDF text.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
    }
    void init()
    {
        // Forgets messages and scripted dialog answers left from the previous test.
        MessageBox::reset();
        SaveFileDialog::reset();
        // Clears saved settings, so units or a limit chosen in one test cannot carry into the
        // next.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName()).clear();
    }
    void cleanup()
    {
        m_windows.unloadViewer();
    }

    // The set as shown: unit, intake and its doses, ALI and DAC, the fields,
    // the versions, the sources and the page count; the periods hidden in the
    // viewer are left out.
    void reportsTheSetAsShown()
    {
        ResultViewerWindow* w = open(twoIntakes());
        QVERIFY(w);
        // Index 1 of the units box is mSv/MBq; the coefficients are shown in that unit.
        w->findChild<QComboBox*>("cboUnits")->setCurrentIndex(1); // mSv/MBq
        w->findChild<QComboBox*>("cboIntakeUnit")->setCurrentText("kBq");
        w->findChild<QComboBox*>("cboDoseUnit")->setCurrentIndex(1); // mSv
        w->findChild<QLineEdit*>("txtIntake")->setText("1");
        // Hiding empty periods drops 1 day and 1 year, both n/a in each set.
        w->findChild<QAction*>("mnuHideEmpty")->setChecked(true);
        const QString pdf = m_out.filePath("report.pdf");
        // The next save dialog is accepted with this path and no filter, which gives a PDF.
        SaveFileDialog::scriptNext({true, pdf, {}});
        w->findChild<QAction*>("mnuReport")->trigger();
        // An empty list proves the report was written without an error box.
        QCOMPARE(messages(), QStringList{});
        QCOMPARE(pdfPages(pdf), 1);
        const QString text = pdfText(pdf);
        for (const QString& expected : QStringList{
                 "Result set 1", "Nuclide: Cs-137", "Subject: Adult Worker", "AMAD: 5.0 microns",
                 "Absorption type: F", "Unit: mSv/MBq",
                 // 6.7E-09 Sv/Bq = 6.7 mSv/MBq; 1 kBq x 6.7E-09 Sv/Bq = 6.7E-06 Sv = 6.7E-03 mSv.
                 "Intake: 1 kBq", "6.7E+00", "6.7E-03", "6.1E-03", "Dose (mSv)",
                 // 0.02 Sv / 6.7E-09 Sv/Bq = 2.985E+06 Bq; / 2,400 m3 = 1.2E+03 Bq/m3.
                 "ALI 3.0E+06 Bq", "DAC 1.2E+03", "annual dose limit of 0.02 Sv", "Program version",
                 "SHA-256: f9e5065e04cf2d2e2b028c0afe88b32dd63f3ac21a18ab34ba755efce66534fd", "Data: dose.csv",
                 "Sources", "ICRP Publication 68", "Page 1 of 1"}) {
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in:\n" + text));
        }
        // Only the set on screen is reported, and hidden periods stay hidden in the report.
        QVERIFY2(!text.contains("1 day") && !text.contains("Sr-90"), qPrintable(text));
    }

    // The sets chosen in the list, each with its own ALI; every page numbered.
    void reportsTheSetsChosen()
    {
        QByteArray bytes = twoIntakes();
        // 31 copies of the two-set file make 62 sets, enough to need several pages.
        for (int i = 0; i < 30; ++i) {
            bytes += crlf(fixtures::gap()) + twoIntakes();
        }
        ResultViewerWindow* w = open(bytes);
        w->showSetList(true);
        w->findChild<QWidget*>("lstResultSets")->setFocus();
        // Ctrl+A in the list selects every set, and all 62 are reported.
        QTest::keyClick(w->findChild<QWidget*>("lstResultSets"), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->selectedSets().size(), 62);
        const QString pdf = m_out.filePath("sets.pdf");
        SaveFileDialog::scriptNext({true, pdf, {}});
        w->findChild<QAction*>("mnuReport")->trigger();
        const int pages = pdfPages(pdf);
        QVERIFY2(pages > 5, qPrintable(QString::number(pages)));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains("Result set 62"));
        // 0.02 Sv / 2.8E-08 Sv/Bq = 7.1E+05 Bq.
        QVERIFY(text.contains("ALI 7.1E+05 Bq"));
        // The footer's total equals pdfinfo's page count, so the count is known before the first
        // page is written.
        QVERIFY(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
        // Page 2's footer appears once, so no page is repeated.
        QCOMPARE(text.count("Page 2 of"), 1);
    }

    // Cancel in the progress window: the file that was there stays as it was.
    void aCancelledReportLeavesTheOldFile()
    {
        QByteArray bytes = twoIntakes();
        // 202 sets keep the report running long enough for the progress window to appear.
        for (int i = 0; i < 100; ++i) {
            bytes += crlf(fixtures::gap()) + twoIntakes();
        }
        ResultViewerWindow* w = open(bytes);
        w->showSetList(true);
        w->findChild<QWidget*>("lstResultSets")->setFocus();
        QTest::keyClick(w->findChild<QWidget*>("lstResultSets"), Qt::Key_A, Qt::ControlModifier);
        const QString pdf = m_out.filePath("kept.pdf");
        // The file already at the target path holds "kept"; cancelling must leave it as it was.
        fixtures::write(pdf, "kept");
        // A delay of 0 shows the progress window at once. The default of 700 is restored after the
        // report.
        ResultViewerWindow::setProgressDelay(0);
        bool cancelled = false;
        QTimer timer;
        timer.setInterval(5);
        // trigger() returns only once the report has ended, so this handler can only run while the
        // report processes events. QVERIFY(cancelled) later proves it did.
        connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // The flag makes the handler cancel once, even if the dialog is still visible on a
                // later tick.
                if (auto* p = qobject_cast<QProgressDialog*>(top); p && p->isVisible() && !cancelled) {
                    cancelled = true;
                    p->cancel();
                }
            }
        });
        timer.start();
        SaveFileDialog::scriptNext({true, pdf, {}});
        w->findChild<QAction*>("mnuReport")->trigger();
        timer.stop();
        ResultViewerWindow::setProgressDelay(700);
        QVERIFY(cancelled);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kept"));
        QCOMPARE(messages(), QStringList{});
        // No other file starting with kept.pdf, hidden ones included, is left beside the target.
        QCOMPARE(QDir(m_out.path()).entryList({"kept.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"kept.pdf"});
    }

    // A preview before saving: the same page in a window, saved from there.
    void aPreviewBeforeSaving()
    {
        ResultViewerWindow* w = open(twoIntakes());
        w->findChild<QAction*>("mnuReportPreview")->trigger();
        QWidget* preview = w->findChild<QWidget*>("frmReportPreview");
        QVERIFY(preview && preview->isVisible());
        const QString shown = preview->findChild<QTextBrowser*>("txtReportPreview")->toPlainText();
        // The preview shows the same content as the PDF, down to the ALI and the sources.
        QVERIFY2(shown.contains("Nuclide: Cs-137") && shown.contains("ALI 3.0E+06 Bq") && shown.contains("Sources"),
                 qPrintable(shown));
        const QString pdf = m_out.filePath("previewed.pdf");
        SaveFileDialog::scriptNext({true, pdf, {}});
        // Saving from the preview goes through the same scripted save dialog.
        QTest::mouseClick(preview->findChild<QPushButton*>("cmdReportSave"), Qt::LeftButton);
        QVERIFY(pdfText(pdf).contains("Nuclide: Cs-137"));
        // The preview may be destroyed or only hidden. findChild is checked first, so the pointer
        // is not used once the widget is gone.
        QTRY_VERIFY(!w->findChild<QWidget*>("frmReportPreview") || !preview->isVisible());
    }

    // On request an HTML page: Latin-1, CR LF, the same content.
    void anHtmlPage()
    {
        ResultViewerWindow* w = open(twoIntakes());
        // Index 2 is µSv/kBq; the micro sign tests the Latin-1 encoding below.
        w->findChild<QComboBox*>("cboUnits")->setCurrentIndex(2); // µSv/kBq
        const QString page = m_out.filePath("report");
        // Choosing the HTML filter with a bare name makes the report add ".html" to the path.
        SaveFileDialog::scriptNext({true, page, "HTML page (*.html)"});
        w->findChild<QAction*>("mnuReport")->trigger();
        QFile f(page + ".html");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // \xB5 is the micro sign as one Latin-1 byte, followed by a line break tag and CR LF.
        QVERIFY(bytes.contains("Unit: \xB5Sv/kBq<br>\r\n"));
        // No CR is doubled and every LF follows a CR, so each line ends in exactly one CR LF.
        QVERIFY(!bytes.contains("\r\r") && bytes.count('\n') == bytes.count("\r\n"));
        QVERIFY(bytes.contains("charset=iso-8859-1"));
    }

    // Never over the program's own files or the file reported on.
    void refusesTheProgramsFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("word");
        // The app: or out: prefix picks the folder, and the rest is the file name.
        QTest::newRow("settings file") << "app:KVORDOSE.INI" << "KVORDOSE.INI";
        QTest::newRow("the results file") << "out:results.txt" << "this is the results file shown";
    }
    void refusesTheProgramsFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, word);
        ResultViewerWindow* w = open(twoIntakes());
        const QString target = name.startsWith("app:") ? m_app.filePath(name.mid(4)) : m_out.filePath(name.mid(4));
        // Every target gets known bytes first, so any overwrite would show.
        fixtures::write(target, "kept\r\n");
        if (name.startsWith("out:")) {
            // The results file is given the set again, so it still matches what the viewer shows.
            fixtures::write(target, twoIntakes());
        }
        const QByteArray before = [&] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The PDF filter is chosen explicitly, so only the file name decides the refusal.
        SaveFileDialog::scriptNext({true, target, "PDF document (*.pdf)"});
        w->findChild<QAction*>("mnuReport")->trigger();
        const QStringList shown = messages();
        // Exactly one message, naming the reason, and the file is left byte for byte as it was.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(word), qPrintable(shown.first()));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // The worksheet beside the viewer: intakes added from the set shown, the
    // totals by hand, an incomplete one marked; saved, refused when edited
    // badly, and put in the report.
    void theWorksheetSumsTheIntakes()
    {
        ResultViewerWindow* w = open(twoIntakes());
        w->findChild<QAction*>("mnuWorksheet")->trigger();
        // The worksheet is found as a top-level window, not as a child of the viewer.
        QWidget* pane = kvor::test::findWindow("frmWorksheet");
        QVERIFY(pane && pane->isVisible());
        auto* amount = pane->findChild<QLineEdit*>("txtWorksheetAmount");
        amount->setText("1 kBq");
        QTest::mouseClick(pane->findChild<QPushButton*>("cmdWorksheetAdd"), Qt::LeftButton);
        // The amount typed is kept, so the second add takes 1 kBq of set 2, Sr-90.
        w->findChild<QAction*>("actionNextSet")->trigger();
        QTest::mouseClick(pane->findChild<QPushButton*>("cmdWorksheetAdd"), Qt::LeftButton);
        const QAbstractItemModel* totals = pane->findChild<QTableView*>("tblWorksheetTotals")->model();
        // 1 kBq x 6.7E-09 + 1 kBq x 2.8E-08 Sv/Bq = 3.47E-05 Sv = 3.5E-02 mSv.
        QCOMPARE(totals->index(0, 0).data().toString(), QStringLiteral("Effective dose"));
        QCOMPARE(totals->index(0, 1).data().toString(), QStringLiteral("3.5E-02"));
        QCOMPARE(totals->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Total (mSv)"));
        QCOMPARE(totals->index(1, 0).data().toString(), QStringLiteral("Lungs"));
        // Sr-90 has no Lungs value, so the Lungs total is marked incomplete and names the intake
        // and its set.
        QVERIFY2(totals->index(1, 1).data().toString().startsWith("incomplete: intake 2 (set 2, Nuclide: Sr-90"),
                 qPrintable(totals->index(1, 1).data().toString()));
        // A refused amount: said, nothing added.
        amount->setText("-3 kBq");
        QTest::mouseClick(pane->findChild<QPushButton*>("cmdWorksheetAdd"), Qt::LeftButton);
        QCOMPARE(messages().size(), 1);
        // Still two rows: a refused amount adds nothing.
        QCOMPARE(pane->findChild<QTableView*>("tblWorksheet")->model()->rowCount(), 2);

        const QString saved = m_out.filePath("results.intakes.txt");
        SaveFileDialog::scriptNext({true, saved, {}});
        QTest::mouseClick(pane->findChild<QPushButton*>("cmdWorksheetSave"), Qt::LeftButton);
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The saved file starts with a version line, then one tab-separated record per intake that
        // holds the amount, the unit and the set's caption.
        QVERIFY(bytes.startsWith("KVORDOSE intake worksheet 1\r\n1\t1\tkBq\tNuclide: Cs-137"));
        // The same file with a unit that is not one, written on the first record's line.
        fixtures::write(m_out.filePath("bad.intakes.txt"), QByteArray(bytes).replace("\t1\tkBq", "\t1\tkBX"));
        OpenFileDialog::scriptNext({true, m_out.filePath("bad.intakes.txt")});
        QTest::mouseClick(pane->findChild<QPushButton*>("cmdWorksheetLoad"), Qt::LeftButton);
        const QStringList refused = messages();
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused.first().contains("line 2"), qPrintable(refused.first()));
        // The totals are unchanged, so a refused load leaves the worksheet as it was.
        QCOMPARE(totals->index(0, 1).data().toString(), QStringLiteral("3.5E-02"));

        const QString pdf = m_out.filePath("worksheet.pdf");
        SaveFileDialog::scriptNext({true, pdf, {}});
        w->findChild<QAction*>("mnuReport")->trigger();
        const QString text = pdfText(pdf);
        // The report gains a worksheet section with the total and the incomplete mark.
        QVERIFY2(text.contains("Intakes and their committed doses") && text.contains("3.5E-02") &&
                     text.contains("incomplete: intake 2"),
                 qPrintable(text));
    }

    // The text in words, without a window.
    void theModelSaysWhatTheSetCarries()
    {
        results::ReportHeader header;
        header.program = "Program version 3.0";
        header.limitSv = "0.05";
        results::ReportSet set;
        set.number = 7;
        // A set has four caption slots; empty ones are allowed.
        set.captions = {"Nuclide: Co-60", "", "", ""};
        set.notices = {"Warning: the table of this set is damaged"};
        set.source = QStringLiteral("Source: a table \u2013 2nd edition");
        // The same set twice, so the source appears twice but is listed once.
        const QString html = results::reportHtml(header, {set, set});
        QVERIFY(html.contains("Result set 7"));
        // Notices are shown in bold.
        QVERIFY(html.contains("<b>Warning: the table of this set is damaged</b>"));
        QVERIFY(html.contains("0.05 Sv"));
        // The source named once; a character outside Latin-1 as a reference.
        QCOMPARE(html.count("<li>"), 1);
        QVERIFY(html.contains("&#8211;"));
        // reportPageFooter takes the page number and the total.
        QCOMPARE(results::reportPageFooter(2, 9), QStringLiteral("Page 2 of 9"));
    }
};

// This test makes widgets, so it needs the full application object.
QTEST_MAIN(TestReport)
#include "test_report.moc"
