/*
 * Tests the program's start and end on temporary folders: how translations are gathered and
 * chosen, what the splash window writes and removes when it is built, when the main window follows
 * the splash, how a start without a display ends, and what exit deletes. The tests that build a
 * MainWindow first point QSettings' user scope at their own temporary folder and turn off the
 * start-up tip preference there. Any translator a test installs is removed before it returns, so
 * the next test sees the program's English. Each test works in fresh temporary folders, so no test
 * depends on another's files.
 */
#include "app/startup.h"
#include "app/ui/formmain.h"
#include "app/ui/shell.h"
#include "app/ui/splash.h"
#include "common/messagebox.h"
#include "help/preference.h"
#include "results/resultsmessages.h"
#include "run/runmessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTranslator>

using namespace kvor;

namespace {
// Returns the marker "<missing>" when the file cannot be opened, so that a comparison against
// expected contents fails with a visible reason and never matches an absent or empty file by
// accident.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

// Each test gets its own temporary folders; the widget tests need the QApplication made by
// QTEST_MAIN.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // The texts the models return as reasons are the user's as much as the
    // windows' captions: one of each subsystem is gathered for translation.
    void everySubsystemsTextsAreGathered_data()
    {
        // One known text per subsystem; the test looks for it as a whole source element of the
        // translation source.
        QTest::addColumn<QString>("text");
        QTest::newRow("main window") << "INTAKE";
        QTest::newRow("unit choice") << "Sievert(Sv)";
        QTest::newRow("about") << "KVOR Database of Dose Coefficients: Workers and Members of the Public";
        QTest::newRow("batch tool tip") << "adult worker";
        QTest::newRow("run cycle") << "The Batch File is Empty !";
        QTest::newRow("run status") << "Running";
        QTest::newRow("results reader") << "Cannot find Results file";
        QTest::newRow("charts") << "Choose two or more sets in the list of sets to compare them.";
        QTest::newRow("stored batches") << "Could not read the KVORDOSE.INI file";
        QTest::newRow("help") << "Error opening help file.";
        QTest::newRow("engine data") << "No description of the engine and its data: %1 is missing.";
        QTest::newRow("application folder") << "The folder %1 could not be created: %2.";
        QTest::newRow("files") << "the file was not written completely";
        // The ampersand is written in its escaped form because the search runs on the XML text of
        // the translation source.
        QTest::newRow("viewer menu") << "&amp;Hide Periods and Organs Without Values";
        QTest::newRow("chart pane") << "Compare sets";
        QTest::newRow("printing") << "Sets chosen in the list";
        QTest::newRow("stored-batch dialog") << "Enter an identifying comment for the batch data file:";
    }
    void everySubsystemsTextsAreGathered()
    {
        QFETCH(QString, text);
        // For example, "INTAKE" is searched for as <source>INTAKE</source>, so a text that only
        // appears inside a longer source does not pass.
        const QByteArray source = "<source>" + text.toUtf8() + "</source>";
        QVERIFY2(readAll(KVOR_TRANSLATION_SOURCE).contains(source), source.constData());
    }

    // A translation reaches the windows' texts (classes in nested namespaces
    // included) and the models' messages: each comes back in the brackets
    // of the marking translation.
    void aTranslationReachesEveryKindOfText()
    {
        // The marking translation returns every text wrapped in square brackets, so an
        // untranslated text shows up without them.
        startup::ProgramTranslator marked;
        QVERIFY(marked.load(QStringLiteral(KVOR_MARKED_TRANSLATION)));
        QVERIFY(QCoreApplication::installTranslator(&marked));
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        help::TipPreference().setShowAtStartup(false);
        {
            ui::MainWindow main(dir.path());
            main.load();
            QCOMPARE(main.findChild<QPushButton*>("cmdAdd")->text(), QString("[Add]"));
            QCOMPARE(main.findChild<QLabel*>("lblStatus")->text(), QString("[Idle]"));
        }
        // Model messages are asked for outside any window, showing they are translated when called
        // rather than when a window is built.
        QCOMPARE(runmessages::batchEmpty(), QString("[The Batch File is Empty !]"));
        QCOMPARE(resultsmessages::cannotFind(), QString("[Cannot find Results file]"));
        QVERIFY(QCoreApplication::removeTranslator(&marked));
        // Once the translator is removed, the same call gives English again, so the message is not
        // cached.
        QCOMPARE(runmessages::batchEmpty(), QString("The Batch File is Empty !"));
    }

