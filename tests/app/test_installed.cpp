// The installed program as a user who does not own it finds it: installed to a
// prefix with blanks in its path, made read-only, then started, used, ended and
// started again. It must work in a folder of the user's own and keep what the
// user stored there.
#include "app/appfolder.h"
#include "app/ui/formmain.h"
#include "app/ui/shell.h"
#include "app/ui/splash.h"
#include "common/messagebox.h"
#include "help/preference.h"
#include "store/ui/storedialogs.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using kvor::MessageBox;
using kvor::ui::MainWindow;

namespace {
// A user that owns nothing here, for a test run by the superuser (who may
// write anywhere and would never see a read-only folder).
constexpr uid_t kOtherUser = 65534;

// Looks for the results window by object name among the top-level widgets and counts it only once
// visible, so a QTRY loop on it waits until the run has actually shown it; returns null until
// then.
QWidget* openViewer()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "frmResultTables" && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// Gathers root and every entry beneath it, hidden ones included, before changing any mode. To make
// the tree read-only it strips write for owner, user, group and others; to make it writable again
// it adds back only the owner and user bits. Symbolic links are skipped, so files they point at
// keep their modes.
void setWritable(const QString& root, bool writable)
{
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    // The root is put in by hand because the iterator yields only entries below it.
    QStringList paths{root};
    while (it.hasNext()) {
        paths << it.next();
    }
    for (const QString& path : paths) {
        if (QFileInfo(path).isSymLink()) {
            continue;
        }
        QFile::Permissions p = QFile::permissions(path);
        const QFile::Permissions write =
            QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
        QFile::setPermissions(path, writable ? (p | QFile::WriteOwner | QFile::WriteUser) : (p & ~write));
    }
}
} // namespace

// Installs once in initTestCase; both tests then share the read-only prefix, the home folder and
// any user switch, which cleanupTestCase undoes.
class TestInstalled : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    // Lies under the temporary root and has a blank in one of its folder names.
    QString m_prefix;
    QString m_installed; // the application folder under the prefix
    // Holds the QSettings folder and the per-user data folders for the whole run.
    QString m_home;
    // Set only when the superuser has taken on kOtherUser's ids; the clean-up then takes them
    // back.
    bool m_switchedUser = false;

    // Processes events after closing, so the closes have taken effect before the caller goes on.
    void closeWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->close();
        }
        QCoreApplication::processEvents();
    }

