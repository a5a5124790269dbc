/*
 * Tests the help code that needs no windows: the instruction texts, the start-up tip preference,
 * the list of help documents and the launcher that starts a help viewer. Settings are redirected
 * once, in initTestCase, to a temporary folder. storeRaw writes the preference key directly, so
 * each test starts from a known stored value. Launcher tests swap in a StandInViewer program that
 * records the arguments it receives, then reset the viewer to its default. MessageBox::reset runs
 * before every test, so shown messages can be checked per test.
 */
#include "common/files.h"
#include "common/messagebox.h"
#include "help/launcher.h"
#include "help/preference.h"
#include "help/texts.h"
#include "helptestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using kvor::MessageBox;
using kvor::help::HelpLauncher;
using kvor::help::TipPreference;

namespace {
// Expected start-up text, with CRLF line ends and hanging indents on wrapped items; it is compared
// byte for byte.
const char kStartupText[] =
    "1.   Select a radionuclide either with the pull-down list or by typing in the required name.\r\n"
    "\r\n"
    "2.   Choose the subject(s).  It can be a worker, a member of the public or a combination.\r\n"
    "\r\n"
    "3.   Select the intake route(s).\r\n"
    "\r\n"
    "4.   If you have chosen inhalation select the appropriate aerosol size(s).\r\n"
    "\r\n"
    "5.   If the subject is a member of the public select the relevant age(s) at intake.\r\n"
    "\r\n"
    "6.   Choose which tissue doses are required: all tissues; those with wTs; or a customised list.\r\n"
    "\r\n"
    "7.   Choose which integration periods are required: all 10 times after intake; only 5 times after\r\n"
    "        intake (7d, 30d, 1y, 10y and to age 70y); or a customised list.\r\n"
    "\r\n"
    "8.   Click 'Add' to append your selection to the batch file, then click 'Run'.  Batch files can be\r\n"
    "        saved and retrieved.  Note, the total number of lines in all batch files is limited to 255.\r\n"
    "\r\n"
    "9.   Results can be saved in ASCII form from the Dose Coefficients Viewer.\r\n"
    "\r\n"
    "Or do items 2-7 and then double click on the radionuclide of interest to accomplish item 8.\r\n";

// The same steps as the start-up text, but with single-space numbering and items 7 and 8 each on
// one line.
const char kMenuText[] =
    "1. Select a radionuclide either with the pull-down list or by typing in the required name.\r\n\r\n"
    "2. Choose the subject(s).  It can be a worker, a member of the public or a combination.\r\n\r\n"
    "3. Select the intake route(s).\r\n\r\n"
    "4. If you have chosen inhalation select the appropriate aerosol size(s).\r\n\r\n"
    "5. If the subject is a member of the public select the relevant age(s) at intake.\r\n\r\n"
    "6. Choose which tissue doses are required: all tissues; those with wTs; or a customised list.\r\n\r\n"
    "7. Choose which integration periods are required: all 10 times after intake; only 5 times after intake "
    "(7d, 30d, 1y, 10y and to age 70y); or a customised list.\r\n\r\n"
    "8. Click 'Add' to append your selection to the batch file, then click 'Run'.  Batch files can be saved "
    "and retrieved.  Note, the total number of lines in all batch files is limited to 255.\r\n\r\n"
    "9. Results can be saved in ASCII form from the Dose Coefficients Viewer.\r\n\r\n"
    "Or do items 2-7 and then double click on the radionuclide of interest to accomplish item 8.\r\n";

// Expected print/save text, including the two blanks before some wrapped phrases; any change to
// the function's wording must be mirrored here.
const char kPrintSaveText[] =
    "1. To 'PRINT' the dose coefficients...\r\n\r\n"
    "   Clicking the 'Run' button to display the dose coefficients for the selected radionuclide.\r\n\r\n"
    "   Use the 'PRINT' button to print the coefficients.\r\n\r\n"
    "2. To 'SAVE' the dose coefficients...\r\n\r\n"
    "   Clicking the 'Run' button to display the dose coefficients for the selected radionuclide.\r\n\r\n"
    "   Use the 'SAVE' button to save the coefficients in an ASCII file.\r\n\r\n"
    "   The ASCII file can then be loaded into a speadsheet or word processor software for printing or  "
    "further calculation.\r\n\r\n"
    "   The default name of the ASCII file is RESULTS.TXT, you may find it convenient to use a more  "
    "meaningful name.\r\n\r\n"
    "   The ASCII file will be written in the folder into which you installed the viewer.\r\n";

// Program name the preference is stored under; its settings file is KVORDOSE2.conf in the
// temporary folder.
const QString kApp = QStringLiteral("KVORDOSE2");
} // namespace

class TestHelpModel : public QObject
{
    Q_OBJECT
private:
    // Holds the settings files for the whole run, so it is a member and outlives every test.
    QTemporaryDir m_settings;

