/*
 * Checks how the program picks the folder it works in and how prepare sets up a per-user folder:
 * symbolic links to the program's shared files, placed beside the user's own working files. Each
 * test starts from a program folder rebuilt by init(), holding every shared file with its own name
 * as content. prepare returns its problems as sentences, empty on success; the tests check that
 * links are made once and kept, that wrong, dangling or differently cased links are replaced, and
 * that failures are worded with their paths and reasons.
 */
#include "app/appfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kvor::appfolder;

namespace {
// The link itself, not what it points to: a link made afresh is a new entry.
ino_t linkInode(const QString& path)
{
    // Zero-initialised; 0 is returned when lstat fails, which the tests treat as no entry.
    struct stat st
    {
    };
    // lstat reads the link itself, so a link that prepare removed and made again would show a new
    // inode.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

bool writeFile(const QString& path, const QByteArray& bytes = "x")
{
    // True only when the file opens and every byte is written.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

class TestAppFolder : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    QString m_program;

private slots:
    void init()
    {
        // Rebuilt for each test because one test removes BIO.chm from it.
        m_program = m_tmp.filePath("program");
        QDir(m_program).removeRecursively();
        QVERIFY(QDir().mkpath(m_program));
        for (const QString& name : sharedFiles()) {
            QVERIFY(writeFile(m_program + "/" + name, name.toUtf8()));
        }
    }

    void aWritableCopyWorksWhereItLies()
    {
        // A writable program folder is used in place; the per-user folder is not even created.
        const Choice choice = choose(m_program, m_tmp.filePath("data-unused"));
        QCOMPARE(choice.folder, m_program);
        QVERIFY(!choice.perUser);
        QVERIFY(choice.problems.isEmpty());
        QVERIFY(!QFileInfo::exists(m_tmp.filePath("data-unused")));
    }

    void dataHomeFollowsXdg_data()
    {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute") << QByteArray("/srv/data home") << QString("/srv/data home");
        // A relative XDG_DATA_HOME is ignored and the default under the home folder is used.
        QTest::newRow("relative is ignored") << QByteArray("data") << QDir::homePath() + "/.local/share";
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/share";
    }
    void dataHomeFollowsXdg()
    {
        QFETCH(QByteArray, xdg);
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        if (xdg.isEmpty()) {
            qunsetenv("XDG_DATA_HOME");
        } else {
            qputenv("XDG_DATA_HOME", xdg);
        }
        QTEST(dataHome(), "expected");
        qputenv("XDG_DATA_HOME", saved);
        // The per-user folder is the data home plus "/KVORDOSE", spaces kept.
        QCOMPARE(perUserFolder("/a b"), QString("/a b/KVORDOSE"));
    }

    void preparedOnceAndReused()
    {
        const QString user = m_tmp.filePath("data one/KVORDOSE");
        QVERIFY(prepare(m_program, user).isEmpty());
        for (const QString& name : sharedFiles()) {
            const QFileInfo link(user + "/" + name);
            QVERIFY2(link.isSymLink(), qPrintable(name));
            QCOMPARE(link.symLinkTarget(), m_program + "/" + name);
        }
        // Working files of its own stay; the links are left as they are.
        QVERIFY(writeFile(user + "/KVORDOSE.INI", "[KVORDOSE]\r\n"));
        const ino_t made = linkInode(user + "/dose.csv");
        QVERIFY(made != 0);
        QVERIFY(prepare(m_program, user).isEmpty());
        // Same inode, so the second prepare left the existing link alone.
        QCOMPARE(linkInode(user + "/dose.csv"), made);
        QFile ini(user + "/KVORDOSE.INI");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), QByteArray("[KVORDOSE]\r\n"));
    }

    void linksThatPointElsewhereOrNowhereAreRenewed()
    {
        const QString user = m_tmp.filePath("data two/KVORDOSE");
        QVERIFY(QDir().mkpath(user));
        QVERIFY(QFile::link(m_tmp.filePath("gone/libreadcd.so"), user + "/libreadcd.so")); // dangling
        // DOSE.CSV points at the wrong file and differs from dose.csv only in case; prepare
        // replaces it with a correct lower-case link.
        QVERIFY(QFile::link(m_program + "/BIO.chm", user + "/DOSE.CSV")); // wrong target, other case
        QVERIFY(writeFile(user + "/dosedata.txt", "mine"));               // the user's own file
        QVERIFY(prepare(m_program, user).isEmpty());
        QCOMPARE(QFileInfo(user + "/libreadcd.so").symLinkTarget(), m_program + "/libreadcd.so");
        QCOMPARE(QFileInfo(user + "/dose.csv").symLinkTarget(), m_program + "/dose.csv");
        QVERIFY(!QFileInfo(user + "/DOSE.CSV").exists());
        // A regular file of the user's is never turned into a link.
        QVERIFY(!QFileInfo(user + "/dosedata.txt").isSymLink());
    }

    void aLinkToWhatTheProgramLacksIsToldInWords()
    {
        const QString user = m_tmp.filePath("data three/KVORDOSE");
        QVERIFY(QDir().mkpath(user));
        // With the target gone, the link cannot be renewed: it is removed and reported in words.
        QVERIFY(QFile::remove(m_program + "/BIO.chm"));
        QVERIFY(QFile::link(m_program + "/BIO.chm", user + "/BIO.chm"));
        const QStringList problems = prepare(m_program, user);
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first(),
                 "The link " + user + "/BIO.chm pointed to " + m_program + "/BIO.chm, which does not exist.");
        QVERIFY(!QFileInfo(user + "/BIO.chm").isSymLink());
    }

    void aFolderThatCannotBeCreatedIsToldWithTheReason()
    {
        // A regular file stands where a folder must go, so the folder cannot be created under it.
        QVERIFY(writeFile(m_tmp.filePath("a file")));
        const QString user = m_tmp.filePath("a file/KVORDOSE");
        const QStringList problems = prepare(m_program, user);
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().startsWith("The folder " + user + " could not be created: "),
                 qPrintable(problems.first()));
        // The system's reason is passed on; either wording can occur, depending on the platform.
        QVERIFY2(problems.first().contains("Not a directory") || problems.first().contains("File exists"),
                 qPrintable(problems.first()));
    }
};

// No GUI is needed, so the test runs with a QCoreApplication.
QTEST_GUILESS_MAIN(TestAppFolder)
#include "test_appfolder.moc"