private slots:
    // The order matters: everything that needs write access (installing, making home) comes before
    // the prefix is made read-only and the user is switched.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_prefix = m_root.filePath("opt with blanks/kvordose");
        QProcess install;
        // Runs cmake --install from the build folder into the prefix, the same step a packager
        // would use.
        install.start(KVOR_CMAKE_COMMAND, {"--install", KVOR_BINARY_DIR, "--prefix", m_prefix});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        m_installed = m_prefix + "/lib/kvordose";
        // The files the program needs must all be in its application folder.
        for (const char* name : {"KVORDOSE2", "libreadcd.so", "dose.csv", "chains.csv"}) {
            QVERIFY2(QFileInfo::exists(m_installed + "/" + name), name);
        }
        QVERIFY(QFileInfo::exists(m_prefix + "/share/icons/hicolor/scalable/apps/kvordose.svg"));
        // The command-line program beside the program, its command, manual page and completion.
        QVERIFY(QFileInfo::exists(m_installed + "/kvordose-query"));
        // Canonical paths are compared, so the command in bin must resolve to the very file in the
        // application folder.
        QCOMPARE(QFileInfo(m_prefix + "/bin/kvordose-query").canonicalFilePath(),
                 QFileInfo(m_installed + "/kvordose-query").canonicalFilePath());
        QVERIFY(QFileInfo::exists(m_prefix + "/share/man/man1/kvordose-query.1"));
        QVERIFY(QFileInfo::exists(m_prefix + "/share/bash-completion/completions/kvordose-query"));
        QProcess query;
        // Asks the installed command for one nuclide and checks one known CSV row of its answer.
        query.start(m_prefix + "/bin/kvordose-query", {"Cs-137", "--worker", "--ingestion", "--format", "csv"});
        QVERIFY(query.waitForFinished(60000));
        QCOMPARE(query.exitCode(), 0);
        QVERIFY(query.readAllStandardOutput().contains(",Effective dose,To age 70,1.3E-08,"));
        const QString entry = m_prefix + "/share/applications/kvordose.desktop";
        QFile desktop(entry);
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        // The Exec path is quoted because the prefix contains blanks.
        QVERIFY(desktop.readAll().contains("Exec=\"" + m_installed.toUtf8() + "/KVORDOSE2\"\n"));
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        // The desktop entry is validated only where the validator is installed.
        if (!validator.isEmpty()) {
            QProcess validate;
            validate.start(validator, {entry});
            QVERIFY(validate.waitForFinished(30000));
            QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
        }

        setWritable(m_prefix, false);
        m_home = m_root.filePath("home");
        // home and its config folder are made here, before the ownership change below, so that
        // both come under kOtherUser.
        QVERIFY(QDir().mkpath(m_home + "/config"));
        if (geteuid() == 0) {
            // Lets the other user pass through the temporary root to reach home.
            QVERIFY(::chmod(QFile::encodeName(m_root.path()).constData(), 0755) == 0);
            QDirIterator it(m_home, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            QVERIFY(::chown(QFile::encodeName(m_home).constData(), kOtherUser, kOtherUser) == 0);
            while (it.hasNext()) {
                QVERIFY(::chown(QFile::encodeName(it.next()).constData(), kOtherUser, kOtherUser) == 0);
            }
            // The saved user id stays the superuser's, so that the clean-up can come back.
            if (::setresgid(kOtherUser, kOtherUser, 0) != 0 || ::setresuid(kOtherUser, kOtherUser, 0) != 0) {
                ::setresgid(0, 0, 0);
                // Gives back the group before skipping, so that later steps run with the
                // superuser's ids.
                QSKIP("this superuser cannot act as another user: a read-only folder cannot be tried");
            }
            m_switchedUser = true;
        }
        // Checked after any switch, since the superuser could write here and the check would fail.
        QVERIFY(!kvor::appfolder::isWritable(m_installed));
        // Keeps the program's settings inside the temporary home.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home + "/config");
        // Turns off the start-up tip in the fresh settings before any main window is built.
        kvor::help::TipPreference().setShowAtStartup(false);
    }

    void cleanupTestCase()
    {
        closeWindows();
        if (m_switchedUser) {
            // The user id goes back first: changing the group id needs the superuser's privileges.
            QVERIFY(::setresuid(0, 0, 0) == 0);
            QVERIFY(::setresgid(0, 0, 0) == 0);
        }
        // Owner write comes back on the whole tree so that the temporary root can be removed.
        setWritable(m_root.path(), true);
    }

    void composeRunStoreQuitAndFindTheBatchAgain()
    {
        const QString dataHome = m_home + "/data";
        // A writable data home gives a per-user folder named KVORDOSE inside it.
        const kvor::appfolder::Choice first = kvor::appfolder::choose(m_installed, dataHome);
        QVERIFY2(first.problems.isEmpty(), qPrintable(first.problems.join('\n')));
        QVERIFY(first.perUser);
        QCOMPARE(first.folder, dataHome + "/KVORDOSE");
        const QString appDir = first.folder;
        // The library in the per-user folder is a link into the installed folder.
        QCOMPARE(QFileInfo(appDir + "/libreadcd.so").symLinkTarget(), m_installed + "/libreadcd.so");

        {
            // The splash lives only in this scope; building it writes KVORDOSE.INI and
            // datapath.dat.
            kvor::ui::SplashWindow splash(appDir); // its loading writes the start-up files
            QVERIFY(QFileInfo::exists(appDir + "/KVORDOSE.INI"));
            QFile dataPath(appDir + "/datapath.dat");
            QVERIFY(dataPath.open(QIODevice::ReadOnly));
            QCOMPARE(dataPath.readAll(), (appDir + "\r\n").toLocal8Bit());
        }
        // Clears the record of message boxes, so the check after the run sees only the run's.
        MessageBox::reset();
        auto* form = new MainWindow(appDir);
        // The installed program finds the host beside itself; this test runs from elsewhere.
        form->runCycle().setHostPath(m_installed + "/readcd-host");
        new kvor::ui::Shell(*form);
        form->load();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Types a nuclide, adds it, then starts the run.
        QTest::keyClicks(form->findChild<QLineEdit*>("txtNuclideName"), "co-60");
        QTest::mouseClick(form->findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(form->findChild<QPushButton*>("butRunFortran"), Qt::LeftButton);
        QWidget* viewer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((viewer = openViewer()) != nullptr, 20000);
        // On failure, the first message box's text explains why.
        QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
        QCOMPARE(form->findChild<QLabel*>("lblStatus")->text(), QString("Finished"));
        QVERIFY(viewer->findChild<QLabel*>("lblResultSetNumbers")->text().startsWith("Result 1 of "));
        QVERIFY(viewer->findChild<QLabel*>("lblNuclideName")->text().contains("Co-60"));
        QVERIFY(QFileInfo::exists(appDir + "/KVORDOSE.OUT"));

        {
            // The dialog stays in a scope, so it is gone before the main window is deleted.
            kvor::ui::SaveBatchFileDialog save(appDir, form->model().batch(), form);
            QVERIFY(save.load());
            save.findChild<QLineEdit*>("txtFileName")->setText("installed batch");
            save.saveBatch();
            QCOMPARE(save.result(), int(QDialog::Accepted));
        }
        form->exitProgram();
        closeWindows();
        delete form;
        // Ending the program deletes the results file from the per-user folder.
        QVERIFY(!QFileInfo::exists(appDir + "/KVORDOSE.OUT"));
        // The installed folder is as it was installed.
        for (const char* name : {"KVORDOSE.INI", "datapath.dat", "KVORDOSE.IN", "KVORDOSE.OUT"}) {
            // None of the working files may appear in the read-only installed folder.
            QVERIFY2(!QFileInfo::exists(m_installed + "/" + name), name);
        }

        // Started again: the same folder, ready, with the batch stored in it.
        const kvor::appfolder::Choice second = kvor::appfolder::choose(m_installed, dataHome);
        QVERIFY2(second.problems.isEmpty(), qPrintable(second.problems.join('\n')));
        // A second choice finds the same folder, not a new one.
        QCOMPARE(second.folder, appDir);
        MainWindow again(second.folder);
        again.load();
        kvor::ui::SelectBatchFileDialog select(second.folder, again.model().batch(), &again);
        QVERIFY(select.load());
        auto* names = select.findChild<QListView*>("lstDisplayBatchNames");
        // Exactly one stored batch, the one saved above.
        QCOMPARE(names->model()->rowCount(), 1);
        QCOMPARE(names->model()->index(0, 0).data().toString(), QString("installed batch"));
        names->setCurrentIndex(names->model()->index(0, 0));
        select.loadChosenBatch();
        QCOMPARE(again.model().batch().commandLines(),
                 QStringList{"Co-60 INHL INGT SIZE(1.0) ENVI AGE(A) TEN UNIT(SV) FULL"});
    }

    // Makes the per-user folder impossible to create, so choose falls back to the installed
    // folder.
    void aFolderOfItsOwnThatCannotBeMadeIsToldInWords()
    {
        // The data home lies inside the read-only prefix.
        const QString dataHome = m_prefix + "/share/nowhere";
        const kvor::appfolder::Choice choice = kvor::appfolder::choose(m_installed, dataHome);
        QCOMPARE(choice.folder, m_installed);
        QVERIFY(!choice.perUser);
        const QString message = kvor::appfolder::problemMessage(choice);
        // The message names the folder and the system's reason it could not be made.
        QVERIFY2(message.contains(dataHome + "/KVORDOSE could not be created: Permission denied."),
                 qPrintable(message));
        QVERIFY2(message.contains(m_installed + ", which cannot be written"), qPrintable(message));
        // The program still starts there.
        MainWindow form(choice.folder);
        form.load();
        // The main window still loads in the unwritable folder and reports Idle.
        QCOMPARE(form.findChild<QLabel*>("lblStatus")->text(), QString("Idle"));
    }
};

QTEST_MAIN(TestInstalled)
#include "test_installed.moc"
