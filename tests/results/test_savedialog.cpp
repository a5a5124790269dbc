/*
 * Drives SaveResultsModel against a throwaway folder tree to check how the save-results dialog
 * picks folders, drives, patterns and names, and how saveCopy copies the results file. init runs
 * before each test: it clears the recorded message boxes, empties the temporary folder, and writes
 * the results file plus four old files in the out subfolder, so every test starts from the same
 * disk state. Each test builds its own model on the application folder and steers it through the
 * calls a dialog would make. It then checks the model's state, the Status reasons of a failed
 * call, and that no message box was shown, since failures are expected back in Status and not as
 * boxes.
 */
#include "common/messagebox.h"
#include "results/savedialog.h"
#include "resultsfixtures.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kvor;
using namespace kvor::results;

class TestSaveDialog : public QObject
{
    Q_OBJECT
private:
    // One temporary folder serves as the application folder for the whole test object; init
    // removes and rebuilds it rather than making a new one, so its path stays the same across
    // tests.
    QTemporaryDir m_dir;
    // The explicit length of 27 keeps the zero byte and the byte after it, which the constructor
    // without a length would cut off at the zero. The copy tests compare whole files against this,
    // so a copy that stops at a zero byte or changes line ends or bytes above 127 fails.
    const QByteArray m_results = QByteArray("TITLE\r\n Effective dose\r\n\xe9\x00\x01", 27);

    // app() is the folder each model is constructed on and where the program's own files live;
    // sub() is its out subfolder, holding the files that the pattern tests filter.
    QString app() const { return m_dir.path(); }
    QString sub() const { return m_dir.filePath("out"); }

    // The model shows nothing itself; a box shown here is a mismatch. Any box
    // not of the common error form shows up so in the texts.
    static QStringList texts()
    {
        QStringList out;
        // Each recorded box becomes one entry, so a test comparing against an empty list fails on
        // any box, of any kind.
        for (const auto& s : MessageBox::takeShown()) {
            const bool common = s.title == QStringLiteral("Error") && s.icon == MessageBox::Exclamation;
            out << (common ? s.text : "<not an error box> " + s.text);
        }
        return out;
    }

    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as a marker rather than as empty, so a missing target
        // never equals expected contents, not even empty ones.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    // Runs before every test function and every data row; removing the whole folder first also
    // drops anything an earlier test left, such as the FIFO or links.
    void init()
    {
        MessageBox::reset();
        QDir(app()).removeRecursively();
        // mkpath recreates the application folder together with out.
        QDir().mkpath(sub());
        fixtures::write(m_dir.filePath("KVORDOSE.OUT"), m_results);
        // Mixed letter case and one name without an extension give the pattern tests something to
        // tell apart: *.TXT must match A.TXT but not b.txt.
        for (const char* name : {"A.TXT", "b.txt", "c.BAT", "noext"}) {
            fixtures::write(QDir(sub()).filePath(name), "old");
        }
    }

    void loadingStartsInTheApplicationFolder()
    {
        // A new model opens on the folder it is given, proposes results.txt there, and lists the
        // root first among its folder entries, so the folder list can show the way down from it.
        SaveResultsModel model(app());
        QCOMPARE(model.fileName(), app() + "/results.txt");
        QCOMPARE(model.folderCaption(), app() + "/");
        QCOMPARE(model.folder(), app());
        QCOMPARE(model.pattern(), QStringLiteral("*.*"));
        // The pattern list is the same for every model, hence static; *.* comes first and is the
        // default.
        QCOMPARE(SaveResultsModel::patterns(), (QStringList{"*.*", "*.TXT", "*.BAT"}));
        QCOMPARE(model.drive(), SaveResultsModel::driveOf(app()));
        // drives() must begin with the root and include the drive that driveOf reports for the
        // application folder.
        QCOMPARE(SaveResultsModel::drives().first(), QStringLiteral("/"));
        QVERIFY(SaveResultsModel::drives().contains(model.drive()));
        QVERIFY(model.folderEntries().contains(sub()));
        QVERIFY(model.folderEntries().startsWith(QStringLiteral("/")));
    }

