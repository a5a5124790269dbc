/*
 * Drives the results viewer of ResultWindows through its widgets as a user would, with one private
 * slot per behaviour. Each slot writes a results file into a temporary folder, asks ResultWindows
 * to load it, then finds the viewer and its controls by object name and clicks, types into or
 * triggers them. Message boxes, the print dialog and the save-file chooser are scripted or read
 * back through their static hooks, which init resets before every slot. cleanup closes each
 * top-level window and flushes deferred deletes, so one slot's windows are gone before the next
 * begins. Settings live in a temporary folder that init clears, so what the viewer remembers
 * carries between loads within a slot but not across slots. Printouts are checked by turning the
 * PDF into text with pdftotext.
 */
#include "../testwindows.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"
#include "help/texts.h"
#include "results/ui/chartresults.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/resultwindows.h"
#include "resultsfixtures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <QTimer>
#include <QToolButton>

using namespace kvor;
using namespace kvor::ui;
using fixtures::crlf;
using kvor::results::ChartData;
using kvor::results::ChartKind;

// Holds the folder for the results file and exports, the folder for settings, and the one
// ResultWindows that every slot loads its viewer through.
class TestResultWindows : public QObject
{
    Q_OBJECT
private:
    // Folder that KVORDOSE.OUT is written into and loaded from, with an out subfolder for exports
    // and PDFs; init removes and rebuilds it before each slot, so each slot starts from an empty
    // folder.
    QTemporaryDir m_dir;
    // Folder that initTestCase points the native and INI user settings at, so what the viewer
    // remembers is written here and not into the real user settings.
    QTemporaryDir m_settings;
    // The object under test: it loads and unloads the viewer and emits the help-page and
    // print-instruction signals the slots spy on or connect to.
    ResultWindows m_windows;

    // Sets of ten periods (lines of 128 characters) and 34 table rows.
    static QByteArray tenPeriodSets(int count)
    {
        // Sets are joined by gap lines with none before the first: for count 3 the list runs set
        // 1, gap, set 2, gap, set 3.
        QByteArrayList lines;
        for (int i = 1; i <= count; ++i) {
            if (i > 1) {
                lines += fixtures::gap();
            }
            // The title carries the set's number, as in TITLE LINE OF SET 2, so that titles
            // counted in printouts and lists say which set they came from.
            lines += fixtures::resultSet("TITLE LINE OF SET " + QByteArray::number(i), 34, 10);
        }
        // crlf turns the lines into the file's bytes with each line ended by CR LF; slots that
        // chop the last two bytes use this to leave the final line unended.
        return crlf(lines);
    }
    // Runs pdftotext in layout mode and returns its standard output, for the whole PDF or for one
    // page when page is above 0; any exit code but 0 gives an empty string, which the page loops
    // take as the end of the document.
    static QString pdfText(const QString& pdf, int page = 0)
    {
        QProcess p;
        QStringList args{"-layout"};
        // -f and -l both name the same page, so exactly one page is converted; with page left at 0
        // no range is passed and every page is read.
        if (page > 0) {
            args << "-f" << QString::number(page) << "-l" << QString::number(page);
        }
        // The trailing - sends the text to standard output instead of a file; findExecutable gives
        // an empty path when the tool is absent, which the printing slots check for first and then
        // skip.
        p.start(QStandardPaths::findExecutable("pdftotext"), args << pdf << "-");
        p.waitForFinished();
        return p.exitCode() == 0 ? QString::fromLatin1(p.readAllStandardOutput()) : QString();
    }
    static QString nameAt(const QAbstractItemModel* m, Qt::Orientation o, int section)
    {
        // The grid pads its headings and row labels with spaces to fixed widths, as
        // loadingShowsSetOne shows, so names are compared trimmed.
        return m->headerData(section, o).toString().trimmed();
    }

