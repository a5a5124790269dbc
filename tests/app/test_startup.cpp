#include "app/startup.h"
#include "app/ui/formmain.h"
#include "app/ui/shell.h"
#include "app/ui/splash.h"
#include "common/messagebox.h"
#include "help/preference.h"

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

using namespace kvor;

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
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
        QVERIFY(QFile::link(target, dir.filePath("datapath.dat")));
        ui::SplashWindow splash(dir.path());
        QCOMPARE(readAll(target), QByteArray("not yours\r\n"));
        QVERIFY(!QFileInfo(dir.filePath("datapath.dat")).isSymLink());
        QCOMPARE(readAll(dir.filePath("datapath.dat")),
                 QDir::toNativeSeparators(dir.path()).toLatin1() + "\r\n");
    }

    // What a stopped engine left is gone at the next start; the results are not.
    void staleEngineOutputIsRemovedAtStart_data()
    {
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
            write(dir.filePath(name), QByteArray(1 << 20, 'x'));
        }
        ui::SplashWindow splash(dir.path());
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
        QTemporaryDir dir;
        QTemporaryDir home;
        const QString program = dir.filePath("KVORDOSE2");
        QVERIFY(QFile::copy(QDir(KVOR_APP_DIR).filePath("KVORDOSE2"), program));
        int display = 90;
        while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(display))) {
            ++display;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString(":%1").arg(display));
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
        QCOMPARE(copy.exitCode(), 1);
        const QByteArray said = copy.readAllStandardError();
        QVERIFY2(said.contains("could not connect to display"), said.constData());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"KVORDOSE2"});
        QVERIFY(!QFileInfo::exists(home.filePath("core")));
    }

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
        QVERIFY(splash.timer()->isSingleShot());
        QCOMPARE(splash.timer()->interval(), 1000);
        QVERIFY(splash.timer()->isActive());
    }

    // Started just after a whole second of the clock: a timer that rounds its
    // wake-up to a round time would come up to 50 ms early there.
    void theMainWindowComesNotBeforeOneSecond()
    {
        QTemporaryDir dir;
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
        QTest::qWait(600);
        QCOMPARE(visibleMainWindows(), 0);
        QVERIFY(MessageBox::shown().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(main, 3000);
        QVERIFY2(shownAt >= 1000, qPrintable(QString::number(shownAt)));
        QCOMPARE(visibleMainWindows(), 1);
        QVERIFY(!splash || !splash->isVisible());
        QCOMPARE(main->findChild<QAbstractItemView*>("ListView1")->model()->rowCount(), 738);
        QVERIFY(!main->findChild<QPushButton*>("cmdSave")->isEnabled());
        QTRY_COMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("The folder cannot be written."));
        QCOMPARE(MessageBox::shown().at(0).icon, MessageBox::Exclamation);
        delete main;
        MessageBox::reset();
    }

    void exitDeletesTheResultsFileInAnyCase()
    {
        QTemporaryDir dir;
        QVERIFY(!startup::exitFileSteps(dir.path())); // nothing to delete: the program ends at once
        QFile f(dir.filePath("KVORDOSE.OUT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(startup::exitFileSteps(dir.path()));
        QVERIFY(!QFile::exists(dir.filePath("KVORDOSE.OUT")));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