    // join puts exactly one separator between folder and name: none is added after a folder that
    // already ends in one, such as the root, and an empty name leaves the folder with its closing
    // separator, the form fileName takes after a folder change.
    void joiningAddsOneSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("root") << "/"
                              << "x.txt"
                              << "/x.txt";
        QTest::newRow("folder") << "/tmp"
                                << "x.txt"
                                << "/tmp/x.txt";
        QTest::newRow("closing separator") << "/tmp"
                                           << ""
                                           << "/tmp/";
        QTest::newRow("already closed") << "/tmp/"
                                        << "x"
                                        << "/tmp/x";
    }
    void joiningAddsOneSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(SaveResultsModel::join(folder, name), joined);
    }

    void patternsFilterTheFiles_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("files");
        // *.* lists every file, noext included, so it needs no dot; the single patterns match by
        // letter case, as *.TXT finds A.TXT but not b.txt.
        QTest::newRow("*.*") << "*.*" << QStringList{"A.TXT", "b.txt", "c.BAT", "noext"};
        QTest::newRow("*.TXT") << "*.TXT" << QStringList{"A.TXT"};
        QTest::newRow("*.BAT") << "*.BAT" << QStringList{"c.BAT"};
        // A typed pattern may hold several patterns split by semicolons; files matching any of
        // them are listed, here b.txt by *.txt and c.BAT by *.BAT, while A.TXT matches neither.
        QTest::newRow("typed list") << "*.txt;*.BAT" << QStringList{"b.txt", "c.BAT"};
    }
    void patternsFilterTheFiles()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, files);
        SaveResultsModel model(app());
        // The pattern applies to the current folder, so the model first moves to out, where the
        // test files are.
        model.changeFolder(sub());
        model.choosePattern(pattern);
        QCOMPARE(model.files(), files);
    }

    void changingTheFolderDropsTheName()
    {
        SaveResultsModel model(app());
        // A typed name and a selected file both belong to the old folder; changeFolder must
        // replace the name with the bare folder plus separator.
        model.setFileName(app() + "/typed.txt");
        model.selectFile("KVORDOSE.OUT");
        model.changeFolder(sub());
        QCOMPARE(model.fileName(), sub() + "/");
        QCOMPARE(model.folderCaption(), sub() + "/");
        // All four files of out are listed, since the default pattern is *.*.
        QCOMPARE(model.files().size(), 4);
        // A single click selects only; a double click fills the name.
        model.selectFile("b.txt");
        QCOMPARE(model.fileName(), sub() + "/");
        model.pickFile("b.txt");
        QCOMPARE(model.fileName(), sub() + "/b.txt");

        // Saving the folder itself fails.
        model.changeFolder(sub());
        // Calling changeFolder again on the same folder still resets the name to the folder with
        // its separator, so saveCopy is asked to write to a directory.
        const Status saved = model.saveCopy();
        QVERIFY(!saved);
        // The reason has two parts joined by CR LF: the name as entered, then the path with the
        // system's error text.
        QCOMPARE(saved.reasons(), QStringList{"File cannot be saved with filename " + sub() + "/\r\n" + sub() +
                                              "/: Is a directory"});
        QCOMPARE(texts(), QStringList{});
    }

    void savingCopiesByteForByte_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("new file") << "results.txt";
        QTest::newRow("replaces a file") << "out/b.txt";
    }
    // Each row writes the copy and then checks both ends: the target must match the results byte
    // for byte, and the source must be left as it was; the second row writes over one of the old
    // files in out.
    void savingCopiesByteForByte()
    {
        QFETCH(QString, target);
        SaveResultsModel model(app());
        model.setFileName(m_dir.filePath(target));
        QVERIFY(model.saveCopy().ok());
        QCOMPARE(texts(), QStringList{});
        QCOMPARE(contents(m_dir.filePath(target)), m_results);
        QCOMPARE(contents(m_dir.filePath("KVORDOSE.OUT")), m_results);
    }

    // A link under the chosen name is replaced by the copy; what it pointed to stays.
    void savingReplacesALinkNotItsTarget()
    {
        // QFile::link takes the existing file first, so link.txt in the application folder points
        // at out/b.txt.
        QVERIFY(QFile::link(QDir(sub()).filePath("b.txt"), m_dir.filePath("link.txt")));
        SaveResultsModel model(app());
        model.setFileName(m_dir.filePath("link.txt"));
        QVERIFY(model.saveCopy().ok());
        QCOMPARE(texts(), QStringList{});
        // After the save link.txt is a plain file holding the results while b.txt still holds old,
        // so the copy replaced the link rather than writing through it.
        QVERIFY(!QFileInfo(m_dir.filePath("link.txt")).isSymLink());
        QCOMPARE(contents(m_dir.filePath("link.txt")), m_results);
        QCOMPARE(contents(QDir(sub()).filePath("b.txt")), QByteArray("old"));
        QFile::remove(m_dir.filePath("link.txt"));
    }

    // The program's own files are never written over: not in another letter
    // case, not through a link, and nothing on disk changes.
    void refusesTheProgramsOwnFiles_data()
    {
        QTest::addColumn<QString>("name");  // the file of the program, in the application folder
        QTest::addColumn<QString>("typed"); // what the user saves as, relative to the application folder
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("the engine") << "libreadcd.so"
                                    << "libreadcd.so" << false;
        QTest::newRow("the table, other case") << "dose.csv"
                                               << "DOSE.CSV" << false;
        // dosedata.txt is never created by the test, so the refusal must rest on the name alone,
        // not on an existing file.
        QTest::newRow("the data, missing yet") << "dosedata.txt"
                                               << "DoseData.txt" << false;
        QTest::newRow("the settings") << "KVORDOSE.INI"
                                      << "kvordose.ini" << false;
        QTest::newRow("the lock") << "KVORDOSE.LCK"
                                  << "KVORDOSE.LCK" << false;
        QTest::newRow("the results file itself") << "KVORDOSE.OUT"
                                                 << "kvordose.out" << false;
        QTest::newRow("a help document") << "BIO.chm"
                                         << "bio.CHM" << false;
        // The typed name is a new link in out that points at dose.csv; the model must see through
        // the link to the program file behind it.
        QTest::newRow("a link to the table") << "dose.csv"
                                             << "out/mine.csv" << true;
    }
    void refusesTheProgramsOwnFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, throughLink);
        const QString own = m_dir.filePath(name);
        // Each program file except dosedata.txt is written if absent; KVORDOSE.OUT already exists
        // from init, so its results contents stay.
        if (name != "dosedata.txt" && !QFile::exists(own)) {
            fixtures::write(own, "program");
        }
        const QString target = m_dir.filePath(typed);
        if (throughLink) {
            QVERIFY(QFile::link(own, target));
        }
        // Hidden and system entries are listed too, so the later comparison catches any extra file
        // the save leaves in the application folder.
        const QStringList before = QDir(app()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        const QByteArray ownBefore = contents(own);
        SaveResultsModel model(app());
        model.setFileName(target);
        const Status saved = model.saveCopy();
        QVERIFY(!saved);
        QCOMPARE(saved.reasons().size(), 1);
        // The reason must name the target in native separators and the program file it hit, in any
        // letter case; QVERIFY2 prints the reason when the check fails.
        QVERIFY2(saved.reasons()[0].contains(QDir::toNativeSeparators(target)),
                 qPrintable(saved.reasons()[0]));
        QVERIFY(saved.reasons()[0].contains(name, Qt::CaseInsensitive));
        QCOMPARE(contents(own), ownBefore);
        QCOMPARE(QDir(app()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
        if (throughLink) {
            // The link itself must still be there, so the refusal left the typed name untouched as
            // well.
            QVERIFY(QFileInfo(target).isSymLink());
        }
        QCOMPARE(texts(), QStringList{});
    }

    // text1 is the name relative to the application folder, an empty one meaning no name at all;
    // %1 in a message stands for the application folder and is filled in by the test.
    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("text1");
        QTest::addColumn<bool>("removeResults");
        QTest::addColumn<QString>("message");
        // With the results file removed the save stops with a reason that carries no file name,
        // even though x.txt itself would be a fine target.
        QTest::newRow("results file gone") << "x.txt" << true << "Cannot find Results file";
        QTest::newRow("empty name") << "" << false
                                    << "File cannot be saved with filename \r\nno file name was given";
        QTest::newRow("missing folder") << "no/such/x.txt" << false
                                        << "File cannot be saved with filename %1/no/such/x.txt\r\n"
                                           "%1/no/such/x.txt: No such file or directory";
        QTest::newRow("a folder") << "out" << false
                                  << "File cannot be saved with filename %1/out\r\n%1/out: Is a directory";
        // The FIFO and the link to /dev/full exist but are not regular files, and both are refused
        // with the same wording; the link is judged by what it points at.
        QTest::newRow("a FIFO") << "fifo" << false
                                << "File cannot be saved with filename %1/fifo\r\n%1/fifo: not a regular file";
        QTest::newRow("a link to a device")
            << "full" << false << "File cannot be saved with filename %1/full\r\n%1/full: not a regular file";
        // The name in the message keeps its raw line feed, which comes before the CR LF that ends
        // the first part.
        QTest::newRow("a line break in the name")
            << "x.txt\n" << false
            << "File cannot be saved with filename %1/x.txt\n\r\n%1/x.txt\n: the name holds a control character";
        // 300 characters pass the usual 255-byte limit for one name on Linux file systems, so the
        // reason carries the system's text for a name too long.
        QTest::newRow("a name too long") << QString(300, 'x') << false
                                         << "File cannot be saved with filename %1/" + QString(300, 'x') +
                                                "\r\n%1/" + QString(300, 'x') + ": File name too long";
    }
    void failuresAreReported()
    {
        QFETCH(QString, text1);
        QFETCH(bool, removeResults);
        QFETCH(QString, message);
        if (removeResults) {
            QVERIFY(QFile::remove(m_dir.filePath("KVORDOSE.OUT")));
        }
        // The FIFO and the link are made here, since init writes only regular files.
        if (text1 == "fifo") {
            // mkfifo returns 0 on success; mode 0600 lets only the owner read and write.
            QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(text1)).constData(), 0600), 0);
        } else if (text1 == "full") {
            QVERIFY(QFile::link("/dev/full", m_dir.filePath(text1)));
        }
        SaveResultsModel model(app());
        // An empty text1 becomes a null QString, not the folder path, so the model gets no name at
        // all.
        model.setFileName(text1.isEmpty() ? QString() : m_dir.filePath(text1));
        const Status saved = model.saveCopy();
        QVERIFY(!saved);
        // Only messages holding %1 are filled, so the folder path is never added to one that lacks
        // the placeholder.
        QCOMPARE(saved.reasons(), QStringList{message.contains("%1") ? message.arg(app()) : message});
        if (text1 == "full") {
            // The link to /dev/full must survive the refusal unchanged.
            QCOMPARE(QFileInfo(m_dir.filePath(text1)).symLinkTarget(), QString("/dev/full"));
        }
        QCOMPARE(texts(), QStringList{});
        // No row may leave x.txt behind, including the row where the results file is gone and the
        // line-break row.
        QVERIFY(!QFile::exists(m_dir.filePath("x.txt")));
    }

    // A drive that cannot be read is refused, and the model keeps its drive, folder and picked
    // name exactly as before.
    void anUnreadableDrive()
    {
        SaveResultsModel model(app());
        model.changeFolder(sub());
        model.pickFile("b.txt");
        const Status changed = model.changeDrive("/no/such/volume");
        QVERIFY(!changed);
        QCOMPARE(changed.reasons(), QStringList{"Drive /no/such/volume is unavailable"});
        QCOMPARE(texts(), QStringList{});
        QCOMPARE(model.drive(), SaveResultsModel::driveOf(sub()));
        QCOMPARE(model.folder(), sub());
        QCOMPARE(model.fileName(), sub() + "/b.txt");
    }

    // Switching drives moves to some folder on the new drive with an empty name, and coming back
    // restores the last folder used on the first drive; the test needs a second readable drive and
    // skips otherwise.
    void anotherDriveAndBack()
    {
        SaveResultsModel model(app());
        model.changeFolder(sub());
        const QString home = model.drive();
        const QStringList drives = SaveResultsModel::drives();
        QString other;
        // The first readable drive other than the current one is chosen, so changeDrive is not
        // expected to fail as it does for an unreadable drive.
        for (const QString& d : drives) {
            if (d != home && QDir(d).isReadable()) {
                other = d;
                break;
            }
        }
        if (other.isEmpty()) {
            QSKIP("only one readable volume is mounted");
        }
        QVERIFY(model.changeDrive(other).ok());
        QCOMPARE(model.drive(), other);
        // The name is reset to the new folder plus separator, whatever folder changeDrive chose
        // there.
        QCOMPARE(model.fileName(), SaveResultsModel::join(model.folder(), QString()));
        // Back on the first drive, its last folder comes back.
        QVERIFY(model.changeDrive(home).ok());
        QCOMPARE(model.folder(), sub());
        QCOMPARE(model.fileName(), sub() + "/");
    }

    // Dir1 shows the way down from the root indented by level, the folder
    // itself current, its subfolders below it; each row carries its path.
    void theFolderListShowsTheWayDown()
    {
        // A subfolder inside out gives the list one row below the current folder.
        QDir().mkpath(QDir(sub()).filePath("deeper"));
        SaveResultsModel model(app());
        model.changeFolder(sub());
        FolderListModel folders;
        // The tester checks the model's consistency on every change and reports any breach as a
        // QtTest failure.
        QAbstractItemModelTester tester(&folders, QAbstractItemModelTester::FailureReportingMode::QtTest);
        folders.showFolderOf(model);
        const QStringList entries = model.folderEntries();
        // There is one row per entry of folderEntries, so the list shows exactly what the model
        // lists.
        QCOMPARE(folders.rowCount(), entries.size());
        QCOMPARE(folders.index(0).data().toString(), QStringLiteral("/"));
        const QModelIndex current = folders.index(folders.currentRow());
        QCOMPARE(current.data(FolderListModel::PathRole).toString(), sub());
        QCOMPARE(current.data(Qt::ToolTipRole).toString(), sub());
        // The level is the count of separators in the path: for a path like /a/b/out, three
        // separators give six blanks before out and eight before deeper.
        const int level = static_cast<int>(sub().count('/'));
        QCOMPARE(current.data().toString(), QString(level * 2, ' ') + "out");
        const QModelIndex below = folders.index(folders.currentRow() + 1);
        QCOMPARE(below.data().toString(), QString((level + 1) * 2, ' ') + "deeper");
        // Exactly one row follows the current one: the single subfolder of out.
        QCOMPARE(folders.rowCount(), folders.currentRow() + 2);

        model.changeFolder("/");
        folders.showFolderOf(model);
        // For the root the way down is the root alone, so it is the current row at 0.
        QCOMPARE(folders.currentRow(), 0);
    }
};

// A QCoreApplication is enough here, as no widgets are created.
QTEST_GUILESS_MAIN(TestSaveDialog)
#include "test_savedialog.moc"