    // One nuclide and route at several ages, three organs over three periods:
    // organ r (the effective dose is 4) of set s in period c holds s.r E-(10-c),
    // so that every value says where it was read.
    static QByteArrayList chartedSet(int s, const QByteArray& age)
    {
        // Five description lines come first, the fourth being the Quantity line that names the
        // unit, then the heading row with three periods; titleNamesTheUnit replaces that fourth
        // line.
        QByteArrayList lines{"Nuclide: I-131   Element: Iodine   Half-life: 8.04d",
                             "Subject: Public   Age at intake: " + age,
                             "Route: Ingestion   Gut transfer factor f1: 1.0",
                             "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq",
                             "LINE 5 NOT SHOWN",
                             fixtures::tableLine(" Organ / tissue", {"1 day", "1 year", "To age 70"})};
        // Labels keep the file's leading space; they are read back trimmed, so the first series of
        // a time chart is named Bone Surface.
        const QByteArrayList labels{" Bone Surface", " Thyroid", " Lungs", " Effective dose"};
        for (int r = 1; r <= 4; ++r) {
            QByteArrayList values;
            for (int c = 1; c <= 3; ++c) {
                // For set 2, organ 3 and period 1 this gives 2.3E-09, since 10 - 1 = 9 is padded
                // to 09; period 3 gives 2.3E-07, which is why a last-period chart of set 2 draws
                // 2.3e-7 for the lungs.
                values << QByteArray::number(s) + '.' + QByteArray::number(r) + "E-" +
                              QByteArray::number(10 - c).rightJustified(2, '0');
            }
            // r runs from 1 to 4, so the effective dose is the fourth row, model row 3, and its
            // values carry .4 in every period.
            lines << fixtures::tableLine(labels.at(r - 1), values);
        }
        return lines;
    }
    static QByteArray chartedSets(const QByteArrayList& ages)
    {
        // One charted set per age, numbered from 1 in list order with gap lines between: the ages
        // Adult and 1 year old give set 1 for the adult and set 2 for the child.
        QByteArrayList lines;
        for (int s = 1; s <= ages.size(); ++s) {
            if (s > 1) {
                lines += fixtures::gap();
            }
            lines += chartedSet(s, ages.at(s - 1));
        }
        return crlf(lines);
    }
    static QList<double> drawn(const ChartData& d, int series = 0)
    {
        // Values of one series in drawing order, with a missing value written as -1 so whole lists
        // compare in one QCOMPARE; a series index past the end gives an empty list through
        // QList::value.
        QList<double> out;
        for (const auto& v : d.series.value(series).values) {
            out << (v ? *v : -1);
        }
        return out;
    }
    static ChartResults* chartOf(QWidget* w) { return in<ChartResults>(w, "chartResults"); }
    // shownData is the data the chart last drew, which the chart checks read instead of looking at
    // pixels.
    static const ChartData& shown(QWidget* w) { return chartOf(w)->shownData(); }
    static void chooseChart(QWidget* w, ChartKind kind)
    {
        // The combo's index is taken to equal the ChartKind value, so its items must stay in the
        // enum's order for this to choose the right kind.
        in<QComboBox>(w, "cboChartKind")->setCurrentIndex(static_cast<int>(kind));
    }
    static void clickCell(QTableView* grid, int row, int column, Qt::KeyboardModifiers keys = {})
    {
        // Clicks the centre of the cell's visual rectangle on the viewport, so the view's own
        // selection handling and signals run as for a user; the cell has to be in view for the
        // point to land on it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys,
                          grid->visualRect(grid->model()->index(row, column)).center());
    }
    static void clickRowLabel(QTableView* grid, int row, Qt::KeyboardModifiers keys = {})
    {
        QHeaderView* labels = grid->verticalHeader();
        // Clicks five pixels in from the left of the row's header section, halfway down it, which
        // selects the whole row as a click on a row label does; Ctrl adds the row to the rows
        // already chosen.
        QTest::mouseClick(labels->viewport(), Qt::LeftButton, keys,
                          QPoint(5, labels->sectionViewportPosition(row) + labels->sectionSize(row) / 2));
    }

    // The fixed name of the file the viewer reads; Close and the Close menu item delete it, other
    // ways of closing keep it.
    QString resultsPath() const { return m_dir.filePath("KVORDOSE.OUT"); }

    static void settle()
    {
        // processEvents alone does not run deferred deletes, so they are sent first; windows
        // closed with deleteLater are then gone before viewer or saveDialog look for them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Both look windows up by object name through kvor::test::findWindow and give null when none
    // is open: frmResultTables is the viewer, FormRename the save dialog.
    static QWidget* viewer() { return kvor::test::findWindow("frmResultTables"); }
    static QWidget* saveDialog() { return kvor::test::findWindow("FormRename"); }
    template <class T> static T* in(QWidget* window, const char* name)
    {
        // Finds a named descendant at any depth, or gives null for a null window; a miss only logs
        // a warning naming the child, so the null comes back to the caller.
        T* w = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
        if (!w) {
            qWarning("no %s", name);
        }
        return w;
    }
    static QString text(QWidget* window, const char* name) { return in<QLabel>(window, name)->text(); }
    static void click(QWidget* window, const char* name)
    {
        // QTest::mouseClick on a disabled button does nothing, which the navigation slot uses to
        // show that a disabled button takes no click.
        QTest::mouseClick(in<QAbstractButton>(window, name), Qt::LeftButton);
    }
    // Triggers the action directly, without opening a menu or pressing its key.
    static void trigger(QWidget* window, const char* name) { in<QAction>(window, name)->trigger(); }
    static QStringList messages()
    {
        QStringList out;
        // takeShown hands over the boxes shown so far and empties its record, so each call sees
        // only the boxes since the last call; slots that end with a bare messages() just drain it.
        for (const auto& s : MessageBox::takeShown()) {
            out << s.text;
        }
        return out;
    }
    static void doubleClick(QListView* list, const QString& entry)
    {
        QModelIndex item;
        // Looks for the row whose trimmed text equals entry; with several such rows the last one
        // is used.
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            if (list->model()->index(i, 0).data().toString().trimmed() == entry) {
                item = list->model()->index(i, 0);
            }
        }
        // On a miss QVERIFY2 returns from this helper only; the failure is still recorded against
        // the slot that called it.
        QVERIFY2(item.isValid(), qPrintable(entry));
        // The item is scrolled into view first, so its visual rectangle lies on the viewport and
        // the click reaches it.
        list->scrollTo(item);
        const QPoint at = list->visualRect(item).center();
        // A single click makes the item current before the double click, as the two presses of a
        // user's double click would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    QWidget* load(const QByteArray& file)
    {
        // Each load overwrites the results file, then asks for the viewer on the folder with no
        // parent window and returns whichever viewer is then open, or null.
        fixtures::write(resultsPath(), file);
        m_windows.loadViewer(m_dir.path(), nullptr);
        return viewer();
    }

private slots:
    void initTestCase()
    {
        // Runs once before every slot; setPath affects QSettings objects made after it, so it has
        // to come before the viewer first reads or writes its settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    void init()
    {
        // Runs before each slot: the message record and the scripted print and save-file dialogs
        // go back to their starting state.
        MessageBox::reset();
        PrintDialog::reset();
        SaveFileDialog::reset();
        // Only this application's native user settings are cleared; they hold what the viewer
        // remembers, such as window size, units, the export folder and the hide choice.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName()).clear();
        // removeRecursively deletes the folder itself too, and mkpath makes it again together with
        // its out subfolder.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.filePath("out"));
    }
    void cleanup()
    {
        // Closes every top-level window a slot left open, viewer and dialogs alike, then settles
        // so their deferred deletes run before the next init.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->close();
        }
        settle();
    }

    void loadingShowsSetOne()
    {
        // A three-set file opens a visible, modeless viewer on set 1 with no message boxes.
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
        // The +1 counts the heading row and label column as the file lays the table out: set 1 has
        // three value columns and three rows, the last of which is the effective dose.
        QCOMPARE(table->columnCount() + 1, 4);
        QCOMPARE(table->rowCount() + 1, 4);
        // Values keep the padding the file gives them; model item (0, 1) is the first row's second
        // period.
        QCOMPARE(table->index(0, 1).data().toString(), QStringLiteral("  2.00E-09"));
        QCOMPARE(table->headerData(2, Qt::Vertical).toString(),
                 QStringLiteral(" Effective dose") + QString(13, ' '));
        QCOMPARE(table->headerData(1, Qt::Horizontal).toString(), QStringLiteral("    HEAD 2"));
        QCOMPARE(grid->verticalHeader()->width(), 167);
        QCOMPARE(grid->columnWidth(2), 80);
        // Both properties are read by name; each is 1, for the heading row and the label column.
        QCOMPARE(grid->property("fixedRows").toInt(), 1);
        QCOMPARE(grid->property("fixedCols").toInt(), 1);
        // Value cells can be selected, which copying and the chart's choices depend on.
        QVERIFY(table->flags(table->index(0, 1)) & Qt::ItemIsSelectable);

        // On the first of several sets only the way forward is enabled.
        QVERIFY(!in<QToolButton>(w, "cmdPrev")->isEnabled());
        QVERIFY(in<QToolButton>(w, "cmdNext")->isEnabled());
    }

    void controlsCarryTheirCaptions_data()
    {
        // Each row pairs an object name with the caption it must carry; an empty caption is
        // compared for buttons and actions and, for any other object, only its existence is
        // checked.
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
        QTest::newRow("cmdChart") << "cmdChart"
                                  << "Chart";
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
        // Searches every descendant of any type, since the names belong to buttons, actions, menus
        // and plain widgets alike.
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
        // The state string is the position label, the last character of the title and the enabled
        // flags of cmdPrev and cmdNext as 0 or 1: Result 2 of 3 2 11 means set 2 shown with both
        // buttons enabled.
        auto state = [&] {
            return text(w, "lblResultSetNumbers") + ' ' + text(w, "lblNuclideName").right(1) + ' ' +
                   QString::number(in<QToolButton>(w, "cmdPrev")->isEnabled()) +
                   QString::number(in<QToolButton>(w, "cmdNext")->isEnabled());
        };
        // Command4 steps forward and Command3 back, as cmdNext and cmdPrev do; Command2 and
        // cmdStart jump to the first set and Command5 to the last.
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
        // No wait cursor may be left set once navigation ends.
        QVERIFY(!QApplication::overrideCursor());
    }

    // Each reason the reader returns is told over the viewer, in order, in
    // its own form: "No Results file" in the program's box without icon.
    void aMissingFile()
    {
        // Nothing is written first, so the folder holds no results file when the viewer loads.
        m_windows.loadViewer(m_dir.path(), nullptr);
        QWidget* w = viewer();
        QVERIFY(w && w->isVisible());
        // Three boxes in order: the missing file, the program's own notice under the application's
        // title with no icon and only OK, then the general read error.
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].text, QStringLiteral("Cannot find Results file"));
        QCOMPARE(shown[0].title, QStringLiteral("Error"));
        QCOMPARE(shown[0].icon, MessageBox::Exclamation);
        QCOMPARE(shown[1].text, QStringLiteral("No Results file"));
        QCOMPARE(shown[1].title, MessageBox::applicationTitle());
        QCOMPARE(shown[1].icon, MessageBox::NoIcon);
        QCOMPARE(shown[1].buttons, QList<MessageBox::Button>{MessageBox::Ok});
        QCOMPARE(
            shown[2].text,
            QStringLiteral("Error while reading results file.\r\nThe data requested may not be available."));
        QCOMPARE(shown[2].title, QStringLiteral("Error"));
        QCOMPARE(shown[2].icon, MessageBox::Exclamation);
        // Every box is parented to the viewer, so it is shown over it.
        for (const auto& box : shown) {
            QCOMPARE(box.parent.data(), w);
        }
        // With no sets the count reads 0 while the position still reads 1.
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 1 of 0"));
    }

    void noSetAtAll()
    {
        // Five lines make no complete set: the reader reports that the file ends inside set 1,
        // then a parse error and the read error, yet the lines still fill the title and
        // description labels.
        QWidget* w = load(crlf({"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH"}));
        QVERIFY(w && w->isVisible());
        QCOMPARE(messages(),
                 (QStringList{"The results file ends inside set 1; it may be incomplete.",
                              "Error parsing the results data",
                              "Error while reading results file.\r\nThe data requested may not be "
                              "available."}));
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 1 of 0"));
        // The first line goes to the title label and the fourth to lblLine3.
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("FIRST"));
        QCOMPARE(text(w, "lblLine3"), QStringLiteral("FOURTH"));
        QVERIFY(!in<QToolButton>(w, "cmdPrev")->isEnabled());
        QVERIFY(!in<QToolButton>(w, "cmdNext")->isEnabled());
        // Stepping forward with no sets still changes the shown position, and the two boxes it
        // raises are counted.
        click(w, "Command4");
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 2 of 0"));
        QCOMPARE(messages().size(), 2);
    }

    void closingDeletesTheResultsFile_data()
    {
        // Only the Close button and the Close menu item delete the results file; closing the
        // window itself and unloading through ResultWindows keep it.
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
            m_windows.unloadViewer();
        }
        // Settling lets the closed viewer be deleted before viewer() looks for it, whichever way
        // it was closed.
        settle();
        QVERIFY(!viewer());
        QCOMPARE(!QFile::exists(resultsPath()), deleted);
        QCOMPARE(messages(), QStringList{});
    }

    void oneViewerAtATime()
    {
        QWidget* first = load(crlf(fixtures::sets(2)));
        // QPointer clears itself when the first viewer is deleted, so a null guard shows the
        // second load replaced the first rather than opening a second window.
        QPointer<QWidget> guard(first);
        QWidget* second = load(crlf(fixtures::sets(3)));
        settle();
        QVERIFY(!guard);
        QCOMPARE(viewer(), second);
        QCOMPARE(text(second, "lblResultSetNumbers"), QStringLiteral("Result 1 of 3"));
        // Replacing the viewer keeps the results file, unlike Close.
        QVERIFY(QFile::exists(resultsPath()));
    }

    void resizeLayout()
    {
        QWidget* w = load(crlf(fixtures::sets(1)));
        QWidget* client = in<QWidget>(w, "client");
        auto* grid = in<QTableView>(w, "Grid1");
        w->resize(800, 600);
        settle();
        // Sizes are taken from the client widget, into whose coordinates the grid and the strip
        // are mapped.
        const double W = client->width();
        const double H = client->height();
        const QRect g(grid->mapTo(client, QPoint(0, 0)), grid->size());
        const QRect strip = in<QWidget>(w, "Picture1")->geometry();
        // 2 % of the width either side, 2 % of the height under the title
        // lines, 1.8 button heights (the strip and 0.8 more) below.
        QCOMPARE(g.left(), qRound(0.02 * W));
        // right() is left plus width minus one, hence the -1; with a client 800 wide each side gap
        // is qRound(16) = 16 pixels.
        QCOMPARE(qRound(W) - 1 - g.right(), qRound(0.02 * W));
        QCOMPARE(g.top() - in<QLabel>(w, "lblLine3")->geometry().bottom() - 1, qRound(0.02 * H));
        // The strip is 25 pixels high and the gap above it qRound(0.8 * 25) = 20 pixels.
        QCOMPARE(strip.top() - g.bottom() - 1, qRound(0.8 * 25));
        QCOMPARE(strip.height(), 25);
        QCOMPARE(strip.bottom(), client->height() - 1);

        // However small it is made, the title lines and the toolbar show whole.
        w->resize(200, 60);
        settle();
        // The window does not shrink below its minimum size, so the resize to 200 by 60 stops
        // there.
        QVERIFY(w->width() >= w->minimumWidth() && w->height() >= w->minimumHeight());
        for (const char* name : {"lblNuclideName", "lblLine1", "lblLine2", "lblLine3", "Command2", "Command3",
                                 "Command4", "Command5", "lblResultSetNumbers", "Command1", "cmdSave",
                                 "cmdClose", "cmdFindSet", "cmdChart"}) {
            auto* control = in<QWidget>(w, name);
            const QRect r(control->mapTo(client, QPoint(0, 0)), control->size());
            // Each control must be visible and lie wholly inside the client's rectangle, none cut
            // by the edge.
            QVERIFY2(control->isVisible() && client->rect().contains(r), name);
        }
        QVERIFY(grid->height() > 0);
    }

    void headingsStayInView()
    {
        // One ten-period set: 34 organ rows and the effective dose make 35 model rows over 10
        // columns, more than a 500 by 400 window shows at once.
        QWidget* w = load(tenPeriodSets(1));
        w->resize(500, 400);
        settle();
        auto* grid = in<QTableView>(w, "Grid1");
        const QAbstractItemModel* table = grid->model();
        QCOMPARE(table->rowCount(), 35);
        QCOMPARE(table->columnCount(), 10);
        grid->scrollTo(table->index(34, 9));
        settle();
        // Both scroll bars moved, so what the checks below find in view was reached by scrolling.
        QVERIFY(grid->horizontalScrollBar()->value() > 0);
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        // Scrolled to the last row and column, the heading row is still at the
        // grid's top and the row labels at its left, naming what is shown.
        const QRect viewport = grid->viewport()->geometry();
        QVERIFY(grid->horizontalHeader()->isVisible() && grid->verticalHeader()->isVisible());
        // The headers are widgets beside the viewport and scrolling moves only the viewport, so
        // each header must sit flush against it at the frame's edge.
        QCOMPARE(grid->horizontalHeader()->geometry().bottom() + 1, viewport.top());
        QCOMPARE(grid->verticalHeader()->geometry().right() + 1, viewport.left());
        QCOMPARE(grid->horizontalHeader()->geometry().top(), grid->frameWidth());
        QCOMPARE(grid->verticalHeader()->geometry().left(), grid->frameWidth());
        // logicalIndexAt at the viewport's last pixel gives the section shown there, which after
        // scrolling to the end must be the last one.
        const int lastColumn = grid->horizontalHeader()->logicalIndexAt(viewport.width() - 1);
        const int lastRow = grid->verticalHeader()->logicalIndexAt(viewport.height() - 1);
        QCOMPARE(lastColumn, 9);
        QCOMPARE(lastRow, 34);
        QCOMPARE(nameAt(table, Qt::Horizontal, lastColumn), QStringLiteral("HEAD 10"));
        QCOMPARE(nameAt(table, Qt::Vertical, lastRow), QStringLiteral("Effective dose"));
        // A point five pixels in from the viewport's corner must land on the last cell, so the
        // last row and column are not covered by anything.
        QCOMPARE(grid->indexAt(QPoint(viewport.width() - 5, viewport.height() - 5)), table->index(34, 9));
    }

    void defaultSizeShowsATenPeriodSetWhole()
    {
        QWidget* w = load(tenPeriodSets(1));
        auto* viewer = qobject_cast<ResultViewerWindow*>(w);
        QVERIFY(viewer);
        const QSize size = viewer->defaultSize();
        // Room left on a 1280 x 1024 screen for the frame and a panel.
        QVERIFY2(size.width() <= 1264 && size.height() <= 960,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        w->resize(size);
        settle();
        auto* grid = in<QTableView>(w, "Grid1");
        // A scroll bar maximum of 0 leaves nothing to scroll to, so the whole set fits.
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(grid->verticalScrollBar()->maximum(), 0);
        const QRect last = grid->visualRect(grid->model()->index(34, 9));
        QVERIFY(grid->viewport()->rect().contains(last));
        // Compact rows: the font's height and a small margin.
        QVERIFY(grid->rowHeight(0) <= grid->fontMetrics().height() + 6);
    }

    void opensBesideTheMainWindow()
    {
        QWidget main;
        // Placed at the screen's top left and small, so there is room to its right for the viewer.
        main.setObjectName("FormMain");
        main.setGeometry(0, 0, 200, 150);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fixtures::write(resultsPath(), crlf(fixtures::sets(1)));
        // Here the main window is passed as the parent that the viewer places itself beside.
        m_windows.loadViewer(m_dir.path(), &main);
        QWidget* w = viewer();
        QVERIFY(w);
        const QRect area = w->screen()->availableGeometry();
        // Right of it where there is room; never off the screen.
        QVERIFY(w->geometry().left() > main.geometry().left());
        QVERIFY(area.contains(w->frameGeometry().topLeft()));
        QVERIFY(w->frameGeometry().right() <= area.right() + 1);
    }

    void remembersSizeAndPlace()
    {
        // The size is stored when the viewer closes and read back by the next load; init clears it
        // between slots, not within one.
        QWidget* w = load(crlf(fixtures::sets(1)));
        w->resize(700, 500);
        w->close();
        settle();
        QWidget* again = load(crlf(fixtures::sets(1)));
        QCOMPARE(again->size(), QSize(700, 500));
    }

    void keyboard()
    {
        QWidget* w = load(crlf(fixtures::sets(3)));
        QWidget* parent = nullptr;
        QObject wiring; // ends the connection with the test
        // parent stays null in this slot because nothing here asks for print instructions; the
        // check after F1 shows that F1 does not emit that signal.
        connect(&m_windows, &ResultWindows::printInstructionsRequested, &wiring,
                [&](QWidget* p) { parent = p; });
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* grid = in<QTableView>(w, "Grid1");
        grid->setFocus();
        // A current cell is needed for the arrow keys to move from.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        const auto state = [&] {
            return text(w, "lblResultSetNumbers") + ' ' +
                   QString::number(in<QToolButton>(w, "cmdPrev")->isEnabled()) +
                   QString::number(in<QToolButton>(w, "cmdNext")->isEnabled());
        };
        // Arrows move inside the grid; with Alt they move among the sets.
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), 1);
        // Ctrl+End moves inside the grid, not among the sets, so the set stays 1.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(state(), QStringLiteral("Result 1 of 3 01"));
        QTest::keyClick(grid, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(state(), QStringLiteral("Result 2 of 3 11"));
        QTest::keyClick(grid, Qt::Key_End, Qt::AltModifier);
        QCOMPARE(state(), QStringLiteral("Result 3 of 3 10"));
        QTest::keyClick(grid, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(state(), QStringLiteral("Result 2 of 3 11"));
        QTest::keyClick(grid, Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(state(), QStringLiteral("Result 1 of 3 01"));

        // Tab leaves the grid.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);

        // The scripted print dialog answers false, as a cancel, so Ctrl+P shows it once and prints
        // nothing.
        PrintDialog::scriptNext({false, 1, {}});
        QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(PrintDialog::timesShown(), 1);
        QSignalSpy help(&m_windows, &ResultWindows::helpPageRequested);
        // With focus in the grid, F1 asks for the viewer's own page.
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(help.count(), 1);
        QCOMPARE(help.at(0).at(0).toString(), QString("viewer.html"));
        QCOMPARE(parent, nullptr);
        // Ctrl+S opens the save dialog, which is closed again before Escape is tried on the
        // viewer.
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(saveDialog() && saveDialog()->isVisible());
        saveDialog()->close();
        settle();

        // Escape closes as the window's own close control: the file stays.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(grid, Qt::Key_Escape);
        settle();
        QVERIFY(!viewer());
        QVERIFY(QFile::exists(resultsPath()));
        QCOMPARE(messages(), QStringList{});
    }

    void copiesCellsAndSets()
    {
        QWidget* w = load(crlf(fixtures::sets(2)));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* grid = in<QTableView>(w, "Grid1");
        const QAbstractItemModel* table = grid->model();
        grid->setFocus();
        // Two cells in different rows and columns are chosen; the copy holds only the rows and
        // columns that contain a chosen cell, with headings and trimmed labels, and an empty field
        // where a cell was not chosen.
        grid->selectionModel()->select(table->index(0, 1), QItemSelectionModel::Select);
        grid->selectionModel()->select(table->index(2, 0), QItemSelectionModel::Select);
        QApplication::clipboard()->clear();
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral(
                     "LABEL HEADING\tHEAD 1\tHEAD 2\nROW LABEL 1\t\t2.00E-09\nEffective dose\t1.00E-09\t\n"));

        QStringList menu;
        for (const QAction* a : grid->actions()) {
            menu << a->text();
        }
        QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
        // The grid's context menu shows its own actions in this order.
        QCOMPARE(menu, (QStringList{"&Copy", "Copy with set", "Copy &Set", "&Export…"}));
        // With the set: its lines above the cells (these lines are no fields).
        trigger(w, "mnuCopyWithSet");
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral(
                     "TITLE LINE OF SET 1\nDESCRIPTION LINE 1\nDESCRIPTION LINE 2\nDESCRIPTION LINE 3\n"
                     "LABEL HEADING\tHEAD 1\tHEAD 2\nROW LABEL 1\t\t2.00E-09\nEffective dose\t1.00E-09\t\n"));
        // Copy Set takes the whole shown set, now set 2, whatever cells are chosen.
        click(w, "Command4");
        trigger(w, "mnuCopySet");
        QCOMPARE(
            QApplication::clipboard()->text(),
            QStringLiteral("TITLE LINE OF SET 2\nDESCRIPTION LINE 1\nDESCRIPTION LINE 2\nDESCRIPTION LINE 3\n"
                           "LABEL HEADING\tHEAD 1\tHEAD 2\tHEAD 3\n"
                           "ROW LABEL 1\t1.00E-09\t2.00E-09\t3.00E-09\n"
                           "ROW LABEL 2\t1.00E-09\t2.00E-09\t3.00E-09\n"
                           "Effective dose\t1.00E-09\t2.00E-09\t3.00E-09\n"));
    }

    // Fills the Export dialog as a user would and presses Export.
    static void exportAs(QWidget* w, const char* range, const char* shape, const QString& target)
    {
        // The dialog is a child of the viewer named frmExport; range and shape name its radio
        // buttons.
        auto* dialog = in<QDialog>(w, "frmExport");
        QVERIFY(dialog && dialog->isVisible());
        in<QAbstractButton>(dialog, range)->click();
        in<QAbstractButton>(dialog, shape)->click();
        in<QLineEdit>(dialog, "txtExportFile")->setText(target);
        // The Export button is clicked with the mouse so the dialog's own checks run before
        // anything is written.
        click(dialog, "cmdExport");
    }

    void exportsThroughItsDialog_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<QByteArray>("shape");
        QTest::addColumn<QStringList>("sets"); // the Set column of the rows written
        QTest::addColumn<QByteArray>("header");
        // Metadata fields that both shapes carry; the headers differ in what comes before and
        // after them.
        const QByteArray fields =
            "Nuclide,Element,Half-life,Subject,Age at intake,Route,AMAD,Absorption type,"
            "Chemical form,Gut transfer factor f1,Quantity,";
        const QByteArray notes = "No values,n/a in part,Warning,";
        QTest::newRow("all sets, a row per organ")
            << QByteArray("optAllSets") << QByteArray("optOneRowPerOrgan")
            << QStringList{"1", "1", "1", "2", "2", "2", "3", "3", "3"}
            << "Set,Title,Line 1,Line 2,Line 3," + fields + "Unit," + notes +
                   "LABEL HEADING,HEAD 1,HEAD 2,HEAD 3,Source";
        QTest::newRow("current set, a value per row")
            << QByteArray("optCurrentSet") << QByteArray("optOneValuePerRow") << QStringList(9, "2")
            << "Set," + fields + notes + "Organ,Period,Value,Unit,Source";
    }
    void exportsThroughItsDialog()
    {
        QFETCH(QByteArray, range);
        QFETCH(QByteArray, shape);
        QFETCH(QStringList, sets);
        QFETCH(QByteArray, header);
        QWidget* w = load(crlf(fixtures::sets(3)));
        click(w, "Command4");
        trigger(w, "mnuExport");
        auto* dialog = in<QDialog>(w, "frmExport");
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Export"));
        // All four choices are shown, whatever the row goes on to use.
        for (const char* name : {"optCurrentSet", "optAllSets", "optOneRowPerOrgan", "optOneValuePerRow"}) {
            QVERIFY(in<QAbstractButton>(dialog, name)->isVisible());
        }
        // Browse goes through the file chooser, starting from the name shown.
        const QString target = m_dir.filePath("out/sets");
        // The scripted chooser accepts and returns target, so Browse puts it into the name box.
        SaveFileDialog::scriptNext({true, target, {}});
        click(dialog, "cmdBrowse");
        QCOMPARE(SaveFileDialog::timesShown(), 1);
        QCOMPARE(in<QLineEdit>(dialog, "txtExportFile")->text(), target);
        exportAs(w, range.constData(), shape.constData(), target);
        QCOMPARE(messages(), QStringList{});
        QVERIFY(!in<QWidget>(w, "frmExport") || !in<QWidget>(w, "frmExport")->isVisible());
        // The name was given without a suffix, so the exporter adds .csv.
        QFile file(target + ".csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Records end in CR LF, so splitting on LF leaves a CR on each, hence header plus \r, and
        // an empty last piece that the loop skips.
        const QList<QByteArray> records = file.readAll().split('\n');
        QCOMPARE(records.first(), header + "\r");
        QStringList written;
        for (const QByteArray& r : records.mid(1)) {
            if (!r.isEmpty()) {
                // The first field of each data row is its set number.
                written << QString::fromUtf8(r.left(r.indexOf(',')));
            }
        }
        QCOMPARE(written, sets);

        // Over an existing file only when the user says so.
        fixtures::write(target + ".csv", "mine");
        trigger(w, "mnuExport");
        // The queued No answers the replace question, so the existing file keeps its contents and
        // that question is the one message counted.
        MessageBox::queueAnswer(MessageBox::No);
        exportAs(w, range.constData(), shape.constData(), target + ".csv");
        QCOMPARE(messages().size(), 1);
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine"));
        // Cancelled: nothing; the results file gone: its message.
        click(in<QWidget>(w, "frmExport"), "cmdCancel");
        // The results file is removed while the viewer stays open; the export then fails with the
        // missing-file message and writes nothing.
        QFile::remove(resultsPath());
        trigger(w, "mnuExport");
        exportAs(w, range.constData(), shape.constData(), m_dir.filePath("out/other.csv"));
        QCOMPARE(messages(), QStringList{"Cannot find Results file"});
        QVERIFY(!QFile::exists(m_dir.filePath("out/other.csv")));
    }

    // Export starts in the folder of the last export, kept across runs, or
    // the documents folder; never in the application folder.
    void exportStartsInTheLastExportFolder()
    {
        QWidget* w = load(crlf(fixtures::sets(2)));
        trigger(w, "mnuExport");
        // The first proposal is results.csv in the documents folder, or in the home folder when no
        // documents folder exists.
        const QString first = QFileInfo(in<QLineEdit>(w, "txtExportFile")->text()).absolutePath();
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY2(first == (QFileInfo(documents).isDir() ? documents : QDir::homePath()), qPrintable(first));
        QCOMPARE(QFileInfo(in<QLineEdit>(w, "txtExportFile")->text()).fileName(),
                 QStringLiteral("results.csv"));
        exportAs(w, "optAllSets", "optOneRowPerOrgan", m_dir.filePath("out/a.csv"));
        QCOMPARE(messages(), QStringList{});
        w->close();
        settle();

        w = load(crlf(fixtures::sets(2)));
        trigger(w, "mnuExport");
        // After an export into out, the next viewer proposes out.
        QCOMPARE(QFileInfo(in<QLineEdit>(w, "txtExportFile")->text()).absolutePath(), m_dir.filePath("out"));
        click(in<QWidget>(w, "frmExport"), "cmdCancel");
        w->close();
        settle();

        // A remembered folder that is the program's own is not used.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName())
            .setValue("frmResultTables/exportFolder", m_dir.path());
        w = load(crlf(fixtures::sets(2)));
        trigger(w, "mnuExport");
        // The viewer falls back to the first proposal instead of that folder.
        QCOMPARE(QFileInfo(in<QLineEdit>(w, "txtExportFile")->text()).absolutePath(), first);
    }

    // Export refuses the program's own files, in any letter case and through
    // a link, with the file named, and changes nothing on disk.
    void exportRefusesTheProgramsOwnFiles_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("the table") << "dose.csv" << false;
        QTest::newRow("the table, other case") << "DOSE.CSV" << false;
        // libreadcd.so is named without .csv, and DOSE.CSV in capitals still names dose.csv.
        QTest::newRow("the engine, no suffix") << "libreadcd.so" << false;
        QTest::newRow("through a link") << "out/mine.csv" << true;
    }
    void exportRefusesTheProgramsOwnFiles()
    {
        QFETCH(QString, typed);
        QFETCH(bool, throughLink);
        // The own file is written into the results folder, libreadcd.so for the lib row and
        // dose.csv otherwise; in the link row the typed name is made a symbolic link to dose.csv.
        const QString own = m_dir.filePath(typed.startsWith("lib") ? "libreadcd.so" : "dose.csv");
        fixtures::write(own, "program");
        const QString target = m_dir.filePath(typed);
        if (throughLink) {
            QVERIFY(QFile::link(own, target));
        }
        QWidget* w = load(crlf(fixtures::sets(2)));
        // Listing the folder before and after shows that no file was added, replaced or removed.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        trigger(w, "mnuExport");
        exportAs(w, "optAllSets", "optOneValuePerRow", target);
        const QStringList told = messages();
        QCOMPARE(told.size(), 1);
        // The message must name the path as typed, with native separators, and the own file it
        // reaches.
        QVERIFY2(told[0].contains(QDir::toNativeSeparators(target)) &&
                     told[0].contains(QFileInfo(own).fileName()),
                 qPrintable(told[0]));
        QFile file(own);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("program"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
        // The dialog stays for another name.
        QVERIFY(in<QWidget>(w, "frmExport")->isVisible());
    }

    // Export to what is not a file, or to no place, names the system's
    // reason at once: no question whether to replace it, nothing replaced.
    void exportSaysWhyItCannotWrite_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a link to a device") << "full.csv" << "not a regular file";
        QTest::newRow("a FIFO") << "fifo.csv" << "not a regular file";
        QTest::newRow("a missing folder") << "no/such/x.csv" << "No such file or directory";
        // A line break in the name is refused with the exporter's own reason, not a system error
        // text.
        QTest::newRow("a pasted line break") << "x\n.csv" << "the name holds a control character";
        QTest::newRow("a name too long") << QString(300, 'x') + ".csv" << "File name too long";
        // Every other reason is the system's error text, appended after the path in the message.
        QTest::newRow("a disk that fills") << "full-disk.csv" << "File too large";
    }
    void exportSaysWhyItCannotWrite()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        const QString target = m_dir.filePath(typed);
        if (typed == "full.csv") {
            // /dev/full is a device, so a link to it does not lead to a regular file.
            QVERIFY(QFile::link("/dev/full", target));
        } else if (typed == "fifo.csv") {
            // A named pipe readable and writable by its owner, also not a regular file.
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        }
        QWidget* w = load(crlf(fixtures::sets(2)));
        trigger(w, "mnuExport");
        // A disk that fills half-way: writes past a few hundred bytes fail,
        // as on a full disk, and the file that was there stays whole.
        const QByteArray before = "the user's own file\r\n";
        const bool fills = typed == "full-disk.csv";
        // The current size limit is read first so both the soft and hard limits can be put back
        // after the export.
        rlimit sizeLimit{};
        if (fills) {
            QVERIFY(fixtures::write(target, before));
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &sizeLimit), 0);
            // Past the file size limit a write raises SIGXFSZ, which by default ends the process;
            // ignored, the write fails with EFBIG, whose text is File too large.
            std::signal(SIGXFSZ, SIG_IGN);
            // The target already exists, so the exporter asks to replace it; Yes lets it go on to
            // the writing that fails.
            MessageBox::queueAnswer(MessageBox::Yes); // replace it
            // A soft limit of 300 bytes lets the export start writing and then fail, as a disk
            // that fills half-way would; the hard limit stays as it was.
            const rlimit small{300, sizeLimit.rlim_max};
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        exportAs(w, "optAllSets", "optOneValuePerRow", target);
        if (fills) {
            // The limit and the signal are restored before any check, so a failed check cannot
            // leave them set for the slots after this one.
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &sizeLimit), 0);
            std::signal(SIGXFSZ, SIG_DFL);
            QFile kept(target);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            // The old contents are intact, so a failed replace leaves the user's file as it was.
            QCOMPARE(kept.readAll(), before);
        }
        // The message names the target twice, the second time followed by a colon and the reason,
        // the two parts split by CR LF.
        QStringList expected{"File cannot be saved with filename " + target + "\r\n" + target + ": " + reason};
        if (fills) {
            // Only the filling-disk row had a file to replace, so only it is asked first.
            expected.prepend(target + " already exists.\r\nDo you want to replace it?");
        }
        const QStringList told = messages();
        QVERIFY2(told.size() == expected.size(), qPrintable(told.join(" | ")));
        QCOMPARE(told, expected);
        if (typed == "full.csv") {
            // The link itself still points at the device.
            QCOMPARE(QFileInfo(target).symLinkTarget(), QString("/dev/full"));
        }
    }

    void findsASet()
    {
        // Each title ends in a nuclide word that the filter is matched against.
        QByteArrayList lines = fixtures::resultSet("TITLE LINE OF SET 1 cobalt", 2);
        lines += fixtures::gap();
        lines += fixtures::resultSet("TITLE LINE OF SET 2 iodine", 2);
        lines += fixtures::gap();
        lines += fixtures::resultSet("TITLE LINE OF SET 3 caesium", 2);
        QWidget* w = load(crlf(lines));
        auto* viewer = qobject_cast<ResultViewerWindow*>(w);
        // The list of sets is hidden until cmdFindSet is clicked.
        QVERIFY(!in<QWidget>(w, "paneSets")->isVisible());
        click(w, "cmdFindSet");
        QVERIFY(in<QWidget>(w, "paneSets")->isVisible());
        auto* list = in<QTableView>(w, "lstResultSets");
        auto* filter = in<QLineEdit>(w, "txtFilterSets");
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->model()->index(2, 1).data().toString(), QStringLiteral("TITLE LINE OF SET 3 caesium"));
        QCOMPARE(list->model()->index(2, 10).data().toString(), QStringLiteral("3.00E-09"));
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);

        // The filter ignores letter case and word order: both words appear only in set 2's title.
        QTest::keyClicks(filter, "IODINE title");
        QCOMPARE(list->model()->rowCount(), 1);
        QSignalSpy selected(viewer, &ResultViewerWindow::selectedSetsChanged);
        // Clicking the one row left shows that set and chooses it in the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 1)).center());
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 2 of 3"));
        QCOMPARE(text(w, "lblNuclideName"), QStringLiteral("TITLE LINE OF SET 2 iodine"));
        QVERIFY(in<QToolButton>(w, "cmdPrev")->isEnabled() && in<QToolButton>(w, "cmdNext")->isEnabled());
        QCOMPARE(viewer->selectedSets(), QList<int>{2});
        QVERIFY(selected.count() > 0);

        // Sorting by a heading: set numbers as numbers, down.
        filter->clear();
        QCOMPARE(list->model()->rowCount(), 3);
        // Clicking the first heading sorts by set number; the order chosen is read back instead of
        // assumed.
        QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(list->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
        const Qt::SortOrder order = list->horizontalHeader()->sortIndicatorOrder();
        // Set numbers sort as numbers, so the top row holds 1 when ascending and 3 when
        // descending.
        QCOMPARE(list->model()->index(0, 0).data().toInt(), order == Qt::AscendingOrder ? 1 : 3);

        // Several sets chosen at once; the list follows the buttons.
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->selectionModel()->select(list->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(viewer->selectedSets(), (QList<int>{1, 2, 3}));
        // Moving to the last set keeps the choice and moves the list's current row onto that set.
        click(w, "Command5");
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 3 of 3"));
        QCOMPARE(viewer->selectedSets(), (QList<int>{1, 2, 3}));
        QCOMPARE(list->model()->index(list->currentIndex().row(), 0).data().toInt(), 3);
        // Only one row stays chosen; Command2 then goes to set 1 and the choice follows it to set
        // 1, unlike the several sets above, which stood.
        list->selectionModel()->select(list->model()->index(2, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        click(w, "Command2");
        QCOMPARE(viewer->selectedSets(), QList<int>{1});
        QCOMPARE(messages(), QStringList{});
    }

    // The caption names the unit of the set shown, as its line 4 gives it.
    void titleNamesTheUnit()
    {
        QByteArrayList gray = chartedSet(2, "Adult");
        gray[3] = "Quantity: Absorbed dose per unit intake   Unit: Gy/Bq";
        QByteArrayList lines = chartedSet(1, "Adult");
        lines += fixtures::gap();
        lines += gray;
        lines += fixtures::gap();
        // A generated set whose lines name no unit; moving to it from the Gy/Bq set brings the
        // caption back to Sv/Bq.
        lines += fixtures::resultSet("TITLE LINE OF SET 3", 2);
        QWidget* w = load(crlf(lines));
        const QString sv = QStringLiteral("Dose Coefficients (Sv/Bq) - Viewer");
        QCOMPARE(w->windowTitle(), sv);
        click(w, "Command4");
        QCOMPARE(w->windowTitle(), QStringLiteral("Dose Coefficients (Gy/Bq) - Viewer"));
        click(w, "Command4");
        QCOMPARE(w->windowTitle(), sv); // a set that names no unit
        click(w, "Command2");
        QCOMPARE(w->windowTitle(), sv);
        QCOMPARE(messages(), QStringList{});
    }

    // The bar of values, driven as a user would: the unit chosen shows in the
    // grid, its headings, the caption, the copy and the export, and is
    // remembered; an intake adds a column of doses; a refused one says why
    // beside the box, in no message box; a worker's set shows its ALI and DAC.
    void showsValuesInTheUnitChosen()
    {
        // A worker's inhalation set with a Source line and n/a in its first period, followed by a
        // charted set of the public.
        QByteArrayList lines{"Nuclide: Cs-137   Element: Caesium   Half-life: 30.0y",
                             "Subject: Adult Worker   Route: Inhalation   AMAD: 5.0 microns",
                             "Absorption type: F   Chemical form: -   Gut transfer factor f1: 1.0",
                             "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq",
                             "Source: dose.csv",
                             fixtures::tableLine(" Organ / tissue", {"1 year", "To age 70"}),
                             fixtures::tableLine(" Thyroid", {"n/a", "6.3E-09"}),
                             fixtures::effectiveDose({"n/a", "6.7E-09"})};
        lines += fixtures::gap();
        lines += chartedSet(1, "1 year old");
        const QByteArray file = crlf(lines);
        QWidget* w = load(file);
        auto* grid = in<QTableView>(w, "Grid1");
        auto* units = in<QComboBox>(w, "cboUnits");
        // Five units are offered; index 0 is the file's Sv/Bq and index 4 is mrem/pCi.
        QCOMPARE(units->count(), 5);
        QCOMPARE(units->itemText(0), QStringLiteral("Sv/Bq"));
        QCOMPARE(units->itemText(4), QStringLiteral("mrem/pCi"));
        QVERIFY(!units->toolTip().isEmpty());
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("   6.3E-09"));
        // One Sv/Bq is 1000 mSv per 1E-06 MBq, a factor of 1E+09, so 6.3E-09 becomes 6.3E+00 while
        // n/a stays n/a.
        units->setCurrentIndex(1);
        QCOMPARE(grid->model()->index(0, 1).data().toString().trimmed(), QStringLiteral("6.3E+00"));
        QCOMPARE(grid->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("n/a"));
        // A converted heading gains a second line naming the unit.
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("To age 70\nmSv/MBq"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Dose Coefficients (mSv/MBq) - Viewer"));
        // The ALI uses the effective dose: 0.02 Sv / 6.7E-09 Sv/Bq is about 2.99E+06 Bq, shown as
        // 3.0E+06, and divided by 3.7E+04 Bq per µCi about 81 µCi.
        QCOMPARE(text(w, "lblAli"), QStringLiteral("ALI 3.0E+06 Bq (8.1E+01 µCi)"));
        // The DAC divides that ALI by 2,400 m3 of air: 2.99E+06 / 2400 is about 1.24E+03 Bq/m³.
        QCOMPARE(text(w, "lblDac"), QStringLiteral("DAC 1.2E+03 Bq/m³"));
        // QTRY waits for the toolbar to lay out and show the label once the event loop runs.
        QTRY_VERIFY(in<QLabel>(w, "lblAli")->isVisible());
        QVERIFY(in<QLabel>(w, "lblAli")->toolTip().contains("0.02 Sv / e(50)"));
        QVERIFY(in<QLabel>(w, "lblDac")->toolTip().contains("2,400 m3"));
        // The chart draws the values as shown, its axis in their unit.
        click(w, "cmdChart");
        settle();
        QCOMPARE(shown(w).unit, QStringLiteral("mSv/MBq"));
        QVERIFY2(shown(w).valueAxisTitle.endsWith("(mSv/MBq)"), qPrintable(shown(w).valueAxisTitle));
        // The organs and the effective dose are drawn in two series, so both are gathered, gaps
        // dropped and the rest sorted.
        QList<double> values = drawn(shown(w), 0) + drawn(shown(w), 1);
        values.removeAll(-1);
        std::sort(values.begin(), values.end());
        QCOMPARE(values, (QList<double>{6.3, 6.7}));
        click(w, "cmdChart");

        auto* intake = in<QLineEdit>(w, "txtIntake");
        in<QComboBox>(w, "cboIntakeUnit")->setCurrentIndex(1);
        in<QComboBox>(w, "cboDoseUnit")->setCurrentIndex(2);
        QCOMPARE(in<QComboBox>(w, "cboIntakeUnit")->currentText(), QStringLiteral("kBq"));
        QCOMPARE(in<QComboBox>(w, "cboDoseUnit")->currentText(), QStringLiteral("µSv"));
        QTest::keyClicks(intake, "10");
        // 10 kBq x 6.7E-09 Sv/Bq = 6.7E-05 Sv = 67 µSv.
        QCOMPARE(grid->model()->columnCount(), 3);
        QCOMPARE(grid->model()->index(1, 2).data().toString().trimmed(), QStringLiteral("6.7E+01"));
        // 10 kBq x 6.3E-09 Sv/Bq = 6.3E-05 Sv = 63 µSv for the thyroid.
        QCOMPARE(grid->model()->index(0, 2).data().toString().trimmed(), QStringLiteral("6.3E+01"));
        QVERIFY(!grid->isColumnHidden(2) && grid->columnWidth(2) > 0);
        // The converted value and the dose of the effective-dose row are chosen together.
        grid->selectionModel()->select(grid->model()->index(1, 1), QItemSelectionModel::Select);
        grid->selectionModel()->select(grid->model()->index(1, 2), QItemSelectionModel::Select);
        QApplication::clipboard()->clear();
        trigger(w, "mnuCopy");
        // Copied headings carry the unit in brackets on one line instead of the two-line heading.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Organ / tissue\tTo age 70 (mSv/MBq)\tDose (µSv)\nEffective dose\t6.7E+00\t6.7E+01\n"));

        // Refused: the reason beside the box, the column gone.
        intake->clear();
        // Zero is refused as an intake, so the dose column is taken away again.
        QTest::keyClicks(intake, "0");
        QCOMPARE(grid->model()->columnCount(), 2);
        // A toolbar lays out what it shows once back in the event loop.
        QTRY_VERIFY(in<QLabel>(w, "lblIntakeReason")->isVisible());
        QVERIFY(!text(w, "lblIntakeReason").isEmpty());
        QCOMPARE(messages(), QStringList{});
        // Clearing the box hides the reason again.
        intake->clear();
        QTRY_VERIFY(!in<QLabel>(w, "lblIntakeReason")->isVisible());

        // A set of the public has no ALI; the export carries the unit.
        click(w, "Command4");
        QTRY_VERIFY(!in<QLabel>(w, "lblAli")->isVisible());
        // The public set's bone surface in its first period is 1.1E-09 Sv/Bq, shown as 1.1E+00
        // because the chosen unit holds across sets.
        QCOMPARE(grid->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("1.1E+00"));
        trigger(w, "mnuExport");
        exportAs(w, "optCurrentSet", "optOneValuePerRow", m_dir.filePath("out/units.csv"));
        QCOMPARE(messages(), QStringList{});
        QFile exported(m_dir.filePath("out/units.csv"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray csv = exported.readAll();
        // The values in Sv/Bq would include E-08 ones for the middle period, so none means every
        // value went out converted.
        QVERIFY2(csv.contains(",Bone Surface,1 day,1.1E+00,mSv/MBq,"), csv.constData());
        QVERIFY(!csv.contains("E-08"));

        // Remembered across runs; the file keeps the engine's values.
        w->close();
        settle();
        w = load(file);
        QCOMPARE(in<QComboBox>(w, "cboUnits")->currentIndex(), 1);
        QCOMPARE(in<QComboBox>(w, "cboDoseUnit")->currentIndex(), 2);
        // The file still holds 6.3E-09; the converted display comes from the remembered unit.
        QCOMPARE(in<QTableView>(w, "Grid1")->model()->index(0, 1).data().toString().trimmed(),
                 QStringLiteral("6.3E+00"));
    }

    // The dose limit behind the ALI is typed beside it and kept; a limit
    // that is no limit says why and leaves the ALI as it was.
    void theDoseLimitIsTypedAndKept()
    {
        const QByteArray file = crlf(
            {"Nuclide: Cs-137   Element: Caesium   Half-life: 30.0y",
             "Subject: Adult Worker   Route: Inhalation   AMAD: 5.0 microns",
             "Absorption type: F   Chemical form: -   Gut transfer factor f1: 1.0",
             "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq", "Source: dose.csv",
             fixtures::tableLine(" Organ / tissue", {"To age 70"}), fixtures::effectiveDose({"6.7E-09"})});
        QWidget* w = load(file);
        auto* limit = in<QLineEdit>(w, "txtAnnualLimit");
        // The limit starts at 0.02 Sv, the figure the ALI's tooltip names.
        QCOMPARE(limit->text(), QStringLiteral("0.02"));
        QTRY_VERIFY(limit->isVisible());
        QCOMPARE(text(w, "lblAli"), QStringLiteral("ALI 3.0E+06 Bq (8.1E+01 µCi)"));
        // 0.05 Sv / 6.7E-09 Sv/Bq = 7.46E+06 Bq; / 2,400 m3 = 3.1E+03 Bq/m3.
        limit->selectAll();
        QTest::keyClicks(limit, "0.05");
        // 7.46E+06 Bq / 3.7E+04 Bq per µCi is about 202 µCi, shown as 2.0E+02.
        QCOMPARE(text(w, "lblAli"), QStringLiteral("ALI 7.5E+06 Bq (2.0E+02 µCi)"));
        QCOMPARE(text(w, "lblDac"), QStringLiteral("DAC 3.1E+03 Bq/m³"));
        QVERIFY(in<QLabel>(w, "lblAli")->toolTip().contains("0.05 Sv / e(50)"));
        limit->selectAll();
        // 50 Sv is above 1 Sv, so the limit is refused and the ALI keeps the 0.05 accepted before.
        QTest::keyClicks(limit, "50");
        QTRY_VERIFY(in<QLabel>(w, "lblIntakeReason")->isVisible());
        QVERIFY(text(w, "lblIntakeReason").contains("more than 1 Sv"));
        QCOMPARE(text(w, "lblAli"), QStringLiteral("ALI 7.5E+06 Bq (2.0E+02 µCi)"));
        QCOMPARE(messages(), QStringList{});
        w->close();
        settle();
        w = load(file);
        // The accepted limit, not the refused one typed last, is what the next load shows.
        QCOMPARE(in<QLineEdit>(w, "txtAnnualLimit")->text(), QStringLiteral("0.05"));
        QCOMPARE(text(w, "lblAli"), QStringLiteral("ALI 7.5E+06 Bq (2.0E+02 µCi)"));
        QVERIFY(!in<QLabel>(w, "lblIntakeReason")->isVisible());
        // The intake's units of practice, by size.
        QStringList offered;
        auto* units = in<QComboBox>(w, "cboIntakeUnit");
        for (int i = 0; i < units->count(); ++i) {
            offered << units->itemText(i);
        }
        QCOMPARE(offered, (QStringList{"Bq", "kBq", "MBq", "GBq", "pCi", "nCi", "µCi", "mCi"}));
        units->setCurrentIndex(offered.indexOf("pCi"));
        QTest::keyClicks(in<QLineEdit>(w, "txtIntake"), "1000");
        // Index 4 of the dose units is mrem here; 1 Sv is 100 rem, which gives the factor in the
        // trace.
        in<QComboBox>(w, "cboDoseUnit")->setCurrentIndex(4);
        // 1000 pCi = 37 Bq; x 6.7E-09 Sv/Bq = 2.479E-07 Sv = 2.5E-02 mrem.
        QCOMPARE(in<QTableView>(w, "Grid1")->model()->index(0, 1).data().toString().trimmed(),
                 QStringLiteral("2.5E-02"));
        w->close();
        settle();
        w = load(file);
        // The intake unit chosen is remembered across loads as well.
        QCOMPARE(in<QComboBox>(w, "cboIntakeUnit")->currentText(), QStringLiteral("pCi"));
    }

    void ctrlFFindsASet()
    {
        QWidget* w = load(crlf(fixtures::sets(3)));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* grid = in<QTableView>(w, "Grid1");
        auto* filter = in<QLineEdit>(w, "txtFilterSets");
        grid->setFocus();
        // Ctrl+F shows the list pane, checks the Find button and moves focus to the filter.
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(in<QWidget>(w, "paneSets")->isVisible());
        QVERIFY(in<QPushButton>(w, "cmdFindSet")->isChecked());
        QCOMPARE(QApplication::focusWidget(), filter);
        QTest::keyClicks(filter, "SET 2");
        QCOMPARE(filter->text(), QStringLiteral("SET 2"));

        // Again from the grid: back to the filter, its words chosen so that
        // typing replaces them.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(in<QWidget>(w, "paneSets")->isVisible());
        QCOMPARE(QApplication::focusWidget(), filter);
        // The second Ctrl+F selects the filter's whole text, so the keys typed next replace it.
        QCOMPARE(filter->selectedText(), QStringLiteral("SET 2"));
        QTest::keyClicks(filter, "SET 3");
        QCOMPARE(filter->text(), QStringLiteral("SET 3"));
    }

    // Every key the viewer answers is shown beside a menu item, and the
    // menu items reach what the toolbar does.
    void menusShowTheirKeys()
    {
        QWidget* w = load(crlf(fixtures::sets(3)));
        auto* bar = qobject_cast<QMainWindow*>(w)->menuBar();
        QHash<QString, QString> shown; // key -> menu item
        // Only items of the bar's menus count as shown, so an action with a key and no menu item
        // ends up in unshown.
        for (QAction* top : bar->actions()) {
            if (!top->menu()) {
                continue;
            }
            for (QAction* item : top->menu()->actions()) {
                if (!item->shortcut().isEmpty()) {
                    shown.insert(item->shortcut().toString(), item->objectName());
                }
            }
        }
        QStringList unshown;
        // Every action in the window, in a menu or not, such as those added to the grid.
        for (QAction* a : w->findChildren<QAction*>()) {
            const QString key = a->shortcut().toString();
            // Escape and F1 are known to everyone; the menu bar's own Help has no room for a key.
            if (!key.isEmpty() && key != "Esc" && key != "F1" && !shown.contains(key)) {
                unshown << a->objectName() + ' ' + key;
            }
        }
        QCOMPARE(unshown, QStringList{});
        QCOMPARE(shown.value("Ctrl+F"), QStringLiteral("mnuFindSet"));
        // F1 still appears on a menu item, mnuHelpHere, though the loop above lets it go unshown.
        QCOMPARE(shown.value("F1"), QStringLiteral("mnuHelpHere"));
        QCOMPARE(shown.value("Ctrl+P"), QStringLiteral("mnuPrint"));
        QCOMPARE(shown.value("Ctrl+E"), QStringLiteral("mnuExport"));
        QCOMPARE(shown.value("Ctrl+Shift+C"), QStringLiteral("mnuCopySet"));
        // Alt+Right, which moves among the sets, is on a menu item as actionNextSet.
        QCOMPARE(shown.value("Alt+Right"), QStringLiteral("actionNextSet"));
        QCOMPARE(in<QAction>(w, "mnuExport")->text(), QStringLiteral("&Export…"));

        // Printing from the menu opens the print dialog, scripted to cancel.
        PrintDialog::scriptNext({false, 1, {}});
        trigger(w, "mnuPrint");
        QCOMPARE(PrintDialog::timesShown(), 1);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QApplication::clipboard()->clear();
        // Ctrl+Shift+C copies the whole set, which starts with its title.
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QApplication::clipboard()->text().startsWith("TITLE LINE OF SET 1\n"));
        QTest::keyClick(w, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 2 of 3"));
        QCOMPARE(messages(), QStringList{});
    }

    // A change of unit redraws the chart once, whichever kind is shown; a
    // keystroke in the intake box or another dose unit, which the chart does
    // not draw, not at all.
    void unitChangeRedrawsTheChartOnce_data()
    {
        QTest::addColumn<int>("kind");
        // The kind is passed as an int and cast back to ChartKind in the slot.
        QTest::newRow("organs") << int(ChartKind::Organs);
        QTest::newRow("time") << int(ChartKind::Time);
        QTest::newRow("compare") << int(ChartKind::Compare);
    }
    void unitChangeRedrawsTheChartOnce()
    {
        QFETCH(int, kind);
        QWidget* w = load(chartedSets({"Adult", "1 year old", "3 month old"}));
        click(w, "cmdChart");
        settle();
        chooseChart(w, ChartKind(kind));
        // The compare chart draws the sets chosen in the list, so all three are chosen.
        if (ChartKind(kind) == ChartKind::Compare) {
            click(w, "cmdFindSet");
            in<QTableView>(w, "lstResultSets")->selectAll();
            settle();
        }
        ChartResults* chart = chartOf(w);
        QVERIFY(shown(w).drawable());
        // drawCount is read before and after each change, so exactly one draw or none can be told
        // apart.
        int before = chart->drawCount();
        in<QComboBox>(w, "cboUnits")->setCurrentIndex(1);
        QCOMPARE(chart->drawCount(), before + 1);
        QCOMPARE(shown(w).unit, QStringLiteral("mSv/MBq"));
        before = chart->drawCount();
        QTest::keyClicks(in<QLineEdit>(w, "txtIntake"), "12");
        in<QComboBox>(w, "cboDoseUnit")->setCurrentIndex(1);
        QCOMPARE(chart->drawCount(), before);
        in<QComboBox>(w, "cboUnits")->setCurrentIndex(0);
        QCOMPARE(chart->drawCount(), before + 1);
        QCOMPARE(shown(w).unit, QStringLiteral("Sv/Bq"));
    }

    // The two-line headings of a unit change are whole: the heading row
    // grows to hold both lines, and goes back to one with the file's unit.
    void headingsWholeAfterAUnitChange()
    {
        QWidget* w = load(chartedSets({"Adult"}));
        auto* grid = in<QTableView>(w, "Grid1");
        QHeaderView* headings = grid->horizontalHeader();
        settle();
        const int oneLine = headings->height();
        in<QComboBox>(w, "cboUnits")->setCurrentIndex(1);
        settle();
        const QString heading = grid->model()->headerData(0, Qt::Horizontal).toString();
        QVERIFY2(heading.contains(QLatin1Char('\n')), qPrintable(heading));
        // size with no flags measures the text line by line, so a heading holding a newline
        // measures as two lines.
        const int needs = headings->fontMetrics().size(0, heading).height();
        // The heading row must hold the text and two pixels more.
        QVERIFY2(headings->height() >= needs + 2,
                 qPrintable(QStringLiteral("%1 < %2").arg(headings->height()).arg(needs + 2)));
        in<QComboBox>(w, "cboUnits")->setCurrentIndex(0);
        settle();
        // With the file's unit back, the heading row returns to the height it had before.
        QCOMPARE(headings->height(), oneLine);
    }

    // The chart pane: hidden until the toolbar's Chart shows it beside the
    // grid, then drawing whatever the viewer shows and the user chooses.
    void chartFollowsTheViewer()
    {
        QWidget* w = load(chartedSets({"Adult", "1 year old", "3 month old"}));
        auto* viewer = qobject_cast<ResultViewerWindow*>(w);
        auto* grid = in<QTableView>(w, "Grid1");
        auto* button = in<QPushButton>(w, "cmdChart");
        ChartResults* chart = chartOf(w);
        QVERIFY(chart && !chart->isVisible());
        QVERIFY(button->isCheckable() && !button->isChecked());
        // The chart sits in the splitter that also holds the grid.
        QCOMPARE(chart->parentWidget(), viewer->tableSplitter());
        // Hidden, the toolbar keeps its places at the default size.
        QCOMPARE(in<QLabel>(w, "lblResultSetNumbers")->width(), 169);

        const QSize narrow = w->size();
        // The size before the chart is kept to check that hiding the chart gives it back.
        click(w, "cmdChart");
        settle();
        QVERIFY(chart->isVisible() && button->isChecked());
        // The window widens for the chart as far as the screen allows.
        QVERIFY(w->width() > narrow.width());
        QVERIFY(w->frameGeometry().right() <= w->screen()->availableGeometry().right() + 1);
        QVERIFY(chart->width() >= chart->minimumSizeHint().width());
        QVERIFY(grid->width() >= grid->minimumWidth());

        // Organs of the last period: the effective dose first, set apart.
        QCOMPARE(shown(w).kind, ChartKind::Organs);
        QVERIFY(shown(w).drawable());
        QCOMPARE(shown(w).subtitle.contains("Adult"), true);
        // The effective dose is the first category: series 0 holds the organs with -1 in its
        // place, series 1 the effective dose alone; set 1's last period gives 1.1 to 1.3E-07 and
        // 1.4E-07.
        QCOMPARE(drawn(shown(w), 0), (QList<double>{-1, 1.1e-7, 1.2e-7, 1.3e-7}));
        QCOMPARE(drawn(shown(w), 1), (QList<double>{1.4e-7, -1, -1, -1}));
        QVERIFY(shown(w).valueAxisTitle.contains("To age 70"));

        // ">" shows the next set's chart.
        click(w, "Command4");
        QVERIFY(shown(w).subtitle.contains("1 year old"));
        QCOMPARE(drawn(shown(w), 0), (QList<double>{-1, 2.1e-7, 2.2e-7, 2.3e-7}));
        // A cell chosen in the grid: its period.
        clickCell(grid, 1, 0);
        QCOMPARE(drawn(shown(w), 0), (QList<double>{-1, 2.1e-9, 2.2e-9, 2.3e-9}));
        QVERIFY(shown(w).valueAxisTitle.contains("1 day"));

        // Time: the rows chosen by their labels, across the periods.
        chooseChart(w, ChartKind::Time);
        // A click on row 0's label and a Ctrl-click on row 2's choose Bone Surface and Lungs.
        clickRowLabel(grid, 0);
        clickRowLabel(grid, 2, Qt::ControlModifier);
        QCOMPARE(shown(w).kind, ChartKind::Time);
        QCOMPARE(shown(w).series.size(), 2);
        QCOMPARE(shown(w).series.at(0).name, QStringLiteral("Bone Surface"));
        QCOMPARE(shown(w).series.at(1).name, QStringLiteral("Lungs"));
        // The lungs of set 2 across its three periods: 2.3E-09, 2.3E-08, 2.3E-07.
        QCOMPARE(drawn(shown(w), 1), (QList<double>{2.3e-9, 2.3e-8, 2.3e-7}));
        QCOMPARE(shown(w).categories, (QStringList{"1 day", "1 year", "To age 70"}));
        // Whole rows chosen leave the organs chart its last period.
        chooseChart(w, ChartKind::Organs);
        QVERIFY(shown(w).valueAxisTitle.contains("To age 70"));
        // A heading clicked: that period.
        QHeaderView* headings = grid->horizontalHeader();
        // A click on heading 1, the second period, so set 2 draws its E-08 values.
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                          QPoint(headings->sectionViewportPosition(1) + 5, headings->height() / 2));
        QCOMPARE(drawn(shown(w), 0), (QList<double>{-1, 2.1e-8, 2.2e-8, 2.3e-8}));
        clickRowLabel(grid, 0);
        clickRowLabel(grid, 2, Qt::ControlModifier);
        chooseChart(w, ChartKind::Time);
        // A new set clears the choice: the effective dose alone.
        click(w, "Command4");
        QCOMPARE(shown(w).series.size(), 1);
        // Set 3's effective dose is its fourth row, hence 3.4 in every period.
        QCOMPARE(drawn(shown(w)), (QList<double>{3.4e-9, 3.4e-8, 3.4e-7}));

        // Compare: the sets chosen in the list of sets, told apart by age.
        chooseChart(w, ChartKind::Compare);
        click(w, "cmdFindSet");
        auto* list = in<QTableView>(w, "lstResultSets");
        QCOMPARE(list->model()->rowCount(), 3);
        // The title column is clicked; the click chooses the whole row.
        clickCell(list, 0, 1);
        clickCell(list, 2, 1, Qt::ControlModifier);
        QCOMPARE(viewer->selectedSets(), (QList<int>{1, 3}));
        QCOMPARE(shown(w).kind, ChartKind::Compare);
        QVERIFY(shown(w).drawable());
        QCOMPARE(shown(w).categories.size(), 2);
        QVERIFY(shown(w).categories.at(0).contains("Adult"));
        QVERIFY(shown(w).categories.at(1).contains("3 month old"));
        // With no organ chosen in the grid the effective dose is compared: 1.4E-07 and 3.4E-07 in
        // the last period.
        QCOMPARE(drawn(shown(w)), (QList<double>{1.4e-7, 3.4e-7}));
        // An organ chosen in the grid is compared instead.
        clickRowLabel(grid, 1);
        // Row 1 is the thyroid: 1.2E-07 for set 1 and 3.2E-07 for set 3.
        QCOMPARE(drawn(shown(w)), (QList<double>{1.2e-7, 3.2e-7}));
        QCOMPARE(messages(), QStringList{});

        // Remembered with the window; hiding gives the width back.
        const QSize wide = w->size();
        w->close();
        settle();
        w = load(chartedSets({"Adult", "1 year old", "3 month old"}));
        QVERIFY(chartOf(w)->isVisible() && in<QPushButton>(w, "cmdChart")->isChecked());
        QCOMPARE(chartOf(w)->kind(), ChartKind::Compare);
        // The wide size comes back with the chart, and hiding it returns to the size before the
        // chart was first shown.
        QCOMPARE(w->size(), wide);
        click(w, "cmdChart");
        settle();
        QVERIFY(!chartOf(w)->isVisible());
        QCOMPARE(w->size(), narrow);
    }

    // "Hide" leaves out, in the view only, the periods and organs without a
    // value, and is remembered; opening the chart brings the last period
    // with values into view.
    void hidesWhatHoldsNothing()
    {
        QByteArrayList heads;
        QByteArrayList none;
        QByteArrayList last;
        // Ten periods; the Liver and the effective dose hold a value in the tenth only, ET1 holds
        // none.
        for (int c = 1; c <= 10; ++c) {
            heads << "Period " + QByteArray::number(c);
            none << "n/a";
            last << (c == 10 ? "2.0E-09" : "n/a");
        }
        QByteArrayList lines = fixtures::resultSet("Nuclide: Cs-137", 0, 10);
        // Only the first five lines of the generated set are kept, and the table is built by hand
        // below.
        lines = lines.mid(0, 5);
        lines << fixtures::tableLine(" Organ / tissue", heads) << fixtures::tableLine(" Liver", last)
              << fixtures::tableLine(" ET1", none) << fixtures::effectiveDose(last);
        const QByteArray file = crlf(lines);
        QWidget* w = load(file);
        auto* grid = in<QTableView>(w, "Grid1");
        auto* hide = in<QAction>(w, "mnuHideEmpty");
        QVERIFY(hide->isCheckable() && !hide->isChecked());
        for (int c = 0; c < 10; ++c) {
            QVERIFY(!grid->isColumnHidden(c));
        }
        // At the minimum size the tenth period is beyond the grid's width unless the viewer
        // scrolls it into view.
        w->resize(w->minimumSize());
        click(w, "cmdChart");
        settle();
        const QRect lastCell = grid->visualRect(grid->model()->index(0, 9));
        QVERIFY(grid->viewport()->rect().contains(lastCell.center()));

        // Hiding leaves only the tenth column and the rows with a value, the Liver and the
        // effective dose.
        hide->trigger();
        for (int c = 0; c < 9; ++c) {
            QVERIFY(grid->isColumnHidden(c));
        }
        QVERIFY(!grid->isColumnHidden(9));
        QVERIFY(!grid->isRowHidden(0) && grid->isRowHidden(1) && !grid->isRowHidden(2));
        // The table keeps every cell as read.
        QCOMPARE(grid->model()->columnCount(), 10);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(1, 0).data().toString().trimmed(), QStringLiteral("n/a"));

        w->close();
        settle();
        w = load(file);
        grid = in<QTableView>(w, "Grid1");
        // The hide choice is remembered and applied again on load, and turning it off shows
        // everything.
        QVERIFY(in<QAction>(w, "mnuHideEmpty")->isChecked());
        QVERIFY(grid->isColumnHidden(0) && grid->isRowHidden(1));
        in<QAction>(w, "mnuHideEmpty")->trigger();
        QVERIFY(!grid->isColumnHidden(0) && !grid->isRowHidden(1));
    }

    // A set with values in its last period only opens with that period in
    // view, and the first such set offers, in a bar, to hide what is empty;
    // nothing is hidden until the user says so, and the choice is kept.
    void opensOnTheValuesAndOffersToHideTheEmpty_data()
    {
        QTest::addColumn<QByteArray>("answer"); // the bar's button pressed; empty: none
        QTest::newRow("hide empty") << QByteArray("cmdHideEmpty");
        QTest::newRow("closed") << QByteArray("cmdCloseEmptyBar");
        QTest::newRow("left standing") << QByteArray();
    }
    void opensOnTheValuesAndOffersToHideTheEmpty()
    {
        QFETCH(QByteArray, answer);
        QByteArrayList heads;
        QByteArrayList none;
        QByteArrayList last;
        QByteArrayList full;
        for (int c = 1; c <= 10; ++c) {
            heads << "Period " + QByteArray::number(c);
            none << "n/a";
            last << (c == 10 ? "2.0E-09" : "n/a");
            full << "3.0E-09";
        }
        // Builds one set from a nuclide, the values of the Liver and the effective dose, and the
        // values of ET1.
        const auto set = [&](const QByteArray& nuclide, const QByteArrayList& values, const QByteArrayList& other) {
            QByteArrayList lines = fixtures::resultSet("Nuclide: " + nuclide, 0, 10).mid(0, 5);
            lines << fixtures::tableLine(" Organ / tissue", heads) << fixtures::tableLine(" Liver", values)
                  << fixtures::tableLine(" ET1", other) << fixtures::effectiveDose(values);
            return lines;
        };
        // Set 1 is full; sets 2 and 3 hold values in their last period only, so the bar is first
        // offered on set 2.
        const QByteArray file =
            crlf(set("Co-60", full, full) + fixtures::gap() + set("Cs-137", last, none) + fixtures::gap() +
                 set("Sr-90", last, none));
        QWidget* w = load(file);
        w->resize(w->minimumSize());
        settle();
        auto* grid = in<QTableView>(w, "Grid1");
        auto* bar = in<QWidget>(w, "emptyBar");
        QVERIFY(!bar->isVisible()); // set 1 holds a value in every cell
        click(w, "cmdNext");
        settle();
        const QRect lastCell = grid->visualRect(grid->model()->index(0, 9));
        // Opening set 2 brings its last period into view before anything is hidden.
        QVERIFY(grid->viewport()->rect().contains(lastCell.center()));
        QVERIFY(bar->isVisible());
        QVERIFY(!in<QAction>(w, "mnuHideEmpty")->isChecked());
        QVERIFY(!grid->isColumnHidden(0) && !grid->isRowHidden(1));
        if (!answer.isEmpty()) {
            click(w, answer.constData());
        }
        // Only the Hide button hides; closing the bar or leaving it changes nothing in the grid.
        const bool hidden = answer == "cmdHideEmpty";
        // Either button takes the bar away; left alone it stays.
        QCOMPARE(bar->isVisible(), answer.isEmpty());
        QCOMPARE(in<QAction>(w, "mnuHideEmpty")->isChecked(), hidden);
        QCOMPARE(grid->isColumnHidden(0), hidden);
        QCOMPARE(grid->isRowHidden(1), hidden);
        // Offered once: the next sparse set does not ask again.
        click(w, "cmdNext");
        settle();
        // On set 3 the bar stands only if it was never answered.
        QCOMPARE(bar->isVisible(), answer.isEmpty());
        w->close();
        settle();
        w = load(file);
        click(w, "cmdNext");
        settle();
        QCOMPARE(in<QAction>(w, "mnuHideEmpty")->isChecked(), hidden);
        // On the next load the bar is offered again unless hiding was chosen.
        QCOMPARE(in<QWidget>(w, "emptyBar")->isVisible(), !hidden);
    }

    // The organs and time charts leave the list's selection alone; the
    // compare chart draws at most its limit of sets and says how many it
    // left out.
    void compareDrawsAtMostItsLimit()
    {
        // Seven sets more than the limit, so the notice counts seven left out.
        const int count = results::kMaxComparedSets + 7;
        QWidget* w = load(tenPeriodSets(count));
        click(w, "cmdChart");
        click(w, "cmdFindSet");
        settle();
        auto* list = in<QTableView>(w, "lstResultSets");
        // Choosing all sets while the organs chart is shown leaves it an organs chart.
        list->selectAll();
        QCOMPARE(shown(w).kind, ChartKind::Organs);
        chooseChart(w, ChartKind::Compare);
        QVERIFY(shown(w).drawable());
        QCOMPARE(shown(w).categories.size(), results::kMaxComparedSets);
        QVERIFY2(shown(w).notice.endsWith(QStringLiteral("The first %1 of the %2 chosen sets are drawn; 7 are "
                                                         "left out.")
                                              .arg(results::kMaxComparedSets)
                                              .arg(count)),
                 qPrintable(shown(w).notice));
        // A click replaces the choice with row 0 and a Ctrl-click adds row 4, set 5: two sets,
        // under the limit, so no notice.
        clickCell(list, 0, 0);
        clickCell(list, 4, 0, Qt::ControlModifier);
        QCOMPARE(shown(w).categories.size(), 2);
        QVERIFY(shown(w).notice.isEmpty());
        QVERIFY(shown(w).categories.at(1).contains(QLatin1String("SET 5")));
    }

    // Whatever the file holds, the chart says what it cannot draw and the
    // viewer goes on.
    void chartOfSetsThatCannotBeShown_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("firstDrawn");
        QTest::addColumn<bool>("nextDrawn");
        QTest::newRow("no set at all")
            << crlf({"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH"}) << false << false;
        QTest::newRow("second set fails")
            << crlf(fixtures::sets(1) + fixtures::gap() + fixtures::resultSet("T", 44)) << true << false;
        // The heading row, line index 5, is replaced by a run of H, so the set has no value
        // columns.
        QByteArrayList noColumns = fixtures::resultSet("T", 1, 1);
        noColumns[5] = QByteArray(37, 'H');
        QTest::newRow("no value columns") << crlf(noColumns) << false << false;
        // A set with no table rows still draws on its own and on the next set too.
        QTest::newRow("no table rows") << crlf(fixtures::resultSet("T", 0)) << true << true;
    }
    void chartOfSetsThatCannotBeShown()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, firstDrawn);
        QFETCH(bool, nextDrawn);
        QWidget* w = load(file);
        click(w, "cmdChart");
        settle();
        QVERIFY(chartOf(w)->isVisible());
        QCOMPARE(shown(w).drawable(), firstDrawn);
        QCOMPARE(in<QLabel>(w, "lblChartMessage")->isVisible(), !firstDrawn);
        click(w, "Command4");
        settle();
        QCOMPARE(shown(w).drawable(), nextDrawn);
        if (!nextDrawn) {
            // The label shows the chart's own message for what it cannot draw.
            QCOMPARE(in<QLabel>(w, "lblChartMessage")->text(), shown(w).message);
        }
        auto* grid = in<QTableView>(w, "Grid1");
        click(w, "cmdFindSet");
        // Every kind is tried with cells, rows and all sets chosen and a step back, and the chart
        // must stay shown after each.
        for (const ChartKind kind : {ChartKind::Organs, ChartKind::Time, ChartKind::Compare}) {
            chooseChart(w, kind);
            if (grid->model()->rowCount() > 0) {
                clickCell(grid, 0, 0);
                clickRowLabel(grid, grid->model()->rowCount() - 1, Qt::ControlModifier);
            }
            in<QTableView>(w, "lstResultSets")->selectAll();
            click(w, "Command3");
            settle();
            QVERIFY(chartOf(w)->isVisible());
        }
        // Boxes raised by these damaged files are drained without being checked.
        messages();
    }

    // A file cut inside a value: the set's notices go with the copies the
    // window makes, the chart's title and the printout.
    void aCutSetsNoticesGoWithTheWindowsCopies()
    {
        QByteArrayList lines = fixtures::sets(2);
        // The last value ends in 3. and the final CR LF is chopped, so set 2 is cut inside a
        // value.
        lines.last() = fixtures::effectiveDose({"1.00E-09", "n/a", "3."});
        QWidget* w = load(crlf(lines).chopped(2));
        QCOMPARE(messages(), QStringList{"The results file ends inside set 2; it may be incomplete."});
        const QString damaged = "Warning: the table of this set is damaged";
        const QString cut = "The results file ends inside set 2; it may be incomplete.";
        click(w, "Command4");
        // The damaged-table warning shows under set 2's grid.
        QVERIFY(text(w, "lblTableWarning").startsWith(damaged));
        QApplication::clipboard()->clear();
        trigger(w, "mnuCopySet");
        const QString copied = QApplication::clipboard()->text();
        // Copy Set carries the warning and ends with the cut notice.
        QVERIFY2(copied.contains(damaged) && copied.endsWith(cut + "\n"), qPrintable(copied));
        click(w, "cmdChart");
        settle();
        QVERIFY2(shown(w).notice.contains(damaged) && shown(w).notice.contains(cut), qPrintable(shown(w).notice));
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        const QString pdf = m_dir.filePath("out/cut.pdf");
        PrintDialog::scriptNext({true, 1, pdf});
        click(w, "Command1");
        QString printed;
        // Pages past the end give empty text, so reading pages 1 to 9 covers this printout.
        for (int page = 1; page < 10; ++page) {
            printed += pdfText(pdf, page);
        }
        // simplified folds the layout's spaces and line breaks, so the notice is found even if it
        // wraps.
        QVERIFY2(printed.simplified().contains(cut), qPrintable(printed.right(500)));
        messages();
    }

    // A damaged set that is not the last: its notice is printed right after
    // its effective-dose line, once, and only when that set is printed.
    void aDamagedSetsNoticeFollowsItInThePrintout_data()
    {
        QTest::addColumn<int>("part"); // Current set, Sets chosen in the list, All sets
        QTest::addColumn<int>("shownSet");
        QTest::addColumn<int>("notices");
        QTest::newRow("all sets") << 2 << 1 << 1;
        QTest::newRow("the damaged set alone") << 0 << 2 << 1;
        QTest::newRow("another set alone") << 0 << 3 << 0;
    }
    void aDamagedSetsNoticeFollowsItInThePrintout()
    {
        QFETCH(int, part);
        QFETCH(int, shownSet);
        QFETCH(int, notices);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        QByteArrayList lines = fixtures::sets(3);
        // Set 2's effective-dose line is searched for from its title, so set 1's identical line is
        // passed over.
        const qsizetype secondEnd = lines.indexOf(fixtures::effectiveDose({"1.00E-09", "2.00E-09", "3.00E-09"}),
                                                   lines.indexOf("TITLE LINE OF SET 2"));
        QVERIFY(secondEnd > 0);
        // 1.2E-0 has no digit after its exponent sign, which makes the set damaged without cutting
        // the file.
        lines[secondEnd] = fixtures::effectiveDose({"1.00E-09", "1.2E-0", "3.00E-09"});
        QWidget* w = load(crlf(lines));
        for (int k = 1; k < shownSet; ++k) {
            click(w, "Command4");
        }
        const QString pdf = m_dir.filePath(QString("out/damaged-%1-%2.pdf").arg(part).arg(shownSet));
        // Part 0 prints the shown set and part 2 all sets, each row to its own PDF.
        PrintDialog::scriptNext({true, 1, pdf, part});
        click(w, "Command1");
        QString printed;
        for (int page = 1; page < 5; ++page) {
            printed += pdfText(pdf, page);
        }
        const QString damaged = "Warning: the table of this set is damaged";
        QCOMPARE(printed.count(damaged), notices);
        if (notices > 0) {
            // Right after set 2's effective-dose line, before anything else.
            const qsizetype at = printed.indexOf(damaged);
            const qsizetype line = printed.lastIndexOf("Effective dose", at);
            QVERIFY2(line >= 0 && printed.mid(line, at - line).count('\n') == 1 &&
                         printed.indexOf("1.2E-0", line) < at,
                     qPrintable(printed));
        }
        messages();
    }

    void printsTenPeriodsWhole()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        // Five ten-period sets, whose lines are the longest the fixtures make.
        QWidget* w = load(tenPeriodSets(5));
        const QString pdf = m_dir.filePath("out/ten.pdf");
        PrintDialog::scriptNext({true, 1, pdf});
        click(w, "Command1");
        QVERIFY(QFile::exists(pdf));
        int pages = 0;
        int sets = 0;
        // The loop stops at the first page that gives no text.
        for (int page = 1; page < 50; ++page) {
            const QString text = pdfText(pdf, page);
            if (text.isEmpty()) {
                break;
            }
            ++pages;
            // The longest lines, whole: the last heading and the last value.
            const QStringList lines = text.split('\n');
            for (const QString& line : lines) {
                if (line.contains("Effective dose")) {
                    // The last two values must end each effective-dose line, so no line is cut at
                    // the margin.
                    QVERIFY2(line.simplified().endsWith("9.00E-09 10.00E-09"), qPrintable(line));
                }
                if (line.contains("LABEL HEADING")) {
                    QVERIFY2(line.simplified().endsWith("HEAD 9 HEAD 10"), qPrintable(line));
                }
            }
            // No set runs from one page onto the next.
            const int titles = static_cast<int>(text.count("TITLE LINE OF SET"));
            // As many effective-dose lines as titles on each page means each set ends on the page
            // where it starts.
            QCOMPARE(static_cast<int>(text.count("Effective dose")), titles);
            sets += titles;
            QVERIFY2(text.contains(QStringLiteral("Page %1 of ").arg(page)), qPrintable(text.right(200)));
        }
        QCOMPARE(sets, 5);
        QVERIFY(pages >= 2);
        // The total in the first page's footer matches the pages counted.
        QVERIFY(pdfText(pdf, 1).contains(QStringLiteral("Page 1 of %1").arg(pages)));
        QCOMPARE(messages(), QStringList{});
    }

    // The footer of each page of a printout ("Page 2 of 5"), page by page.
    static QStringList pageFooters(const QString& pdf)
    {
        QStringList footers;
        // Static, so the pattern is compiled once for all calls.
        static const QRegularExpression footer(QStringLiteral("Page \\d+ of \\d+"));
        for (int page = 1; page < 100; ++page) {
            const QString text = pdfText(pdf, page);
            if (text.isEmpty()) {
                break;
            }
            // A page without a footer adds an empty string, so the list stays aligned with the
            // pages.
            footers << footer.match(text).captured(0);
        }
        return footers;
    }

    // The printer dialog's page range prints only the pages asked for, of
    // each copy, counted in the printout of the sets chosen.
    void printsThePageRangeAsked_data()
    {
        QTest::addColumn<int>("part"); // 0: current set, 2: all sets
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        // `N` stands for the number of pages of one copy, `M` for one less,
        // "*" for all of them; a page number below 0 counts from the end.
        QTest::addColumn<QStringList>("footers");
        QTest::newRow("every page") << 2 << 0 << 0 << 1 << QStringList{"*"};
        QTest::newRow("pages 2 to 3") << 2 << 2 << 3 << 1 << QStringList{"Page 2 of N", "Page 3 of N"};
        QTest::newRow("page 1, two copies") << 2 << 1 << 1 << 2 << QStringList{"Page 1 of N", "Page 1 of N"};
        // -1 to -1 is the last page, turned into N to N below.
        QTest::newRow("last page") << 2 << -1 << -1 << 1 << QStringList{"Page N of N"};
        QTest::newRow("range past the end")
            << 2 << -2 << 999 << 1 << QStringList{"Page M of N", "Page N of N"};
        // One ten-period set fits on one page.
        QTest::newRow("current set, page 1") << 0 << 1 << 1 << 1 << QStringList{"Page 1 of 1"};
    }
    void printsThePageRangeAsked()
    {
        QFETCH(int, part);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(QStringList, footers);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        QWidget* w = load(tenPeriodSets(14));
        const QString whole = m_dir.filePath("out/whole.pdf");
        // The whole printout is made first only to count its pages.
        PrintDialog::scriptNext({true, 1, whole, 2});
        click(w, "Command1");
        const int pages = static_cast<int>(pageFooters(whole).size());
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
        if (footers == QStringList{"*"}) { // every page
            footers.clear();
            for (int page = 1; page <= pages; ++page) {
                footers << QStringLiteral("Page %1 of N").arg(page);
            }
        }
        // The letters become numbers: with 5 pages, Page M of N reads Page 4 of 5.
        footers.replaceInStrings("M", QString::number(pages - 1));
        footers.replaceInStrings("N", QString::number(pages));
        // A negative page counts from the end: with 5 pages, -1 becomes 5 and -2 becomes 4.
        from = from < 0 ? pages + 1 + from : from;
        to = to < 0 ? pages + 1 + to : to;
        const QString pdf = m_dir.filePath("out/range.pdf");
        PrintDialog::Script script{true, copies, pdf, part};
        script.fromPage = from;
        script.toPage = to;
        PrintDialog::scriptNext(script);
        click(w, "Command1");
        // Each copy prints only the range, so two copies of page 1 give two footers of page 1.
        QCOMPARE(pageFooters(pdf), footers);
        QCOMPARE(messages(), QStringList{});
    }

    void printsTheSetsChosen_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QList<int>>("printed");
        // The viewer shows set 2 when printing, so the current set is 2, and the list chooses sets
        // 1 and 3.
        QTest::newRow("current set") << 0 << QList<int>{2};
        QTest::newRow("sets chosen in the list") << 1 << QList<int>{1, 3};
        QTest::newRow("all sets") << 2 << QList<int>{1, 2, 3};
    }
    void printsTheSetsChosen()
    {
        QFETCH(int, part);
        QFETCH(QList<int>, printed);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        // The last set ends the file without a line end.
        QByteArray file = crlf(fixtures::sets(3, 3));
        file.chop(2);
        QWidget* w = load(file);
        click(w, "Command4");
        const QString pdf = m_dir.filePath("out/sets.pdf");

        // Nothing chosen in the list: that part cannot be chosen.
        PrintDialog::scriptNext({false, 1, {}});
        click(w, "Command1");
        PrintDialog::Parts offered = PrintDialog::lastParts();
        QCOMPARE(offered.captions, (QStringList{"Current set", "Sets chosen in the list", "All sets"}));
        QCOMPARE(offered.enabled, (QList<bool>{true, false, true}));
        // With nothing chosen in the list the dialog proposes All sets.
        QCOMPARE(offered.chosen, 2);

        click(w, "cmdFindSet");
        auto* list = in<QTableView>(w, "lstResultSets");
        // Choosing sets in the list does not move the viewer off set 2.
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list->selectionModel()->select(list->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(text(w, "lblResultSetNumbers"), QStringLiteral("Result 2 of 3"));
        PrintDialog::scriptNext({true, 1, pdf, part});
        click(w, "Command1");
        QCOMPARE(PrintDialog::lastParts().enabled, (QList<bool>{true, true, true}));
        const QString text = pdfText(pdf);
        QStringList lines = text.split('\n');
        QList<int> titles;
        for (const QString& line : lines) {
            if (line.contains("TITLE LINE OF SET")) {
                // Field 4 of the title, counted from 0, is the set number: TITLE LINE OF SET 3
                // gives 3.
                titles << line.simplified().section(' ', 4, 4).toInt();
            }
        }
        QCOMPARE(titles, printed);
        // Each set whole, and nothing else but the page's number.
        QCOMPARE(int(text.count("ROW LABEL 3")), printed.size());
        QCOMPARE(int(text.count("Effective dose")), printed.size());
        QCOMPARE(int(text.count("DESCRIPTION LINE 1")), printed.size());
        QVERIFY2(text.trimmed().startsWith("TITLE LINE OF SET"), qPrintable(text.left(80)));
        QVERIFY(text.contains("Page 1 of 1"));
        // A file without its last line end may have been cut: said once, when it opened.
        QCOMPARE(messages(), QStringList{"The results file ends inside set 3; it may be incomplete."});
    }

    void printingCanBeCancelled()
    {
        // 300 sets make a printout long enough for its progress dialog to appear.
        QWidget* w = load(tenPeriodSets(300));
        const QString pdf = m_dir.filePath("out/cancel.pdf");
        // With no delay the progress dialog shows at once; the delay is set back to 700 afterwards
        // for the slots that follow.
        ResultViewerWindow::setProgressDelay(0);
        bool cancelled = false;
        QTimer timer;
        timer.setInterval(5);
        // The timer fires from the events processed while the print runs, and cancels the first
        // visible progress dialog named ProgressDialog, once.
        connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* p = qobject_cast<QProgressDialog*>(top);
                    p && p->objectName() == "ProgressDialog" && p->isVisible() && !cancelled) {
                    cancelled = true;
                    p->cancel();
                }
            }
        });
        timer.start();
        PrintDialog::scriptNext({true, 1, pdf});
        click(w, "Command1");
        timer.stop();
        ResultViewerWindow::setProgressDelay(700);
        QVERIFY(cancelled);
        // A cancelled print leaves no PDF behind and no message, and the viewer stays open.
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(messages(), QStringList{});
        QVERIFY(viewer());
    }

    void printsEveryCopyOnItsOwnPage()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        QWidget* w = load(crlf(fixtures::sets(2)));
        const QString pdf = m_dir.filePath("out/print.pdf");
        // Two copies of a two-set printout.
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
        // Pages 1 and 2 are read and page 3 is not, so each copy is one page holding both sets.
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
        // With the file gone the print dialog is not even shown.
        QTest::newRow("cancel in the printer dialog") << true << 1;
        QTest::newRow("no results file") << false << 0;
    }
    void printingFailsSilently()
    {
        QFETCH(bool, fileThere);
        QFETCH(int, dialogs);
        QWidget* w = load(crlf(fixtures::sets(1)));
        // Boxes raised while loading are drained, so only printing's are counted.
        MessageBox::takeShown();
        if (!fileThere) {
            QFile::remove(resultsPath());
        }
        const QString pdf = m_dir.filePath("out/print.pdf");
        // Scripted to cancel, in the row where the dialog is shown.
        PrintDialog::scriptNext({false, 1, pdf});
        click(w, "Command1");
        QCOMPARE(PrintDialog::timesShown(), dialogs);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(messages(), QStringList{});
    }

    void helpOpensThePrintInstructions()
    {
        QWidget* w = load(crlf(fixtures::sets(1)));
        trigger(w, "mnuPrintInstructions"); // nothing wired yet: nothing happens
        QWidget* parent = nullptr;
        QObject wiring; // ends the connection with the test
        connect(&m_windows, &ResultWindows::printInstructionsRequested, &wiring,
                [&](QWidget* p) { parent = p; });
        trigger(w, "mnuPrintInstructions");
        // The signal carries the viewer as the window the instructions are opened for.
        QCOMPARE(parent, w);
    }

    void helpMenuItemsOpenTheirPages_data()
    {
        // Each Help menu item asks for its own page by file name.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::newRow("viewer") << "mnuHelpViewer"
                                << "viewer.html";
        QTest::newRow("finding sets") << "mnuHelpFindSets"
                                      << "findsets.html";
        QTest::newRow("charts") << "mnuHelpCharts"
                                << "charts.html";
        QTest::newRow("copy and export") << "mnuHelpExport"
                                         << "export.html";
        QTest::newRow("printing") << "mnuHelpPrinting"
                                  << "printing.html";
        QTest::newRow("keys") << "mnuHelpKeys"
                              << "keys.html";
    }
    void helpMenuItemsOpenTheirPages()
    {
        QFETCH(QString, item);
        QFETCH(QString, page);
        QWidget* w = load(crlf(fixtures::sets(2)));
        auto* menu = in<QMenu>(w, "mnuHelp");
        QCOMPARE(menu->title(), QString("Help"));
        QAction* action = nullptr;
        for (QAction* a : menu->actions()) {
            // The last action with the name wins, and null stays when there is none.
            action = a->objectName() == item ? a : action;
        }
        QVERIFY2(action, qPrintable(item));
        QSignalSpy help(&m_windows, &ResultWindows::helpPageRequested);
        action->trigger();
        QCOMPARE(help.count(), 1);
        QCOMPARE(help.at(0).at(0).toString(), page);
    }

    // F1 opens the page of the pane that holds the focus.
    void f1OpensThePageOfThePaneInUse_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("page");
        QTest::newRow("grid") << "Grid1"
                              << "viewer.html";
        QTest::newRow("filter of the list of sets") << "txtFilterSets"
                                                    << "findsets.html";
        QTest::newRow("list of sets") << "lstResultSets"
                                      << "findsets.html";
        QTest::newRow("chart kind") << "cboChartKind"
                                    << "charts.html";
        // A toolbar button has no page of its own, so F1 there gives the viewer's page.
        QTest::newRow("toolbar button") << "cmdClose"
                                        << "viewer.html";
    }
    void f1OpensThePageOfThePaneInUse()
    {
        QFETCH(QString, focus);
        QFETCH(QString, page);
        QWidget* w = load(crlf(fixtures::sets(3)));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Both panes are shown so that their widgets can take focus.
        click(w, "cmdFindSet");
        click(w, "cmdChart");
        auto* target = in<QWidget>(w, qPrintable(focus));
        target->setFocus();
        // Focus moves through the event loop, so QTRY waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QSignalSpy help(&m_windows, &ResultWindows::helpPageRequested);
        QTest::keyClick(target, Qt::Key_F1);
        QCOMPARE(help.count(), 1);
        QCOMPARE(help.at(0).at(0).toString(), page);
    }

    // In the Export dialog, F1 and its Help button both open the page on
    // copying and exporting, and the dialog stays as it was.
    void exportDialogHelpOpensTheExportPage()
    {
        QWidget* w = load(crlf(fixtures::sets(3)));
        trigger(w, "mnuExport");
        auto* dialog = in<QDialog>(w, "frmExport");
        QVERIFY(dialog && dialog->isVisible());
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QSignalSpy help(&m_windows, &ResultWindows::helpPageRequested);
        QTest::keyClick(in<QWidget>(dialog, "txtExportFile"), Qt::Key_F1);
        click(dialog, "cmdHelp");
        // Both requests name the export page and the dialog stays open.
        QCOMPARE(help.count(), 2);
        QCOMPARE(help.at(0).at(0).toString(), QStringLiteral("export.html"));
        QCOMPARE(help.at(1).at(0).toString(), QStringLiteral("export.html"));
        QVERIFY(dialog->isVisible());
        click(dialog, "cmdCancel");
    }

    // The views of the viewer show the focus frame, over the window, so that
    // the split panes they fill do not cut it off.
    void focusedViewsShowAFrame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("grid") << "Grid1";
        QTest::newRow("list of sets") << "lstResultSets";
        QTest::newRow("chart") << "chartScroll";
    }
    void focusedViewsShowAFrame()
    {
        QFETCH(QString, name);
        // Turns the focus frame on for views before the viewer is made.
        kvor::ui::showFocusOfViews();
        QWidget* w = load(crlf(fixtures::sets(3)));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        click(w, "cmdFindSet");
        click(w, "cmdChart");
        // The chart inside its scrolling area is no stop of its own.
        QCOMPARE(in<QWidget>(w, "chartView")->focusPolicy(), Qt::NoFocus);
        auto* target = in<QWidget>(w, qPrintable(name));
        target->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        auto* frame = w->findChild<QFocusFrame*>("focusFrame");
        QVERIFY(frame);
        QCOMPARE(frame->widget(), target);
        QVERIFY(frame->isVisible());
        // The frame is a child of the window, not of the pane, so it can reach past the pane's
        // edge.
        QCOMPARE(frame->parentWidget(), w);
        const QRect around(frame->mapTo(w, QPoint()), frame->size());
        const QRect view(target->mapTo(w, QPoint()), target->size());
        // The frame is larger than the view it surrounds.
        QVERIFY(around.contains(view) && around != view);
    }

    // The key list of the print/save instructions names every key of the viewer.
    void everyKeyOfTheViewerIsListed()
    {
        QWidget* w = load(crlf(fixtures::sets(2)));
        const QString listed = kvor::help::viewerKeyLines().join('\n');
        int keys = 0;
        for (QAction* a : w->findChildren<QAction*>()) {
            for (const QKeySequence& k : a->shortcuts()) {
                // NativeText gives the key names as the platform shows them, the form the list
                // must match.
                const QString name = k.toString(QKeySequence::NativeText);
                QVERIFY2(listed.contains(name), qPrintable(a->objectName() + ": " + name));
                ++keys;
            }
        }
        // At least 12 keys, so a window without its actions cannot pass.
        QVERIFY(keys >= 12);
    }

    void saveShowsOneDialogKeepingItsFields()
    {
        QWidget* w = load(crlf(fixtures::sets(1)));
        click(w, "cmdSave");
        QWidget* dialog = saveDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save File"));
        auto* text1 = in<QLineEdit>(dialog, "Text1");
        // The proposed name is results.txt in the results folder.
        QCOMPARE(text1->text(), m_dir.path() + "/results.txt");
        text1->selectAll();
        QTest::keyClicks(text1, m_dir.filePath("typed.txt"));
        // A second request while the dialog is open brings back the same dialog with the typed
        // name kept.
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
        // The saved copy matches the results file byte for byte.
        QCOMPARE(copy.readAll(), crlf(fixtures::sets(1)));
    }

    void saveDialogControls()
    {
        QWidget* w = load(crlf(fixtures::sets(1)));
        const QString out = m_dir.filePath("out");
        // Three files of mixed case and type in out, for the pattern filter.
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
        // The drive box shows the root of the volume holding the results folder.
        QCOMPARE(in<QComboBox>(d, "Drive1")->currentText(), QStorageInfo(m_dir.path()).rootPath());

        // Another folder: the name field keeps only the folder.
        doubleClick(in<QListView>(d, "Dir1"), "out");
        auto* text1 = in<QLineEdit>(d, "Text1");
        QCOMPARE(text1->text(), out + "/");
        QCOMPARE(text(d, "lblDir1"), out + "/");
        auto* files = in<QListView>(d, "File1");
        // Under *.* all three files are listed.
        QCOMPARE(files->model()->rowCount(), 3);
        click(d, "cmdSave");
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // Saving to a folder name fails with the system's reason, and the dialog stays open.
        QCOMPARE(shown[0].text, "File cannot be saved with filename " + out + "/\r\n" + out + "/: Is a directory");
        QCOMPARE(shown[0].title, QStringLiteral("Error"));
        QCOMPARE(shown[0].icon, MessageBox::Exclamation);
        QCOMPARE(shown[0].parent.data(), d);
        QCOMPARE(saveDialog(), d);

        // The pattern box filters; a double click names the file to replace.
        QTest::keyClick(combo, Qt::Key_Down);
        // One key down chooses *.TXT, which lists A.TXT alone; b.txt is left out, so the match
        // follows letter case.
        QCOMPARE(combo->currentText(), QStringLiteral("*.TXT"));
        QCOMPARE(files->model()->rowCount(), 1);
        QCOMPARE(files->model()->index(0, 0).data().toString(), QStringLiteral("A.TXT"));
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
        // Close deletes the results file while the save dialog is still open.
        click(w, "cmdClose");
        settle();
        QVERIFY(!QFile::exists(resultsPath()));
        click(d, "cmdSave");
        // Saving then reports the missing file and keeps the dialog; Cancel closes it and nothing
        // is written.
        QCOMPARE(messages(), QStringList{"Cannot find Results file"});
        QCOMPARE(saveDialog(), d);
        click(d, "cmdCancel");
        settle();
        QVERIFY(!saveDialog());
        QVERIFY(!QFile::exists(m_dir.filePath("results.txt")));
    }
};

// QTEST_MAIN makes the QApplication the widgets need and runs the private slots in order, each
// between init and cleanup.
QTEST_MAIN(TestResultWindows)
#include "test_resultwindows.moc"
