#include "app/startup.h"
#include "app/ui/splash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