    // With the translation made by the build loaded every caption is as
    // before: the English texts are the program's own.
    void startsWithItsTranslationLoaded()
    {
        QTranslator translator;
        // The returned result has ok(); the translation is taken from the program's Qt resources,
        // so a damaged file on disk cannot stand in for it.
        QVERIFY(startup::loadTranslation(translator).ok());
        QVERIFY(!translator.isEmpty());
        // From the program itself: no file on disk, damaged or not, takes part.
        QCOMPARE(translator.filePath(), QString(":/translations/kvordose.qm"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        help::TipPreference().setShowAtStartup(false);
        ui::MainWindow main(dir.path());
        main.load();
        QCOMPARE(main.windowTitle(),
                 QString("KVOR Database of Dose Coefficients: Workers and Members of the Public"));
        QCOMPARE(main.findChild<QPushButton*>("cmdAdd")->text(), QString("Add"));
        QCOMPARE(main.findChild<QAbstractButton*>("radUnitsSieverts")->text(), QString("Sievert(Sv)"));
        QVERIFY(QCoreApplication::removeTranslator(&translator));

        QTranslator none;
        // Pointed at the empty temporary folder as where to look, loading reports failure.
        QVERIFY(!startup::loadTranslation(none, dir.path()));
    }

    // The translation follows the locale: German captions and messages in a
    // German one; the program's own English in any other, exactly as before.
    void captionsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("sievert");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("cancel"); // Qt's own text of a standard button, in the program's language
        const QString englishTitle("KVOR Database of Dose Coefficients: Workers and Members of the Public");
        const QString germanTitle("KVOR-Datenbank der Dosiskoeffizienten: beruflich exponierte Personen und "
                                  "Einzelpersonen der Bevölkerung");
        // A second German region shows that the language, not the whole locale name, selects the
        // translation.
        QTest::newRow("de_DE") << "de_DE" << germanTitle << "Hinzufügen"
                               << "Sievert (Sv)"
                               << "Die Stapeldatei ist leer!"
                               << "Abbrechen";
        QTest::newRow("de_AT") << "de_AT" << germanTitle << "Hinzufügen"
                               << "Sievert (Sv)"
                               << "Die Stapeldatei ist leer!"
                               << "Abbrechen";
        QTest::newRow("en_US") << "en_US" << englishTitle << "Add"
                               << "Sievert(Sv)"
                               << "The Batch File is Empty !"
                               << "Cancel";
        QTest::newRow("en_GB") << "en_GB" << englishTitle << "Add"
                               << "Sievert(Sv)"
                               << "The Batch File is Empty !"
                               << "Cancel";
        QTest::newRow("fr_FR") << "fr_FR" << englishTitle << "Add"
                               << "Sievert(Sv)"
                               << "The Batch File is Empty !"
                               << "Cancel"; // no French of the program: no French of Qt
    }
    void captionsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QString, add);
        QFETCH(QString, sievert);
        QFETCH(QString, empty);
        QFETCH(QString, cancel);
        // The locale is changed only while the translators load and is put back before the window
        // is built, so the captions prove that the choice made at load time sticks.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        startup::ProgramTranslator translator;
        QVERIFY(startup::loadTranslation(translator).ok());
        QTranslator qtTexts;
        // Qt's English is empty: nothing to install.
        const bool qtTranslated = startup::loadQtTranslation(qtTexts, translator.language()).ok() && !qtTexts.isEmpty();
        QLocale::setDefault(before);
        QVERIFY(QCoreApplication::installTranslator(&translator));
        if (qtTranslated) {
            QVERIFY(QCoreApplication::installTranslator(&qtTexts));
        }
        // Qt's own standard-button text is looked up in its QPlatformTheme context, which shows
        // whether Qt's translation matches the program's language.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        help::TipPreference().setShowAtStartup(false);
        {
            ui::MainWindow main(dir.path());
            main.load();
            QCOMPARE(main.windowTitle(), title);
            QCOMPARE(main.findChild<QPushButton*>("cmdAdd")->text(), add);
            QCOMPARE(main.findChild<QAbstractButton*>("radUnitsSieverts")->text(), sievert);
            QCOMPARE(runmessages::batchEmpty(), empty);
        }
        QVERIFY(QCoreApplication::removeTranslator(&translator));
        if (qtTranslated) {
            QVERIFY(QCoreApplication::removeTranslator(&qtTexts));
        }
    }

    // Building the splash writes both start-up files into an empty folder: the settings file with
    // CRLF lines and a stored-batch count of 0, and datapath.dat holding the folder's native path
    // in Latin-1 followed by CRLF.
    void firstStartCreatesTheSettingsFileAndDataPath()
    {
        QTemporaryDir dir;
        ui::SplashWindow splash(dir.path());
        QCOMPARE(readAll(dir.filePath("KVORDOSE.INI")),
                 QByteArray("[KVORDOSE]\r\nLoadSplashScreen = False\r\nNumStoredBatchFiles = 0\r\n"));
        QCOMPARE(readAll(dir.filePath("datapath.dat")),
                 QDir::toNativeSeparators(dir.path()).toLatin1() + "\r\n");
        QCOMPARE(splash.objectName(), QString("frmSplash"));
        QCOMPARE(splash.findChild<QLabel*>("lblCompanyProduct")->text(),
                 QString("The KVOR  Database of Dose Coefficients Workers and Members of the Public"));
        QCOMPARE(splash.findChild<QLabel*>("lblVersion")->text(), QString("Version: 3.0"));
        QVERIFY(splash.findChild<QLabel*>("imgLogo"));
        QVERIFY(splash.findChild<QLabel*>("lblCompany"));
    }

    void anExistingSettingsFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("upper case") << "KVORDOSE.INI";
        QTest::newRow("lower case") << "kvordose.ini";
    }
    // In either case the existing settings file is kept byte for byte, and the count of two files
    // shows that no second one is made in the other case; datapath.dat is still rewritten to the
    // one line of the current folder.
    void anExistingSettingsFileIsLeftAlone()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("anything at all\n");
        f.close();
        QFile d(dir.filePath("datapath.dat"));
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write("an old path and more\r\nsecond line\r\n");
        d.close();
        ui::SplashWindow splash(dir.path());
        QCOMPARE(readAll(dir.filePath(name)), QByteArray("anything at all\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
        QCOMPARE(readAll(dir.filePath("datapath.dat")),
                 QDir::toNativeSeparators(dir.path()).toLatin1() + "\r\n");
    }

    // A rewrite of the settings file killed before its commit leaves its new
    // file behind; the next start removes exactly those and nothing else.
    void leftoversOfAKilledRewriteAreRemoved_data()
    {
        // Read from the rows: only a hidden regular file named after the settings file, in either
        // case, followed by lower-case ".kvor" and exactly seven lower-case letters or digits is
        // removed; for example ".KVORDOSE.INI.kvor01x9zk3" has seven and goes, while "kvor1x9zk3"
        // has six and stays.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // file, link or folder
        QTest::addColumn<bool>("removed");
        QTest::newRow("new file") << ".KVORDOSE.INI.kvor01x9zk3"
                                  << "file" << true;
        QTest::newRow("all digits") << ".KVORDOSE.INI.kvor0000000"
                                    << "file" << true;
        QTest::newRow("lower-case name") << ".kvordose.ini.kvorzzzzzzz"
                                         << "file" << true;
        QTest::newRow("six digits") << ".KVORDOSE.INI.kvor1x9zk3"
                                    << "file" << false;
        QTest::newRow("eight digits") << ".KVORDOSE.INI.kvor1x9zk3ab"
                                      << "file" << false;
        QTest::newRow("no digits") << ".KVORDOSE.INI.kvor"
                                   << "file" << false;
        QTest::newRow("capital digits") << ".KVORDOSE.INI.kvorABCDEFG"
                                        << "file" << false;
        QTest::newRow("capital mark") << ".KVORDOSE.INI.KVOR0000000"
                                      << "file" << false;
        QTest::newRow("the user's .bak") << ".KVORDOSE.INI.bak"
                                         << "file" << false;
        QTest::newRow("the user's .backup") << ".KVORDOSE.INI.backup"
                                            << "file" << false;
        QTest::newRow("the user's .old") << ".kvordose.ini.old"
                                         << "file" << false;
        QTest::newRow("not hidden") << "KVORDOSE.INI.kvor0000abc"
                                    << "file" << false;
        QTest::newRow("another file's") << ".datapath.dat.kvor0000abc"
                                        << "file" << false;
        QTest::newRow("a link") << ".KVORDOSE.INI.kvor0000abc"
                                << "link" << false;
        QTest::newRow("a folder") << ".KVORDOSE.INI.kvor0000abc"
                                  << "folder" << false;
    }
    void leftoversOfAKilledRewriteAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        QFile settings(dir.filePath("KVORDOSE.INI"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[KVORDOSE]\r\n");
        settings.close();
        QFile target(dir.filePath("target"));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.close();
        const QString path = dir.filePath(name);
        if (kind == "file") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else if (kind == "link") {
            // The link points at a plain file that must outlive the clean-up.
            QVERIFY(QFile::link(target.fileName(), path));
        } else {
            QVERIFY(QDir(dir.path()).mkdir(name));
        }
        QVERIFY(startup::ensureSettingsFile(dir.path()));
        // exists() follows links, so isSymLink() is also checked to see that a link itself is
        // still there.
        QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
        QCOMPARE(readAll(dir.filePath("KVORDOSE.INI")), QByteArray("[KVORDOSE]\r\n"));
        // Removing or keeping a leftover never touches what a link points at.
        QVERIFY(QFileInfo::exists(target.fileName()));
    }

    // datapath.dat as a link: the link is replaced, its target left as it was.
    void dataPathAsALinkLeavesItsTarget()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("somebody-elses.txt");
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("not yours\r\n");
        t.close();
        // datapath.dat is made a link into another folder before the splash writes it.
        QVERIFY(QFile::link(target, dir.filePath("datapath.dat")));
        ui::SplashWindow splash(dir.path());
        QCOMPARE(readAll(target), QByteArray("not yours\r\n"));
        // The link is replaced by a plain file, not written through, so the other folder's file
        // keeps its text.
        QVERIFY(!QFileInfo(dir.filePath("datapath.dat")).isSymLink());
        QCOMPARE(readAll(dir.filePath("datapath.dat")),
                 QDir::toNativeSeparators(dir.path()).toLatin1() + "\r\n");
    }

    // What a stopped engine left is gone at the next start; the results are not.
    void staleEngineOutputIsRemovedAtStart_data()
    {
        // The match ignores case, and a link under the name is removed itself, never its target.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("link");
        QTest::newRow("as the engine names it") << "KVORDOSE.OUT.part" << false;
        QTest::newRow("in another case") << "kvordose.out.PART" << false;
        QTest::newRow("a link") << "KVORDOSE.OUT.part" << true;
    }
    void staleEngineOutputIsRemovedAtStart()
    {
        QFETCH(QString, name);
        QFETCH(bool, link);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write(dir.filePath("KVORDOSE.OUT"), "results of the last run\r\n");
        if (link) {
            write(elsewhere.filePath("kept.txt"), "not the engine's");
            QVERIFY(QFile::link(elsewhere.filePath("kept.txt"), dir.filePath(name)));
        } else {
            // A one-mebibyte file (1 << 20 = 1048576 bytes) of filler.
            write(dir.filePath(name), QByteArray(1 << 20, 'x'));
        }
        ui::SplashWindow splash(dir.path());
        // Both checks are needed because exists() alone would miss a link left behind whose target
        // is still there.
        QVERIFY(!QFileInfo(dir.filePath(name)).exists() && !QFileInfo(dir.filePath(name)).isSymLink());
        QCOMPARE(readAll(dir.filePath("KVORDOSE.OUT")), QByteArray("results of the last run\r\n"));
        if (link) {
            QCOMPARE(readAll(elsewhere.filePath("kept.txt")), QByteArray("not the engine's"));
        }
    }

    // No display to show the windows on: the program says so and ends with a
    // failure status, not with an abort and a core dump, and touches nothing.
    void noDisplayEndsTheStartInWords()
    {
        // The program is copied into an empty folder, so after the failed start its own file must
        // be the only entry.
        QTemporaryDir dir;
        QTemporaryDir home;
        const QString program = dir.filePath("KVORDOSE2");
        QVERIFY(QFile::copy(QDir(KVOR_APP_DIR).filePath("KVORDOSE2"), program));
        // Finds a free X display number by probing for its socket starting at 90; for example, if
        // X90 and X91 exist the program gets ":92".
        int display = 90;
        while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(display))) {
            ++display;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString(":%1").arg(display));
        // The xcb platform is forced and WAYLAND_DISPLAY removed, so Qt cannot fall back to
        // another display.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("WAYLAND_DISPLAY");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path());
        QProcess copy;
        copy.setProcessEnvironment(env);
        copy.setWorkingDirectory(home.path());
        copy.start(program, {});
        QVERIFY(copy.waitForFinished(30000));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 1 rather than a crash.
        QCOMPARE(copy.exitCode(), 1);
        const QByteArray said = copy.readAllStandardError();
        QVERIFY2(said.contains("could not connect to display"), said.constData());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"KVORDOSE2"});
        // The working directory is the temporary home, where a core dump would land.
        QVERIFY(!QFileInfo::exists(home.filePath("core")));
    }

    // The folder does not exist and is not created, yet the splash still emits elapsed within
    // three seconds.
    void unwritableFolderStillStarts()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("no/such/folder");
        ui::SplashWindow splash(missing);
        QVERIFY(!QFile::exists(missing));
        QSignalSpy elapsed(&splash, &ui::SplashWindow::elapsed);
        QVERIFY(elapsed.wait(3000));
    }

    void theMainWindowMayComeAfterOneSecond()
    {
        QTemporaryDir dir;
        ui::SplashWindow splash(dir.path());
        // One single-shot timer of 1000 ms runs from construction.
        QVERIFY(splash.timer()->isSingleShot());
        QCOMPARE(splash.timer()->interval(), 1000);
        QVERIFY(splash.timer()->isActive());
    }

    // Started just after a whole second of the clock: a timer that rounds its
    // wake-up to a round time would come up to 50 ms early there.
    void theMainWindowComesNotBeforeOneSecond()
    {
        QTemporaryDir dir;
        // The phase is the milliseconds past a whole second of the monotonic clock; the loop
        // sleeps in 0.2 ms steps until it reads 30, and waits for the next second if it misses it.
        const auto phase = [] {
            QElapsedTimer now;
            now.start();
            return now.msecsSinceReference() % 1000;
        };
        while (phase() != 30) {
            QThread::usleep(200);
        }
        QElapsedTimer clock;
        clock.start();
        ui::SplashWindow splash(dir.path());
        QSignalSpy elapsed(&splash, &ui::SplashWindow::elapsed);
        QVERIFY(elapsed.wait(3000));
        // The clock starts before the splash is built, so the elapsed time covers the whole wait.
        QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    }

    // The main window is built while the splash is up; it must still come only
    // when the second is over, and loaded.
    void theSplashThenTheLoadedMainWindow()
    {
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        help::TipPreference().setShowAtStartup(false);
        MessageBox::reset();
        // Counts visible top-level main windows by their object name.
        auto visibleMainWindows = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                n += w->objectName() == "FormMain" && w->isVisible() ? 1 : 0;
            }
            return n;
        };
        QElapsedTimer clock;
        clock.start();
        QPointer<ui::MainWindow> main;
        qint64 shownAt = -1;
        QPointer<ui::SplashWindow> splash =
            ui::startWindows(dir.path(), "The folder cannot be written.", [&](ui::MainWindow* window) {
                main = window;
                shownAt = clock.elapsed();
            });
        QVERIFY(splash->isVisible());
        // At 600 ms the main window is built but not yet visible, and no message has been shown.
        QTest::qWait(600);
        QCOMPARE(visibleMainWindows(), 0);
        QVERIFY(MessageBox::shown().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(main, 3000);
        QVERIFY2(shownAt >= 1000, qPrintable(QString::number(shownAt)));
        QCOMPARE(visibleMainWindows(), 1);
        QVERIFY(!splash || !splash->isVisible());
        // The list model is filled at showing time, so the window arrives already loaded.
        QCOMPARE(main->findChild<QAbstractItemView*>("ListView1")->model()->rowCount(), 738);
        QVERIFY(!main->findChild<QPushButton*>("cmdSave")->isEnabled());
        // The message comes only after the main window, and only once.
        QTRY_COMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("The folder cannot be written."));
        QCOMPARE(MessageBox::shown().at(0).icon, MessageBox::Exclamation);
        // The main window is deleted here, and the message log cleared, so neither leaks into
        // later tests.
        delete main;
        MessageBox::reset();
    }

    // What a program killed while replacing a working file leaves beside it
    // goes at the next start; other files that merely look alike stay.
    void leftoversOfKilledWritesGoAtStart_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<bool>("removed");
        // Rows cover the working files datapath.dat, the engine input and the settings file, plus
        // names that only look alike.
        QTest::newRow("data path") << ".datapath.dat.kvor01k3x9z" << true;
        QTest::newRow("engine input") << ".KVORDOSE.IN.kvor00000a0" << true;
        QTest::newRow("settings file") << ".KVORDOSE.INI.kvor0000zz9" << true;
        QTest::newRow("not a leftover's suffix") << ".datapath.dat.bak-1" << false;
        QTest::newRow("the user's own") << "datapath.dat.old" << false;
    }
    void leftoversOfKilledWritesGoAtStart()
    {
        QFETCH(QString, leftover);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        QFile f(dir.filePath(leftover));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("half written");
        f.close();
        ui::SplashWindow splash(dir.path());
        // datapath.dat is checked too, since removing leftovers must not stop it being written.
        QCOMPARE(QFile::exists(dir.filePath(leftover)), !removed);
        QVERIFY(QFile::exists(dir.filePath("datapath.dat")));
    }

    // A splash closed before its second leaves no program running without a
    // window: the main window comes at once.
    void aSplashClosedEarlyBringsTheMainWindowAtOnce()
    {
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        help::TipPreference().setShowAtStartup(false);
        MessageBox::reset();
        QPointer<ui::MainWindow> main;
        int shownTimes = 0;
        QElapsedTimer clock;
        QPointer<ui::SplashWindow> splash =
            ui::startWindows(dir.path(), QString(), [&](ui::MainWindow* window) {
                main = window;
                ++shownTimes;
            });
        // The splash is closed 100 ms into its second, well before the timer.
        QTest::qWait(100);
        clock.start();
        QVERIFY(splash->close());
        QTRY_VERIFY_WITH_TIMEOUT(main, 500);
        // The main window must follow the close within 500 ms instead of waiting for the timer.
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(main->isVisible());
        // The closed splash is deleted, which nulls the QPointer.
        QTRY_VERIFY(!splash);
        // Shown once only, though the second would have been over by now.
        QTest::qWait(1100);
        // The timer's later firing must not show the main window a second time.
        QCOMPARE(shownTimes, 1);
        delete main;
    }

    void exitDeletesTheResultsFileInAnyCase()
    {
        QTemporaryDir dir;
        // exitFileSteps reports whether it has a results file to delete; once one exists it
        // returns true and the file is gone.
        QVERIFY(!startup::exitFileSteps(dir.path())); // nothing to delete: the program ends at once
        QFile f(dir.filePath("KVORDOSE.OUT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(startup::exitFileSteps(dir.path()));
        QVERIFY(!QFile::exists(dir.filePath("KVORDOSE.OUT")));
    }
};

// QTEST_MAIN makes a QApplication, which the splash and main windows require.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
