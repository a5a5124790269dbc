// The whole program as a user drives it: compose a batch in the main window,
// run it through the real engine, read the result sets in the viewer.
#include "../help/helptestsupport.h"
#include "app/ui/formmain.h"
#include "app/ui/shell.h"
#include "common/messagebox.h"
#include "help/launcher.h"
#include "help/preference.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using kvor::MessageBox;
using kvor::ui::MainWindow;

namespace {
// Returns the first visible top-level window named frmResultTables, or null; hidden viewers that
// are not yet deleted are skipped.
QWidget* openViewer()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "frmResultTables" && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}
} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;
    // Holds the engine library and dose.csv copied from the application folder; QFile::copy fails
    // if the target already exists, so the copy is done once in initTestCase.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // Turning startup tips off keeps a tip window from opening over the main window.
        kvor::help::TipPreference().setShowAtStartup(false);
        for (const char* name : {"libreadcd.so", "dose.csv"}) {
            QVERIFY(QFile::copy(QDir(KVOR_APP_DIR).filePath(name), m_dir.filePath(name)));
        }
    }

    void composeRunAndRead()
    {
        MainWindow form(m_dir.path());
        // The engine runs through this host program, taken from the application folder.
        form.runCycle().setHostPath(QDir(KVOR_APP_DIR).filePath("readcd-host"));
        new kvor::ui::Shell(form);
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        auto* box = form.findChild<QLineEdit*>("txtNuclideName");
        QTest::keyClicks(box, "co-60");
        // The box rewrites what is typed into the catalogue's spelling, "co-60" → "Co-60".
        QCOMPARE(box->text(), QString("Co-60"));
        form.findChild<QAbstractButton*>("chkOccupational")->click();
        form.findChild<QAbstractButton*>("chkEnvironmental")->click(); // the worker alone: 5 micron aerosol
        QTest::mouseClick(form.findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton*>("butRunFortran"), Qt::LeftButton);
        // The status is still Idle right after the click, so clicking Run returns before the
        // engine's work shows in the window.
        QCOMPARE(form.findChild<QLabel*>("lblStatus")->text(), QString("Idle"));

        QWidget* viewer = nullptr;
        // Polls for up to 10 s; the assignment inside the condition keeps the viewer that was
        // found.
        QTRY_VERIFY_WITH_TIMEOUT((viewer = openViewer()) != nullptr, 10000);
        QCOMPARE(form.findChild<QLabel*>("lblStatus")->text(), QString("Finished"));
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(viewer->windowTitle(), QString("Dose Coefficients (Sv/Bq) - Viewer"));
        // The worker at 5 microns: inhalation sets (one per absorption type held), then ingestion.
        const QString caption = viewer->findChild<QLabel*>("lblResultSetNumbers")->text();
        QVERIFY2(caption.startsWith("Result 1 of "), qPrintable(caption));
        QVERIFY(viewer->findChild<QLabel*>("lblNuclideName")->text().contains("Co-60"));
        // The heading row and the label column are the view's header sections.
        auto* grid = viewer->findChild<QTableView*>("Grid1");
        QVERIFY(grid);
        // The model's columns leave out the vertical header, so adding 1 counts the label column:
        // 10 periods + 1 = 11.
        QCOMPARE(grid->model()->columnCount() + 1, 11); // label column and ten periods
        QVERIFY(grid->model()->rowCount() + 1 >= 3);
        // A good run leaves KVORDOSE.OUT in the folder and no KVORDOSE.IN or KVORDOSE.ERR.
        QVERIFY(QDir(m_dir.path()).exists("KVORDOSE.OUT"));
        QVERIFY(!QDir(m_dir.path()).exists("KVORDOSE.IN"));
        QVERIFY(!QDir(m_dir.path()).exists("KVORDOSE.ERR"));

        // F1 in the viewer opens its page of the general help in the help viewer.
        {
            QTemporaryDir record;
            StandInViewer help(record.path());
            kvor::help::HelpLauncher::setViewer(help.program());
            viewer->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(viewer));
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_F1);
            QTRY_VERIFY_WITH_TIMEOUT(help.called(), 10000);
            QCOMPARE(help.arguments(), QStringList{"file:" + m_dir.path() + "/VERAVO.chm#xchm:/viewer.html"});
            // An empty viewer path is set again once the check is done.
            kvor::help::HelpLauncher::setViewer(QString());
        }

        // Screenshots are saved only when KVOR_SHOTS names a folder.
        if (qEnvironmentVariableIsSet("KVOR_SHOTS")) {
            form.grab().save(qEnvironmentVariable("KVOR_SHOTS") + "/main.png");
            viewer->grab().save(qEnvironmentVariable("KVOR_SHOTS") + "/viewer.png");
        }

        // A second run closes the open viewer first.
        QTest::mouseClick(form.findChild<QPushButton*>("butRunFortran"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form.findChild<QLabel*>("lblStatus")->text(), QString("Finished"), 10000);
        int viewers = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            viewers += (w->objectName() == "frmResultTables" && w->isVisible()) ? 1 : 0;
        }
        // Exactly one visible viewer after the second run, showing the same caption as the first.
        QCOMPARE(viewers, 1);
        QCOMPARE(openViewer()->findChild<QLabel*>("lblResultSetNumbers")->text(), caption);
    }

    // An engine that fails takes only its own process: the window says what
    // happened, stays usable, and keeps the user's batch.
    void failingEngineLeavesTheWindowAndTheBatch_data()
    {
        // Each row names an engine library built to crash or to hang, whether the user cancels,
        // and the single message expected afterwards.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("crash") << QString(ENGINE_SEGFAULT) << false
                               << "The dose engine stopped unexpectedly (signal 11).";
        QTest::newRow("hang, cancelled") << QString(ENGINE_HANG) << true << "The dose engine was stopped.";
    }
    void failingEngineLeavesTheWindowAndTheBatch()
    {
        QFETCH(QString, engine);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        // Messages recorded by earlier tests in this process are cleared, so the count below
        // starts from zero.
        MessageBox::reset();
        QTemporaryDir dir;
        // A fresh folder holds only the failing library under the name the host loads.
        QVERIFY(QFile::copy(engine, dir.filePath("libreadcd.so")));
        MainWindow form(dir.path());
        form.runCycle().setHostPath(QDir(KVOR_APP_DIR).filePath("readcd-host"));
        new kvor::ui::Shell(form);
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClicks(form.findChild<QLineEdit*>("txtNuclideName"), "co-60");
        QTest::mouseClick(form.findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
        const QAbstractItemModel* batch = form.findChild<QListView*>("lstBatchFileViewer")->model();
        QCOMPARE(batch->rowCount(), 1);
        // The batch line is kept so it can be compared after the failure.
        const QString line = batch->index(0, 0).data().toString();
        QTest::mouseClick(form.findChild<QPushButton*>("butRunFortran"), Qt::LeftButton);

        auto* running = form.findChild<QDialog*>("engineRunning");
        QVERIFY(running);
        auto* cancelButton = running->findChild<QPushButton*>("cancelEngine");
        if (cancel) {
            QTRY_VERIFY_WITH_TIMEOUT(running->isVisible(), 2000);
            QCOMPARE(QApplication::activeModalWidget(), running);
            QVERIFY(cancelButton->isHidden());
            QTest::qWait(500);
            // The cancel button is still hidden half a second in and must appear within 5 s after
            // that.
            QVERIFY(cancelButton->isHidden()); // not at once
            QTRY_VERIFY_WITH_TIMEOUT(cancelButton->isVisible(), 5000);
            if (qEnvironmentVariableIsSet("KVOR_SHOTS")) {
                running->grab().save(qEnvironmentVariable("KVOR_SHOTS") + "/engine-running.png");
            }
            QTest::mouseClick(cancelButton, Qt::LeftButton);
        }
        // The failure must produce exactly one message box, and within 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(MessageBox::shown().size(), 1, 5000);
        QCOMPARE(MessageBox::shown().at(0).text, message);
        QVERIFY(!running->isVisible());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(form.findChild<QLabel*>("lblStatus")->text(), QString("Idle"));
        // The busy cursor must be back to the arrow after the failure.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        QCOMPARE(batch->rowCount(), 1);
        QCOMPARE(batch->index(0, 0).data().toString(), line);
        QVERIFY(form.findChild<QPushButton*>("butRunFortran")->isEnabled());
        QVERIFY(!QDir(dir.path()).exists("KVORDOSE.OUT"));
    }
};

QTEST_MAIN(TestEndToEnd)
#include "test_endtoend.moc"
