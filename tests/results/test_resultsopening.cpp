/*
 * Exercises the results viewer when it opens a file other than the run's own results, first
 * through a bare ResultViewerModel where useful and then through ResultWindows, whose viewer
 * window is found by object name among the top-level widgets. Each test starts from an emptied
 * application folder and user folder, cleared application settings and reset scripted dialogs
 * (init). Each ends by closing every top-level widget and flushing deferred deletes (cleanup), so
 * windows do not carry over from one test to the next. Helpers read what a user would see: the
 * caption, labels, menu texts and message boxes. A folder snapshot of size, time stamp and digest
 * shows that opening a file only reads it.
 */
#include "../testwindows.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "results/resultsdocument.h"
#include "results/resultviewer.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/resultwindows.h"
#include "results/ui/saveresultsdialog.h"
#include "resultsfixtures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

using namespace kvor;
using namespace kvor::ui;
using fixtures::crlf;

class TestResultsOpening : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_app;      // the application folder
    QTemporaryDir m_elsewhere; // the user's own files
    // Holds the settings files for the whole run; initTestCase points both native and INI
    // user-scope paths here, so the recent-files list is read from and written to this folder
    // only.
    QTemporaryDir m_settings;
    // One ResultWindows for all tests; it opens viewers for openResultsFile and loadViewer, and
    // viewer() and saveDialog() report what it holds at the moment.
    ResultWindows m_windows;

    QString kept(const QString& name) const { return m_elsewhere.filePath(name); }
    // Writes the bytes into the user's folder and returns the full path, so a test can both create
    // and name a file in one step.
    QString keep(const QString& name, const QByteArray& bytes) const
    {
        fixtures::write(kept(name), bytes);
        return kept(name);
    }
    // Builds count sets titled "<prefix> SET 1", "<prefix> SET 2" and so on, each with two table
    // rows, joined with CRLF; setsNamed("GOOD", 2) gives GOOD SET 1, one gap, then GOOD SET 2.
    static QByteArray setsNamed(const QByteArray& prefix, int count)
    {
        QByteArrayList lines;
        for (int i = 1; i <= count; ++i) {
            // A gap goes only between sets, so the file neither starts nor ends with one.
            if (i > 1) {
                lines += fixtures::gap();
            }
            lines += fixtures::resultSet(prefix + " SET " + QByteArray::number(i), 2);
        }
        return crlf(lines);
    }
    // Null when no viewer window exists, which the refusal tests rely on.
    static QWidget* viewer() { return kvor::test::findWindow("frmResultTables"); }
    template <class T> static T* in(QWidget* window, const char* name)
    {
        // A null window or a missing child both give nullptr, with a warning that names what was
        // looked for.
        T* w = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
        if (!w) {
            qWarning("no %s", name);
        }
        return w;
    }
    static QString text(QWidget* w, const char* name) { return in<QLabel>(w, name)->text(); }
    static QStringList messages()
    {
        // MessageBox::takeShown empties the shown list, so each call returns only the boxes shown
        // since the previous call.
        QStringList out;
        for (const auto& s : MessageBox::takeShown()) {
            out << s.text;
        }
        return out;
    }
    static void settle()
    {
        // Widgets deleted later are destroyed first and pending events handled after, so a closed
        // viewer is really gone before viewer() is asked again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // What a user sees of the viewer, to tell that nothing changed.
    static QStringList looks(QWidget* w)
    {
        return {w->windowTitle(), text(w, "lblResultSetNumbers"), text(w, "lblNuclideName"),
                text(w, "lblLine1")};
    }
    // Every file of a folder with its bytes' digest and time stamp.
    static QStringList state(const QString& folder)
    {
        QStringList out;
        // Hidden entries are included and the list is sorted by name, so two snapshots compare
        // line by line.
        const auto entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                        QDir::Name);
        for (const QFileInfo& info : entries) {
            QString line = info.fileName() + ' ' + QString::number(info.size()) + ' ' +
                           QString::number(info.lastModified().toMSecsSinceEpoch());
            QFile f(info.filePath());
            // Size and time stamp tell a sparse 2 GB file; its bytes are not read.
            if (info.isFile() && info.size() < (1 << 20) && f.open(QIODevice::ReadOnly)) {
                // Files under 1 MiB also carry a SHA-1 of their bytes, so a rewrite of the same
                // size and time stamp still shows.
                line += ' ' + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
            }
            out << line;
        }
        return out;
    }
    static void drop(QWidget* target, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        // A drag-enter comes before the drop, as in a real drag; both carry the same data and
        // point.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        // Handles what the drop posted before the test checks the labels.
        QCoreApplication::processEvents();
    }
    static QStringList recentMenu(QWidget* w, const char* name = "mnuRecent")
    {
        auto* menu = in<QMenu>(w, name);
        // aboutToShow makes the menu rebuild its entries as it does when the user opens it;
        // separators are skipped, so only file entries and notices are returned.
        emit menu->aboutToShow();
        QStringList out;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator()) {
                out << a->text();
            }
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // Set before any QSettings object is made, so no test reaches the real user settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }
    void init()
    {
        MessageBox::reset();
        OpenFileDialog::reset();
        PrintDialog::reset();
        // Clears the recent-files list and every other setting from the previous test.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName()).clear();
        for (const QTemporaryDir* dir : {&m_app, &m_elsewhere}) {
            // removeRecursively deletes the folder itself, so mkpath recreates it empty under the
            // same path.
            QDir(dir->path()).removeRecursively();
            QDir().mkpath(dir->path());
        }
    }
    void cleanup()
    {
        // Closes the viewer, the save dialog and any other window the test left open.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->close();
        }
        settle();
    }

    // Each kind of file that is not a results file is refused with the
    // reader's message and the file's own line; the model keeps what it showed.
    void refusesWhatIsNotAResultsFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("reason");
        // Each row gives what to put at the path, the reader's first line and a part of the reason
        // the message must contain.
        QTest::newRow("missing") << "missing" << "Cannot find Results file" << "No such file";
        QTest::newRow("folder") << "folder" << "Error reading the results file" << "Is a directory";
        QTest::newRow("fifo") << "fifo" << "Error reading the results file" << "not a regular file";
        QTest::newRow("empty") << "empty" << "Error reading the results file" << "the file is empty";
        QTest::newRow("binary") << "binary" << "Error reading the results file" << "binary data";
        // 2 << 30 bytes is 2,147,483,648, reported as 2048 MB.
        QTest::newRow("2 GB") << "huge" << "Error reading the results file" << "the file is 2048 MB";
        QTest::newRow("no set") << "text" << "Error parsing the results data" << "no result set was found";
        QTest::newRow("unreadable") << "unreadable" << "Error reading the results file" << "Permission denied";
    }
    void refusesWhatIsNotAResultsFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reader);
        QFETCH(QString, reason);
        // A good file is opened first, so the test can tell that the refusal left the model on it.
        const QString good = keep("good.txt", setsNamed("GOOD", 2));
        const QString path = kept("bad");
        if (kind == "folder") {
            QDir().mkpath(path);
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "empty") {
            fixtures::write(path, {});
        } else if (kind == "binary") {
            QByteArray bytes = setsNamed("BIN", 1);
            // A NUL byte at offset 100, inside an otherwise valid set, is the only change this row
            // makes.
            bytes[100] = '\0';
            fixtures::write(path, bytes);
        } else if (kind == "huge") {
            // Sparse: no disc is used, but the size is what the viewer sees.
            QFile f(path);
            // qint64(2) << 30 is 2 GiB; resize extends the empty file without writing data.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30));
        } else if (kind == "text") {
            fixtures::write(path, "Dear colleague,\r\nthe dose records follow.\r\n");
        } else if (kind == "unreadable") {
            fixtures::write(path, setsNamed("LOCKED", 1));
            // Write-only for the owner; where the user can still read it anyway, the probe
            // succeeds and the row is skipped.
            QFile::setPermissions(path, QFileDevice::WriteOwner);
            QFile probe(path);
            if (probe.open(QIODevice::ReadOnly)) {
                QSKIP("the permissions do not keep this user from reading");
            }
        }
        // Snapshot taken after the bad file exists, so any change the refusal makes to the folder
        // shows.
        const QStringList before = state(m_elsewhere.path());

        results::ResultViewerModel model(m_app.path());
        QVERIFY(model.openFile(good).moved);
        const auto captions = model.captions();
        const auto refused = model.openFile(path);
        QVERIFY(!refused.moved);
        QCOMPARE(refused.status.reasons().size(), 1);
        const QString message = refused.status.reasons().first();
        // The message is the reader's line, CRLF, the path, a colon and a blank, then the reason.
        QVERIFY2(message.startsWith(reader + "\r\n" + path + ": "), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        // The failed open leaves file, captions and count as they were for good.txt.
        QCOMPARE(model.openedFile(), good);
        QCOMPARE(model.captions(), captions);
        QCOMPARE(model.setCount(), 2);

        // The window: told once, and it shows what it showed.
        m_windows.openResultsFile(m_app.path(), nullptr, good);
        QWidget* w = viewer();
        QVERIFY(w);
        const QStringList shown = looks(w);
        m_windows.openResultsFile(m_app.path(), nullptr, path);
        // Exactly one box, with the text the model gave.
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(looks(w), shown);
        QCOMPARE(state(m_elsewhere.path()), before);
        // Read permission is given back so the folder can be emptied by the next init.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // With no viewer open, a refused file opens none.
    void aRefusedFileOpensNoViewer()
    {
        // nothing.txt is never written, so this is the missing-file case with no viewer open.
        m_windows.openResultsFile(m_app.path(), nullptr, kept("nothing.txt"));
        QCOMPARE(messages().size(), 1);
        // Deferred deletes are flushed so a window made and dropped during the refusal cannot
        // still be found.
        settle();
        QVERIFY(!viewer());
        QVERIFY(!m_windows.viewer());
    }

    // An opened file is shown as the run's results are, named in the caption,
    // and stays as it was, bytes and time stamp, whatever the viewer does.
    void anOpenedFileIsOnlyRead()
    {
        const QString path = keep("results.txt", setsNamed("KEPT", 3));
        // The run's own results are there too, and are not the viewer's now.
        fixtures::write(m_app.filePath("KVORDOSE.OUT"), setsNamed("RUN", 1));
        const QStringList before = state(m_elsewhere.path());
        m_windows.openResultsFile(m_app.path(), nullptr, path);
        QWidget* w = viewer();
        QVERIFY(w && w->isVisible());
        QCOMPARE(messages(), QStringList{});
        // The caption starts with the opened file's name, which the run's own results do not show.
        QCOMPARE(w->windowTitle(), QStringLiteral("results.txt - Dose Coefficients (Sv/Bq) - Viewer"));
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 1 of 3"));
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("KEPT SET 1"));

        // viewer() finds the window by name only; the cast is needed for showSetList and model().
        auto* window = static_cast<ResultViewerWindow*>(w);
        in<QAction>(w, "actionLastSet")->trigger();
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("KEPT SET 3"));
        in<QAction>(w, "mnuCopySet")->trigger();
        QVERIFY(QApplication::clipboard()->text().contains("KEPT SET 3"));
        window->showSetList(true);
        QCOMPARE(window->model().setList().rowCount(), 3);
        window->showChart(true);
        // The print dialog is scripted to accept and print to out.pdf in the application folder.
        PrintDialog::scriptNext({true, 1, m_app.filePath("out.pdf")});
        in<QAction>(w, "mnuPrint")->trigger();
        QVERIFY(QFileInfo(m_app.filePath("out.pdf")).size() > 0);
        // A copy and an export elsewhere are made; onto the file itself they are refused.
        in<QAction>(w, "mnuSave")->trigger();
        auto* save = m_windows.saveDialog();
        QVERIFY(save);
        // The copy target is the opened file itself, so saveCopy must fail.
        save->model().setFileName(path);
        QVERIFY(!save->model().saveCopy());
        save->model().setFileName(m_app.filePath("copy.txt"));
        QVERIFY(save->model().saveCopy());
        // Same size as the source shows the copy holds the whole file.
        QCOMPARE(QFileInfo(m_app.filePath("copy.txt")).size(), QFileInfo(path).size());
        save->close();
        // Copy, print and export went to the application folder; the user's folder is unchanged.
        QCOMPARE(state(m_elsewhere.path()), before);

        in<QAction>(w, "mnuClose")->trigger();
        settle();
        QVERIFY(!viewer());
        QCOMPARE(state(m_elsewhere.path()), before);
        // Close deletes only the run's results when they are shown.
        QVERIFY(QFileInfo::exists(m_app.filePath("KVORDOSE.OUT")));
    }

    void anExportOverTheOpenedFileIsRefused()
    {
        const QString path = keep("results.txt", setsNamed("KEPT", 1));
        m_windows.openResultsFile(m_app.path(), nullptr, path);
        const QStringList before = state(m_elsewhere.path());
        results::ExportRequest request(m_app.path());
        request.setTarget(path);
        // With no source set the target is accepted; the refusal needs the source to equal the
        // target.
        QVERIFY(request.checkTarget());
        request.setSource(path);
        const Status refused = request.checkTarget();
        QVERIFY(!refused);
        QVERIFY(refused.reasons().first().contains("this is the results file shown"));
        QCOMPARE(state(m_elsewhere.path()), before);
    }

    // The run's results, once another file is opened in their place, go on
    // as the run left them; Close of the run's own still deletes them.
    void theRunsResultsKeepTheirClose()
    {
        // The run's own results, with no file opened in their place.
        fixtures::write(m_app.filePath("KVORDOSE.OUT"), setsNamed("RUN", 1));
        m_windows.loadViewer(m_app.path(), nullptr);
        QWidget* w = viewer();
        // No file name in the caption when the run's results are shown.
        QCOMPARE(w->windowTitle(), QStringLiteral("Dose Coefficients (Sv/Bq) - Viewer"));
        in<QAction>(w, "mnuClose")->trigger();
        settle();
        // Close of the run's own results deletes them, unlike Close of an opened file.
        QVERIFY(!QFileInfo::exists(m_app.filePath("KVORDOSE.OUT")));
    }

    void fileOpenAsksForAFile()
    {
        const QString first = keep("first.txt", setsNamed("FIRST", 2));
        const QString second = keep("second.txt", setsNamed("SECOND", 1));
        m_windows.openResultsFile(m_app.path(), nullptr, first);
        QWidget* w = viewer();
        // The dialog is scripted to accept and return second.txt.
        OpenFileDialog::scriptNext({true, second});
        in<QAction>(w, "mnuOpen")->trigger();
        QCOMPARE(OpenFileDialog::timesShown(), 1);
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 1 of 1"));
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("SECOND SET 1"));
        // The next time starts in the folder of the last file opened.
        OpenFileDialog::scriptNext({false, {}});
        in<QAction>(w, "mnuOpen")->trigger();
        // The folder the dialog started in is the one holding second.txt, the last file opened.
        QCOMPARE(QDir(OpenFileDialog::lastFolder()), QDir(m_elsewhere.path()));
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("SECOND SET 1"));
        QCOMPARE(in<QAction>(w, "mnuOpen")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    }

    // The recent files, most recent first, each opening its file; a file that
    // is gone is taken off the list with a word.
    void recentFiles()
    {
        QStringList paths;
        // Ten files r1 to r10 are opened in turn, each becoming the newest entry.
        for (int i = 1; i <= 10; ++i) {
            paths << keep(QStringLiteral("r%1.txt").arg(i), setsNamed("R" + QByteArray::number(i), 1));
            m_windows.openResultsFile(m_app.path(), nullptr, paths.last());
        }
        QWidget* w = viewer();
        QStringList listed = recentMenu(w);
        QCOMPARE(listed.size(), results::RecentResultsFiles::kMaxEntries);
        // Newest first: r10 is &1 and r3 is &8, so the eight newest of the ten are kept.
        QCOMPARE(listed.first(), "&1 " + QDir::toNativeSeparators(paths.at(9)));
        QCOMPARE(listed.last(), "&8 " + QDir::toNativeSeparators(paths.at(2)));

        // Removes r9, the second newest.
        QFile::remove(paths.at(8));
        listed = recentMenu(w);
        QCOMPARE(listed.size(), results::RecentResultsFiles::kMaxEntries);
        // The last line becomes a notice for r9, in place of an entry, so the count stays at
        // kMaxEntries.
        QCOMPARE(listed.last(), QStringLiteral("r9.txt is no longer there; taken off the list"));
        // With r9 taken off, r8 moves up to &2.
        QCOMPARE(listed.at(1), "&2 " + QDir::toNativeSeparators(paths.at(7)));
        // Remembered: a new viewer lists the same.
        cleanup();
        // Opening r8 again moves it to the top, above r10.
        m_windows.openResultsFile(m_app.path(), nullptr, paths.at(7));
        w = viewer();
        listed = recentMenu(w);
        QCOMPARE(listed.first(), "&1 " + QDir::toNativeSeparators(paths.at(7)));
        QCOMPARE(listed.at(1), "&2 " + QDir::toNativeSeparators(paths.at(9)));
        // Entry 2 is now r10, and triggering it opens that file.
        in<QMenu>(w, "mnuRecent")->findChild<QAction*>("mnuRecentFile2")->trigger();
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("R10 SET 1"));
    }

    void dropsOpenOneFile()
    {
        const QString first = keep("first.txt", setsNamed("FIRST", 1));
        const QString second = keep("second.txt", setsNamed("SECOND", 1));
        m_windows.openResultsFile(m_app.path(), nullptr, first);
        QWidget* w = viewer();
        // A single local file is opened as if picked from the menu.
        drop(w, {QUrl::fromLocalFile(second)});
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("SECOND SET 1"));
        // Two files at once, or one not on this machine, are not taken.
        drop(w, {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        drop(w, {QUrl("https://example.invalid/results.txt")});
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("SECOND SET 1"));
        // Refused drops change nothing and show no box.
        QCOMPARE(messages(), QStringList{});
    }

    // Deleted while shown: the next step says so, the viewer stays and
    // nothing is written in its place.
    void aFileDeletedWhileShown()
    {
        const QString path = keep("results.txt", setsNamed("KEPT", 2));
        m_windows.openResultsFile(m_app.path(), nullptr, path);
        QWidget* w = viewer();
        // The file goes away while set 1 of 2 is shown.
        QVERIFY(QFile::remove(path));
        in<QAction>(w, "actionNextSet")->trigger();
        QCOMPARE(messages().value(0), QStringLiteral("No Results file"));
        QVERIFY(viewer());
        in<QAction>(w, "mnuClose")->trigger();
        settle();
        // Close must not write the file back in its place.
        QVERIFY(!QFileInfo::exists(path));
        // Not even a temporary or leftover file is left in the user's folder.
        QCOMPARE(QDir(m_elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    }
};

// QTEST_MAIN makes a QApplication, which these window tests need.
QTEST_MAIN(TestResultsOpening)
#include "test_resultsopening.moc"
