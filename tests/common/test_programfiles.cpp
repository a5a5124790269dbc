/*
 * Checks that programfiles::ownFileAt recognises the program's own files, returning the program's
 * name for such a path and nothing for any other path. initTestCase builds, inside one temporary
 * root kept for the whole run, an application folder holding a file for each name from
 * programfiles::names(), plus a separate folder of the user's. Later tests add links there that
 * stay until the run ends. Matching ignores case, follows links both to a file and to a folder,
 * and also covers the per-user settings file and translations.
 */
#include "common/programfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace kvor;

class TestProgramFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_app;   // the application folder, holding the program's files
    QString m_other; // a folder of the user's

    // A failed QVERIFY here records the failure but returns only from this helper.
    static void touch(const QString& path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_app = m_root.filePath(QStringLiteral("app"));
        m_other = m_root.filePath(QStringLiteral("documents"));
        QVERIFY(QDir().mkpath(m_app));
        QVERIFY(QDir().mkpath(m_other));
        for (const QString& name : programfiles::names()) {
            touch(QDir(m_app).filePath(name));
        }
    }

    void everyOwnFileIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : programfiles::names()) {
            QTest::newRow(qPrintable(name)) << name;
            // Each program name gives three rows: as listed, in lower case and in upper case; the
            // suffix keeps the row tags distinct.
            QTest::newRow(qPrintable(name.toLower() + " lower")) << name.toLower();
            QTest::newRow(qPrintable(name.toUpper() + " upper")) << name.toUpper();
        }
    }

    void everyOwnFileIsRefused()
    {
        QFETCH(QString, name);
        const auto own = programfiles::ownFileAt(QDir(m_app).filePath(name), {m_app});
        QVERIFY(own);
        // The name returned only has to match the asked name when case is ignored.
        QCOMPARE(own->toLower(), name.toLower());
    }

    void theUsersFilesAreNot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("results.txt") << QDir(m_app).filePath(QStringLiteral("results.txt"));
        QTest::newRow("a program name elsewhere") << QDir(m_other).filePath(QStringLiteral("dose.csv"));
        // Starting with a program name is not enough; the whole name must match.
        QTest::newRow("a longer name") << QDir(m_app).filePath(QStringLiteral("dose.csv.bak"));
    }

    void theUsersFilesAreNot()
    {
        QFETCH(QString, path);
        QVERIFY(!programfiles::ownFileAt(path, {m_app}));
    }

    void aLinkToAnOwnFileIsRefused()
    {
        const QString link = QDir(m_other).filePath(QStringLiteral("mine.so"));
        QVERIFY(QFile::link(QDir(m_app).filePath(QStringLiteral("libreadcd.so")), link));
        // The link's own name is not a program name; the result is the name of the file the link
        // leads to. value_or turns a missing result into an empty string for the comparison.
        QCOMPARE(programfiles::ownFileAt(link, {m_app}).value_or(QString()), QStringLiteral("libreadcd.so"));
    }

    void theFolderReachedThroughALinkIsTheSame()
    {
        const QString linkedFolder = m_root.filePath(QStringLiteral("linked"));
        QVERIFY(QFile::link(m_app, linkedFolder));
        // Both ways round: a file asked for through a linked folder, and a folder list given as
        // the link itself.
        QVERIFY(programfiles::ownFileAt(QDir(linkedFolder).filePath(QStringLiteral("Dose.CSV")), {m_app}));
        QVERIFY(
            programfiles::ownFileAt(QDir(m_app).filePath(QStringLiteral("KVORDOSE.INI")), {linkedFolder}));
    }

    void aPerUserFolderCountsTheFolderItsLinksLeadTo()
    {
        const QString user = m_root.filePath(QStringLiteral("user"));
        QVERIFY(QDir().mkpath(user));
        QVERIFY(
            QFile::link(QDir(m_app).filePath(QStringLiteral("dose.csv")), QDir(user).filePath("dose.csv")));
        // The user folder holds a link into the application folder, so the returned list counts
        // the application folder too. A file there is refused even though only the user folder was
        // given, and the user folder itself also counts.
        const QStringList folders = programfiles::folders(user);
        QVERIFY(programfiles::ownFileAt(QDir(m_app).filePath(QStringLiteral("BIO.chm")), folders));
        QVERIFY(programfiles::ownFileAt(QDir(user).filePath(QStringLiteral("kvordose.out")), folders));
    }

    // The per-user settings file lies outside the folders yet is the
    // program's, directly and through a link; so is a translation.
    void theSettingsAndTranslationsAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("settings file") << "settings";
        QTest::newRow("settings file through a link") << "link";
        QTest::newRow("translation") << "kvordose.qm";
        QTest::newRow("translation of a language") << "KVORDOSE_de.qm";
    }
    void theSettingsAndTranslationsAreRefused()
    {
        QFETCH(QString, kind);
        // Points user-scope settings into the temporary root, so the test never touches the real
        // settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_root.filePath("config"));
        const QString settings = programfiles::userSettingsFile();
        QVERIFY(settings.startsWith(m_root.filePath("config")));
        QString target = settings;
        if (kind == "link") {
            QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
            touch(settings);
            target = QDir(m_other).filePath("settings-link.conf");
            // A link left by an earlier data row is removed first, since QFile::link fails when
            // its new name already exists.
            QFile::remove(target);
            QVERIFY(QFile::link(settings, target));
        } else if (kind != "settings") {
            target = QDir(m_app).filePath(kind);
        }
        const auto own = programfiles::ownFileAt(target, {m_app});
        QVERIFY(own);
        // A translation is known by its own name; the settings file, directly or through the link,
        // is known by the settings file's name.
        QCOMPARE(*own, kind.endsWith(".qm") ? kind : QFileInfo(settings).fileName());
        // A file in a user folder that is named like a settings file is not the program's.
        QVERIFY(!programfiles::ownFileAt(QDir(m_other).filePath("kvordose.conf"), {m_app}));
    }

    void theMessageNamesTheFile()
    {
        // The message must name the full path and say that nothing was written.
        const QString text = programfiles::refusalMessage(QStringLiteral("/x/libreadcd.so"), "libreadcd.so");
        QVERIFY(text.contains(QStringLiteral("/x/libreadcd.so")));
        QVERIFY(text.contains(QStringLiteral("nothing was written")));
    }
};

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "test_programfiles.moc"
