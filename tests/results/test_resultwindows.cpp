#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"
#include "results/ui/resultswindows.h"
#include "resultsfixtures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kvor;
using namespace kvor::ui;
using fixtures::crlf;

class TestResultWindows : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString resultsPath() const { return m_dir.filePath("KVORDOSE.OUT"); }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    static QWidget* viewer() { return findWindow("frmResultTables"); }
    static QWidget* saveDialog() { return findWindow("FormRename"); }
    template <class T> static T* in(QWidget* window, const char* name)
    {
        T* w = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
        if (!w) {
            qWarning("no %s", name);
        }
        return w;
    }
    static QString text(QWidget* window, const char* name) { return in<QLabel>(window, name)->text(); }
    static void click(QWidget* window, const char* name)
    {
        QTest::mouseClick(in<QAbstractButton>(window, name), Qt::LeftButton);
    }
    static void trigger(QWidget* window, const char* name) { in<QAction>(window, name)->trigger(); }
    static QStringList messages()
    {
        QStringList out;
        for (const auto& s : MessageBox::takeShown()) {
            out << s.text;
        }
        return out;
    }
    static void doubleClick(QListWidget* list, const QString& entry)
    {
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().trimmed() == entry) {
                item = list->item(i);
            }
        }
        QVERIFY2(item, qPrintable(entry));
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    QWidget* load(const QByteArray& file)
    {
        fixtures::write(resultsPath(), file);
        loadResultViewer(m_dir.path(), nullptr);
        return viewer();
    }