    // An invalid QVariant removes the key, giving the nothing-stored case.
    void storeRaw(const QVariant& value)
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, kApp);
        if (value.isValid()) {
            store.setValue("Options/Show Tips at Startup", value);
        } else {
            store.remove("Options/Show Tips at Startup");
        }
        // Flushes the write before a TipPreference reads the same store.
        store.sync();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        // Points the settings of every later test at m_settings, so no real user settings are
        // touched.
        useTemporarySettings(m_settings);
    }

    // Clears the recorded message boxes so each test sees only its own.
    void init() { MessageBox::reset(); }

    void instructionTextsByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("start-up") << kvor::help::startupInstructionText() << QByteArray(kStartupText);
        QTest::newRow("menu") << kvor::help::menuInstructionText() << QByteArray(kMenuText);
        QTest::newRow("print/save") << kvor::help::printSaveInstructionText() << QByteArray(kPrintSaveText);
    }

    void instructionTextsByteForByte()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        // The text is converted with kvor::files::toLatin1 and compared with the byte strings
        // above, so line ends and spacing are checked exactly.
        QCOMPARE(kvor::files::toLatin1(text), expected);
    }

    void preferenceAsWholeNumber_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("value");
        // The rows trace how stored text becomes a number: only a whole number is used, so '7'
        // gives 7 and '0' gives 0, while 'yes', '' and '0.5' fall back to 1, as when nothing is
        // stored.
        QTest::newRow("nothing stored") << QVariant() << 1;
        QTest::newRow("1") << QVariant("1") << 1;
        QTest::newRow("0") << QVariant("0") << 0;
        QTest::newRow("not a number") << QVariant("yes") << 1;
        QTest::newRow("empty text") << QVariant("") << 1;
        QTest::newRow("fraction") << QVariant("0.5") << 1;
        QTest::newRow("other whole number") << QVariant("7") << 7;
    }

    void preferenceAsWholeNumber()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, value);
        storeRaw(stored);
        const TipPreference preference(kApp);
        QCOMPARE(preference.value(), value);
        // Tips show for every nonzero value, so 7 also means show.
        QCOMPARE(preference.showAtStartup(), value != 0);
    }

    void preferenceIsWrittenUnderTheProgramName()
    {
        // Starts from nothing stored, so the write below is the only source of the value.
        storeRaw(QVariant());
        const TipPreference preference(kApp);
        preference.setShowAtStartup(false);
        {
            // The scope closes this QSettings before the file check and the next write.
            const QSettings store(QSettings::NativeFormat, QSettings::UserScope, kApp);
            QCOMPARE(store.value("Options/Show Tips at Startup").toString(), QString("0"));
        }
        // The file name proves the preference is kept under kApp in the temporary folder.
        QVERIFY(QFile::exists(m_settings.filePath(kApp + ".conf")));
        QVERIFY(!preference.showAtStartup());
        preference.setShowAtStartup(true);
        const QSettings store(QSettings::NativeFormat, QSettings::UserScope, kApp);
        QCOMPARE(store.value("Options/Show Tips at Startup").toString(), QString("1"));
        // Another program name keeps its own choice.
        QVERIFY(TipPreference("SOMEOTHER").showAtStartup());
    }

    void applicationNameIsTheExecutableName()
    {
        // A default TipPreference takes the executable's name; an empty name falls back to
        // KVORDOSE2.
        QCOMPARE(TipPreference().applicationName(), QString("test_help_model"));
        QCOMPARE(TipPreference("").applicationName(), kApp);
    }

    void helpDocumentsOfTheMenuBar()
    {
        const auto& docs = kvor::help::helpDocuments();
        QStringList rows;
        for (const auto& d : docs) {
            rows << d.menuName + "|" + d.caption + "|" + d.fileName;
        }
        // Order and spelling both matter: each row gives the menu object name, the caption with
        // its shortcut marker, and the exact file name.
        QCOMPARE(rows, QStringList({"mnuImportant|&General Info|VERAVO.chm", "cmdKVOR31|&KVOR 31|KVOR31.CHM",
                                    "mnu47|K&VOR 47|KVOR47.CHM", "mnuBiokinetics|&Biokinetics|BIO.chm"}));
    }

    void viewerGetsTheDocumentPathAsOneArgument_data()
    {
        QTest::addColumn<QString>("existingFile");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("expectedName");
        // An empty existingFile means no file is created, yet opening still succeeds and passes
        // the requested name.
        QTest::newRow("missing document still starts the viewer") << ""
                                                                  << "KVOR31.CHM"
                                                                  << "KVOR31.CHM";
        QTest::newRow("document present") << "VERAVO.chm"
                                          << "VERAVO.chm"
                                          << "VERAVO.chm";
        // When the file exists in other letter case, the name on disk is passed, so BIO.chm
        // becomes bio.CHM.
        QTest::newRow("other letter case on disk") << "bio.CHM"
                                                   << "BIO.chm"
                                                   << "bio.CHM";
        // A leading backslash is dropped from the requested name.
        QTest::newRow("name with leading backslash") << "KVOR47.CHM"
                                                     << "\\KVOR47.CHM"
                                                     << "KVOR47.CHM";
    }

    void viewerGetsTheDocumentPathAsOneArgument()
    {
        QFETCH(QString, existingFile);
        QFETCH(QString, document);
        QFETCH(QString, expectedName);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // The folder path holds a blank, so the viewer must receive it as one argument, not as
        // split words.
        const QString appDir = tmp.filePath("My Programs/KVOR DOSE");
        QVERIFY(QDir().mkpath(appDir));
        if (!existingFile.isEmpty()) {
            QFile f(appDir + "/" + existingFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        StandInViewer viewer(tmp.path());
        // setViewer replaces the program that open starts; passing an empty string at the end
        // restores the default.
        HelpLauncher::setViewer(viewer.program());

        QVERIFY(HelpLauncher::open(appDir, document).ok());
        QTRY_VERIFY_WITH_TIMEOUT(viewer.called(), 10000);
        QCOMPARE(viewer.arguments(), QStringList{appDir + "/" + expectedName});
        // A successful start shows no message box.
        QVERIFY(MessageBox::takeShown().isEmpty());
        HelpLauncher::setViewer(QString());
    }

    // A page of a document reaches the viewer as one address that names both.
    void pageOfADocument_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("argumentTail");
        // Without a page the argument is a plain path. With a page it becomes a file: address
        // ending in #xchm: and the page, and a leading slash on the page is not doubled.
        QTest::newRow("no page") << ""
                                 << "/VERAVO.chm";
        QTest::newRow("page") << "charts.html"
                              << "/VERAVO.chm#xchm:/charts.html";
        QTest::newRow("page with slash") << "/keys.html"
                                         << "/VERAVO.chm#xchm:/keys.html";
    }
    void pageOfADocument()
    {
        QFETCH(QString, page);
        QFETCH(QString, argumentTail);
        QTemporaryDir tmp;
        const QString appDir = tmp.filePath("My Programs/KVOR DOSE");
        QVERIFY(QDir().mkpath(appDir));
        StandInViewer viewer(tmp.path());
        HelpLauncher::setViewer(viewer.program());
        QVERIFY(HelpLauncher::open(appDir, "VERAVO.chm", page).ok());
        QTRY_VERIFY_WITH_TIMEOUT(viewer.called(), 10000);
        // For the page row this is file: + appDir + /VERAVO.chm#xchm:/charts.html.
        const QString expected = (page.isEmpty() ? QString() : QString("file:")) + appDir + argumentTail;
        QCOMPARE(viewer.arguments(), QStringList{expected});
        HelpLauncher::setViewer(QString());
    }

    // A folder whose name holds what an address gives a meaning of its own
    // reaches the viewer escaped, so that the address names that folder.
    void aPageAddressEscapesThePath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("written");
        // A percent sign becomes %25 so that the %41 in the folder name is not read as an escape;
        // hash and question mark are escaped too, while blanks are left as they are.
        QTest::newRow("percent") << "KVOR%41" << "KVOR%2541";
        QTest::newRow("hash") << "a#b" << "a%23b";
        QTest::newRow("question mark") << "why?" << "why%3F";
        QTest::newRow("blank") << "My Programs" << "My Programs";
    }
    void aPageAddressEscapesThePath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, written);
        // viewerArgument builds the address without starting anything, so it can be checked
        // directly.
        QCOMPARE(HelpLauncher::viewerArgument("/opt/" + folder, "VERAVO.chm", "charts.html"),
                 "file:/opt/" + written + "/VERAVO.chm#xchm:/charts.html");
    }

    void viewerThatCannotBeStartedIsReported()
    {
        QTemporaryDir tmp;
        // A path inside a fresh temporary folder that was never created, so the start fails.
        HelpLauncher::setViewer(tmp.filePath("no-such-viewer"));
        const kvor::Status opened = HelpLauncher::open(tmp.path(), "VERAVO.chm");
        QVERIFY(!opened);
        // Failure comes back as a Status of kind CannotStart with one fixed reason.
        QCOMPARE(opened.kind(), kvor::ErrorKind::CannotStart);
        QCOMPARE(opened.reasons(), QStringList{"Error opening help file."});
        // The system's own words are kept beside the message, not in it.
        QVERIFY(!opened.errors().at(0).systemReason.isEmpty());
        // The launcher shows no message itself and leaves that to its caller.
        QVERIFY(MessageBox::shown().isEmpty());
        HelpLauncher::setViewer(QString());
        // After an empty setViewer the default viewer is xchm.
        QCOMPARE(HelpLauncher::viewer(), QString("xchm"));
    }
};

QTEST_GUILESS_MAIN(TestHelpModel)
#include "test_help_model.moc"