private slots:
    void init()
    {
        MessageBox::reset();
        PrintDialog::reset();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.filePath("out"));
    }
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->close();
        }
        setPrintInstructionsOpener({});
        settle();
    }

    void loadingShowsSetOne()
    {
        QWidget* w = load(crlf(fixtures::sets(3)));
        QVERIFY(w && w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(w->windowTitle(), QStringLiteral("Dose Coefficients (Sv/Bq) - Viewer"));
        QCOMPARE(messages(), QStringList{});
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 1 of 3"));
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("TITLE LINE OF SET 1"));
        QCOMPARE(text(w, "lblLine3"), QStringLiteral("DESCRIPTION LINE 3"));
        QVERIFY(in<QLabel>(w, "lblNuclideName")->font().bold());
        QCOMPARE(in<QLabel>(w, "lblNuclideName")->font().pointSizeF(), 9.75);
        QCOMPARE(in<QLabel>(w, "lblLine1")->font().pointSizeF(), 8.25);

        // The heading row and the row labels are the view's header sections;
        // grid cell (r, c) is the model's item (r - 1, c - 1).
        auto* grid = in<QTableView>(w, "Grid1");
        const QAbstractItemModel* table = grid->model();
        QCOMPARE(table->columnCount() + 1, 4);
        QCOMPARE(table->rowCount() + 1, 4);
        QCOMPARE(table->index(0, 1).data().toString(), QStringLiteral("  2.00E-09"));
        QCOMPARE(table->headerData(2, Qt::Vertical).toString(), QStringLiteral(" Effective dose") + QString(13, ' '));
        QCOMPARE(table->headerData(1, Qt::Horizontal).toString(), QStringLiteral("    HEAD 2"));
        QCOMPARE(grid->verticalHeader()->width(), 167);
        QCOMPARE(grid->columnWidth(2), 80);
        QCOMPARE(grid->property("fixedRows").toInt(), 1);
        QCOMPARE(grid->property("fixedCols").toInt(), 1);
        QVERIFY(table->flags(table->index(0, 1)) & Qt::ItemIsSelectable);

        QVERIFY(!in<QToolButton>(w, "cmdPrev")->isEnabled());
        QVERIFY(in<QToolButton>(w, "cmdNext")->isEnabled());
    }

    void controlsCarryTheirCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Command2") << "Command2"
                                  << "<<";
        QTest::newRow("Command3") << "Command3"
                                  << "<";
        QTest::newRow("Command4") << "Command4"
                                  << ">";
        QTest::newRow("Command5") << "Command5"
                                  << ">>";
        QTest::newRow("Command1") << "Command1"
                                  << "Print";
        QTest::newRow("cmdSave") << "cmdSave"
                                 << "Save";
        QTest::newRow("cmdClose") << "cmdClose"
                                  << "Close";
        QTest::newRow("mnuSave") << "mnuSave"
                                 << "&Save";
        QTest::newRow("mnuClose") << "mnuClose"
                                  << "&Close";
        QTest::newRow("mnuHelp") << "mnuHelp"
                                 << "Help";
        QTest::newRow("mnuFile") << "mnuFile"
                                 << "&File";
        QTest::newRow("Picture1") << "Picture1"
                                  << "";
        QTest::newRow("Line1") << "Line1"
                               << "";
        QTest::newRow("cmdStart") << "cmdStart"
                                  << "";
        QTest::newRow("cmdEnd") << "cmdEnd"
                                << "";
    }
    void controlsCarryTheirCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QWidget* w = load(crlf(fixtures::sets(1)));
        QObject* control = w->findChild<QObject*>(name);
        QVERIFY(control);
        if (auto* b = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(b->text(), caption);
        } else if (auto* a = qobject_cast<QAction*>(control)) {
            QCOMPARE(a->text(), caption);
        } else if (caption.size()) {
            QCOMPARE(control->property("title").toString(), caption);
        }
    }

    void navigationThroughTheButtons()
    {
        QWidget* w = load(crlf(fixtures::sets(3)));
        auto state = [&] {
            return text(w, "lblResultSetNumbers") + ' ' + text(w, "lblNuclideName").right(1) + ' ' +
                   QString::number(in<QToolButton>(w, "cmdPrev")->isEnabled()) +
                   QString::number(in<QToolButton>(w, "cmdNext")->isEnabled());
        };
        click(w, "Command4");
        QCOMPARE(state(), QStringLiteral("Result 2 of 3 2 11"));
        click(w, "Command4");
        QCOMPARE(state(), QStringLiteral("Result 3 of 3 3 10"));
        click(w, "cmdNext"); // disabled: takes no click
        QCOMPARE(state(), QStringLiteral("Result 3 of 3 3 10"));
        click(w, "Command3");
        QCOMPARE(state(), QStringLiteral("Result 2 of 3 2 11"));
        click(w, "cmdStart");
        QCOMPARE(state(), QStringLiteral("Result 1 of 3 1 01"));
        click(w, "Command5");
        QCOMPARE(state(), QStringLiteral("Result 3 of 3 3 10"));
        click(w, "cmdPrev");
        QCOMPARE(state(), QStringLiteral("Result 2 of 3 2 11"));
        click(w, "Command2");
        QCOMPARE(state(), QStringLiteral("Result 1 of 3 1 01"));
        QCOMPARE(messages(), QStringList{});
        QVERIFY(!QApplication::overrideCursor());
    }

    void noSetAtAll()
    {
        QWidget* w = load(crlf({"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH"}));
        QVERIFY(w && w->isVisible());
        QCOMPARE(messages(),
                 (QStringList{"Error parsing the results data",
                              "Error while reading results file.\r\nThe data requested may not be "
                              "available."}));
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 1 of 0"));
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("FIRST"));
        QCOMPARE(text(w, "lblLine3"), QStringLiteral("FOURTH"));
        QVERIFY(!in<QToolButton>(w, "cmdPrev")->isEnabled());
        QVERIFY(!in<QToolButton>(w, "cmdNext")->isEnabled());
        click(w, "Command4");
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 2 of 0"));
        QCOMPARE(messages().size(), 2);
    }

    void closingDeletesTheResultsFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Close") << "cmdClose" << true;
        QTest::newRow("menu Close") << "mnuClose" << true;
        QTest::newRow("own close control") << "window" << false;
        QTest::newRow("a new run or shutdown") << "unload" << false;
    }
    void closingDeletesTheResultsFile()
    {
        QFETCH(QString, how);
        QFETCH(bool, deleted);
        QWidget* w = load(crlf(fixtures::sets(2)));
        QVERIFY(w);
        if (how == "cmdClose") {
            click(w, "cmdClose");
        } else if (how == "mnuClose") {
            trigger(w, "mnuClose");
        } else if (how == "window") {
            w->close();
        } else {
            unloadResultViewer();
        }
        settle();
        QVERIFY(!viewer());
        QCOMPARE(!QFile::exists(resultsPath()), deleted);
        QCOMPARE(messages(), QStringList{});
    }

    void oneViewerAtATime()
    {
        QWidget* first = load(crlf(fixtures::sets(2)));
        QPointer<QWidget> guard(first);
        QWidget* second = load(crlf(fixtures::sets(3)));
        settle();
        QVERIFY(!guard);
        QCOMPARE(viewer(), second);
        QCOMPARE(text(second, "lblResultSetNumbers"), QStringLiteral("Result 1 of 3"));
        QVERIFY(QFile::exists(resultsPath()));
    }

    void resizeLayout()
    {
        QWidget* w = load(crlf(fixtures::sets(1)));
        QWidget* client = in<QWidget>(w, "client");
        auto* grid = in<QTableView>(w, "Grid1");
        w->resize(800, 600);
        settle();
        const double W = client->width();
        const double H = client->height();
        const QRect g(grid->mapTo(client, QPoint(0, 0)), grid->size());
        const QRect strip = in<QWidget>(w, "Picture1")->geometry();
        // 2 % of the width either side, 2 % of the height under the title
        // lines, 1.8 button heights (the strip and 0.8 more) below.
        QCOMPARE(g.left(), qRound(0.02 * W));
        QCOMPARE(qRound(W) - 1 - g.right(), qRound(0.02 * W));
        QCOMPARE(g.top() - in<QLabel>(w, "lblLine3")->geometry().bottom() - 1, qRound(0.02 * H));
        QCOMPARE(strip.top() - g.bottom() - 1, qRound(0.8 * 25));
        QCOMPARE(strip.height(), 25);
        QCOMPARE(strip.bottom(), client->height() - 1);

        // However small it is made, the title lines and the toolbar show whole.
        w->resize(200, 60);
        settle();
        QVERIFY(w->width() >= w->minimumWidth() && w->height() >= w->minimumHeight());
        for (const char* name : {"lblNuclideName", "lblLine1", "lblLine2", "lblLine3", "Command2", "Command3",
                                 "Command4", "Command5", "lblResultSetNumbers", "Command1", "cmdSave", "cmdClose",
                                 "cmdFindSet"}) {
            auto* control = in<QWidget>(w, name);
            const QRect r(control->mapTo(client, QPoint(0, 0)), control->size());
            QVERIFY2(control->isVisible() && client->rect().contains(r), name);
        }
        QVERIFY(grid->height() > 0);
    }

    void printsEveryCopyOnItsOwnPage()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        QWidget* w = load(crlf(fixtures::sets(2)));
        const QString pdf = m_dir.filePath("out/print.pdf");
        PrintDialog::scriptNext({true, 2, pdf});
        click(w, "Command1");
        QCOMPARE(PrintDialog::timesShown(), 1);
        QVERIFY(QFile::exists(pdf));
        QStringList pages;
        for (int page = 1; page <= 3; ++page) {
            QProcess p;
            p.start(pdftotext,
                    {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
            QVERIFY(p.waitForFinished());
            if (p.exitCode() != 0) {
                break;
            }
            pages << QString::fromLatin1(p.readAllStandardOutput()).trimmed();
        }
        QCOMPARE(pages.size(), 2);
        for (const QString& page : pages) {
            QVERIFY2(page.startsWith("TITLE LINE OF SET 1"), qPrintable(page.left(80)));
            QVERIFY(page.contains("TITLE LINE OF SET 2"));
        }
        QCOMPARE(messages(), QStringList{});
    }

    void printingFailsSilently_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("cancel in the printer dialog") << true << 1;
        QTest::newRow("no results file") << false << 0;
    }
    void printingFailsSilently()
    {
        QFETCH(bool, fileThere);
        QFETCH(int, dialogs);
        QWidget* w = load(crlf(fixtures::sets(1)));
        MessageBox::takeShown();
        if (!fileThere) {
            QFile::remove(resultsPath());
        }
        const QString pdf = m_dir.filePath("out/print.pdf");
        PrintDialog::scriptNext({false, 1, pdf});
        click(w, "Command1");
        QCOMPARE(PrintDialog::timesShown(), dialogs);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(messages(), QStringList{});
    }

    void helpOpensThePrintInstructions()
    {
        QWidget* w = load(crlf(fixtures::sets(1)));
        trigger(w, "mnuHelp"); // nothing wired yet: nothing happens
        QWidget* parent = nullptr;
        setPrintInstructionsOpener([&](QWidget* p) { parent = p; });
        trigger(w, "mnuHelp");
        QCOMPARE(parent, w);
    }

    void saveShowsOneDialogKeepingItsFields()
    {
        QWidget* w = load(crlf(fixtures::sets(1)));
        click(w, "cmdSave");
        QWidget* dialog = saveDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save File"));
        auto* text1 = in<QLineEdit>(dialog, "Text1");
        QCOMPARE(text1->text(), m_dir.path() + "/results.txt");
        text1->selectAll();
        QTest::keyClicks(text1, m_dir.filePath("typed.txt"));
        trigger(w, "mnuSave");
        int open = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            open += top->objectName() == "FormRename" && top->isVisible();
        }
        QCOMPARE(open, 1);
        QCOMPARE(saveDialog(), dialog);
        QCOMPARE(text1->text(), m_dir.filePath("typed.txt"));
        click(dialog, "cmdSave");
        settle();
        QVERIFY(!saveDialog());
        QFile copy(m_dir.filePath("typed.txt"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), crlf(fixtures::sets(1)));
    }

    void saveDialogControls()
    {
        QWidget* w = load(crlf(fixtures::sets(1)));
        const QString out = m_dir.filePath("out");
        for (const char* name : {"A.TXT", "b.txt", "c.BAT"}) {
            fixtures::write(QDir(out).filePath(name), "old");
        }
        trigger(w, "mnuSave");
        QWidget* d = saveDialog();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCOMPARE(text(d, "Label2"), QStringLiteral("File Name :"));
        QCOMPARE(text(d, "Label3"), QStringLiteral("List Files of Type :"));
        QCOMPARE(text(d, "Label4"), QStringLiteral("Drives :"));
        QCOMPARE(text(d, "Label5"), QStringLiteral("Directories :"));
        QCOMPARE(text(d, "lblDir1"), m_dir.path() + "/");
        QCOMPARE(in<QAbstractButton>(d, "cmdCancel")->text(), QStringLiteral("Cancel"));
        QVERIFY(in<QWidget>(d, "Frame1"));
        auto* combo = in<QComboBox>(d, "Combo1");
        QCOMPARE(combo->currentText(), QStringLiteral("*.*"));
        QCOMPARE(combo->count(), 3);
        QCOMPARE(in<QComboBox>(d, "Drive1")->currentText(), QStorageInfo(m_dir.path()).rootPath());

        // Another folder: the name field keeps only the folder.
        doubleClick(in<QListWidget>(d, "Dir1"), "out");
        auto* text1 = in<QLineEdit>(d, "Text1");
        QCOMPARE(text1->text(), out + "/");
        QCOMPARE(text(d, "lblDir1"), out + "/");
        auto* files = in<QListWidget>(d, "File1");
        QCOMPARE(files->count(), 3);
        click(d, "cmdSave");
        QCOMPARE(messages(), QStringList{"File cannot be saved with filename " + out + "/"});
        QCOMPARE(saveDialog(), d);

        // The pattern box filters; a double click names the file to replace.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("*.TXT"));
        QCOMPARE(files->count(), 1);
        QCOMPARE(files->item(0)->text(), QStringLiteral("A.TXT"));
        doubleClick(files, "A.TXT");
        QCOMPARE(text1->text(), out + "/A.TXT");
        click(d, "cmdSave");
        settle();
        QVERIFY(!saveDialog());
        QFile copy(QDir(out).filePath("A.TXT"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), crlf(fixtures::sets(1)));
    }

    void saveAfterTheViewerClosed()
    {
        QWidget* w = load(crlf(fixtures::sets(1)));
        click(w, "cmdSave");
        QWidget* d = saveDialog();
        click(w, "cmdClose");
        settle();
        QVERIFY(!QFile::exists(resultsPath()));
        click(d, "cmdSave");
        QCOMPARE(messages(), QStringList{"Cannot find Results file"});
        QCOMPARE(saveDialog(), d);
        click(d, "cmdCancel");
        settle();
        QVERIFY(!saveDialog());
        QVERIFY(!QFile::exists(m_dir.filePath("results.txt")));
    }
};

QTEST_MAIN(TestResultWindows)
#include "test_resultwindows.moc"
