// The main window and the dialogs as a desktop user meets them: selections in
// view, the keyboard, placement, the name hint and the batch tool tips.
#include "app/startup.h"
#include "app/ui/formmain.h"
#include "app/ui/shell.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"
#include "../testwindows.h"
#include "help/launcher.h"
#include "request/linewords.h"
#include "results/ui/saveresultsdialog.h"
#include "store/ui/storedialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using kvor::MessageBox;
using kvor::ui::MainWindow;

namespace {
// Looks up a descendant of w by object name; findChild searches recursively by default. It returns
// null when no such child exists, and callers here dereference the result unchecked, so each name
// passed must exist in the form.
template <typename T> T* child(QObject* w, const char* name)
{
    return w->findChild<T*>(QString::fromLatin1(name));
}

// The four list views whose selections are checked for visibility, in the order their hidden
// entries are reported.
const char* const kLists[] = {"lstAges", "lstParticleSizes", "lstTimes", "lstOrgans"};

// The first selected entry of each list lies wholly inside the list's view.
QString hiddenSelections(MainWindow* form)
{
    // Collects one "name entry i; " for each list whose first selected row is not wholly visible,
    // so an empty result means every list shows its first selection; a list with nothing selected
    // adds nothing. For example, if row 7 is the first selected row of lstTimes and lies below the
    // viewport, the result is "lstTimes entry 7; ".
    QString hidden;
    for (const char* name : kLists) {
        auto* list = child<QListView>(form, name);
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            const QModelIndex entry = list->model()->index(i, 0);
            if (list->selectionModel()->isSelected(entry)) {
                // QRect::contains(QRect) needs the whole row inside the viewport, so a row cut off
                // by the viewport's edge also counts as hidden.
                if (!list->viewport()->rect().contains(list->visualRect(entry))) {
                    hidden += QString("%1 entry %2; ").arg(name).arg(i);
                }
                // Only the first selected row of each list is judged, whether it is visible or
                // not; later selected rows are never looked at.
                break;
            }
        }
    }
    return hidden;
}

// Returns true only when the file opens and every byte is written; a short write gives false.
// WriteOnly truncates a file that already exists.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

// Each test gets a freshly built main window from init, which cleanup deletes. Settings go to a
// temporary folder set up once in initTestCase.
class TestDesktop : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;
    // The data folder the main window is built on. It is shared by all tests, so files one test
    // writes there (KVORDOSE.INI, KVORDOSE.OUT, results.txt) are still present for later tests.
    QTemporaryDir m_dir;
    // Owned by the test: cleanup deletes it, and any test that deletes it early must assign a new
    // window before returning.
    MainWindow* m_form = nullptr;

    // Builds a main window on m_dir, attaches a Shell to it, loads it before showing it, and makes
    // it the active window so that key events sent to it reach its shortcuts.
    MainWindow* openForm()
    {
        auto* form = new MainWindow(m_dir.path());
        new kvor::ui::Shell(*form);
        form->load();
        form->show();
        QApplication::setActiveWindow(form);
        return form;
    }

private slots:
    void initTestCase()
    {
        // Sends native-format user settings into the temporary folder, so no test reads or writes
        // the user's real settings; this has to run before any QSettings object is made.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // Turning tips off here keeps a tip window from opening over the main window when each
        // test starts.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "test_desktop")
            .setValue("Options/Show Tips at Startup", "0");
        QCoreApplication::setApplicationName("test_desktop");
    }
    void init()
    {
        // Clears the messages recorded by the previous test, since several tests compare
        // MessageBox::shown() against an exact count.
        MessageBox::reset();
        // Dropping the stored window place makes each test open at the default place;
        // placeIsRemembered and aPlaceOffEveryScreenComesBack write to this group.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "test_desktop").remove("Window");
        m_form = openForm();
        // Resizing, scrolling and key events need the window to be on screen, so each test waits
        // until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanup()
    {
        delete m_form;
        m_form = nullptr;
    }

    // Crosses two window sizes with six click sequences, giving 12 rows tagged "size, step", e.g.
    // "800x600, worker alone".
    void selectionsStayInView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("clicks");
        const QList<QPair<const char*, QSize>> sizes{{"design", QSize(1000, 720)},
                                                     {"800x600", QSize(784, 540)}};
        const QList<QPair<const char*, QStringList>> steps{
            {"start", {}},
            {"worker alone", {"chkOccupational", "chkEnvironmental"}},
            {"public again", {"chkOccupational", "chkEnvironmental", "chkEnvironmental"}},
            {"worker, inhalation off and on",
             {"chkOccupational", "chkEnvironmental", "chkInhalation", "chkInhalation"}},
            {"both subjects", {"chkOccupational"}},
            {"custom periods and organs", {"radTimeCust", "radOrgansCust"}},
        };
        for (const auto& size : sizes) {
            for (const auto& step : steps) {
                QTest::addRow("%s, %s", size.first, step.first) << size.second << step.second;
            }
        }
    }
    // Resizes the window, then clicks each button in turn, checking after every click that each
    // list's first selected entry is still in view.
    void selectionsStayInView()
    {
        QFETCH(QSize, size);
        QFETCH(QStringList, clicks);
        m_form->resize(size);
        // QTRY_COMPARE polls and processes events because the layout produced by the resize is
        // applied through events, not at once.
        QTRY_COMPARE(hiddenSelections(m_form), QString());
        for (const QString& name : clicks) {
            // Scrolled away first, so that only the interlock can bring the selection back.
            for (const char* list : kLists) {
                child<QListView>(m_form, list)->scrollToTop();
            }
            child<QAbstractButton>(m_form, qPrintable(name))->click();
            const QString hidden = hiddenSelections(m_form);
            // A failure names the button just clicked together with the hidden entries, e.g.
            // "chkInhalation: lstAges entry 3; ".
            QVERIFY2(hidden.isEmpty(), qPrintable(name + ": " + hidden));
        }
    }

    // A click the user makes on a row must not move the list: after scrolling to the bottom,
    // clicking row 9 selects it in the model while the scroll bar value stays exactly where it
    // was.
    void aToggleOfTheUsersOwnDoesNotScroll()
    {
        auto* sizes = child<QListView>(m_form, "lstParticleSizes");
        m_form->resize(784, 540);
        QTRY_COMPARE(hiddenSelections(m_form), QString());
        sizes->scrollToBottom();
        const int scrolled = sizes->verticalScrollBar()->value();
        QTest::mouseClick(sizes->viewport(), Qt::LeftButton, {},
                          sizes->visualRect(sizes->model()->index(9, 0)).center());
        QVERIFY(m_form->model().selection().sizes.isSelected(9));
        QCOMPARE(sizes->verticalScrollBar()->value(), scrolled);
    }

    // Each row holds an action's object name, its caption with the & mnemonic marker, and its
    // shortcut.
    void shortcutsInTheirMenus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Load") << "mnuLoad"
                              << "&Load" << QKeySequence("Ctrl+O");
        QTest::newRow("Save") << "mnuSave"
                              << "&Save" << QKeySequence("Ctrl+S");
        QTest::newRow("Exit") << "mnuExit"
                              << "E&xit" << QKeySequence("Ctrl+Q");
        QTest::newRow("Open Results") << "mnuOpenResults"
                                      << "Open &Results\u2026" << QKeySequence("Ctrl+Shift+O");
        QTest::newRow("General Info") << "mnuImportant"
                                      << "&General Info" << QKeySequence("F1");
    }
    // QTEST compares against the named column of the current data row, so both the caption and the
    // shortcut must match exactly.
    void shortcutsInTheirMenus()
    {
        QFETCH(QString, name);
        auto* action = m_form->findChild<QAction*>(name);
        QVERIFY(action);
        QTEST(action->text(), "caption");
        QTEST(action->shortcut(), "keys");
    }

    void theKeysReachTheirMenuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("F1") << "mnuImportant" << QKeySequence("F1");
        QTest::newRow("Ctrl+O") << "mnuLoad" << QKeySequence("Ctrl+O");
        QTest::newRow("Ctrl+Shift+O") << "mnuOpenResults" << QKeySequence("Ctrl+Shift+O");
    }
    // Sends each shortcut to the main window and requires that its action fires exactly once.
    void theKeysReachTheirMenuItems()
    {
        QFETCH(QString, name);
        QFETCH(QKeySequence, keys);
        // /bin/true exits at once, so any help launch this path still starts opens no window.
        kvor::help::HelpLauncher::setViewer("/bin/true");
        auto* action = m_form->findChild<QAction*>(name);
        // Counted, not carried out: the stored-batch dialog would wait for the user.
        action->disconnect(SIGNAL(triggered(bool)));
        QSignalSpy triggered(action, &QAction::triggered);
        // The spy was connected after the disconnect, so it is the only receiver left and counts
        // each firing of triggered.
        QTest::keySequence(m_form, keys);
        QCOMPARE(triggered.count(), 1);
    }

    // Ctrl+R on an empty batch must only report that the batch is empty. After that, Return or
    // Enter on a focused Add or Remove button presses that button.
    void ctrlRRunsAndEnterPressesTheFocusedButton()
    {
        auto* run = child<QPushButton>(m_form, "butRunFortran");
        QCOMPARE(run->text(), QString("Run"));
        QCOMPARE(run->shortcut(), QKeySequence("Ctrl+R"));
        QTest::keyClick(m_form, Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(MessageBox::shown().size(), 1);
        // takeShown also removes the recorded message, so the record is empty again for later
        // checks.
        QCOMPARE(MessageBox::takeShown().first().text, QString("The Batch File is Empty !"));

        auto* add = child<QPushButton>(m_form, "cmdAdd");
        add->setFocus();
        QTest::keyClick(add, Qt::Key_Return);
        QCOMPARE(m_form->model().batch().viewerLines().size(), 0); // empty name box: Add adds nothing
        QTest::keyClicks(child<QLineEdit>(m_form, "txtNuclideName"), "co-60");
        // Qt::Key_Enter is the keypad key, while Return is used above; both must press the focused
        // button.
        QTest::keyClick(add, Qt::Key_Enter);
        QCOMPARE(m_form->model().batch().viewerLines().size(), 1);
        auto* remove = child<QPushButton>(m_form, "cmdRemove");
        // Return on Remove takes the one added line away again, so the count goes 1 → 0.
        QTest::keyClick(remove, Qt::Key_Return);
        QCOMPARE(m_form->model().batch().viewerLines().size(), 0);
    }

    // Return in the name box adds that nuclide to the batch. Down then Return in the catalogue
    // adds the entry below the current one, which here is I-132, as the second batch line.
    void enterAddsFromTheNameBoxAndTheCatalogue()
    {
        auto* name = child<QLineEdit>(m_form, "txtNuclideName");
        QTest::keyClicks(name, "i-131");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(m_form->model().batch().viewerLines(),
                 QStringList{"Iodine (I-131), INHL INGT SIZE(1.0) ENVI AGE(A) TEN FULL"});
        auto* catalogue = child<QTreeView>(m_form, "ListView1");
        catalogue->setFocus();
        QTest::keyClick(catalogue, Qt::Key_Down);
        QTest::keyClick(catalogue, Qt::Key_Return);
        QCOMPARE(m_form->model().batch().viewerLines().size(), 2);
        QVERIFY(m_form->model().batch().viewerLines().last().startsWith("Iodine (I-132), "));
    }

    // typed is the name box's text, pasted says whether it is set with setText instead of
    // keystrokes, and marked says whether the box must show the not-in-catalogue tooltip and a
    // changed base colour. An empty box is never marked.
    void nameOutsideTheCatalogueIsMarked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<bool>("marked");
        QTest::newRow("co60") << "co60" << false << true;
        QTest::newRow("co-60") << "co-60" << false << false;
        QTest::newRow("Co-60m") << "Co-60m" << false << false;
        QTest::newRow("pasted co-60, case aside") << "co-60" << true << false;
        QTest::newRow("pasted Co-61m") << "Co-61m" << true << true;
        QTest::newRow("X") << "X" << false << true;
        QTest::newRow("empty") << "" << false << false;
    }
    void nameOutsideTheCatalogueIsMarked()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(bool, marked);
        auto* name = child<QLineEdit>(m_form, "txtNuclideName");
        // The base colour is taken before any text goes in, so the mark can be seen as a change
        // from it.
        const QColor normal = name->palette().color(QPalette::Base);
        if (pasted) {
            name->setText(typed);
        } else {
            QTest::keyClicks(name, typed);
        }
        QCOMPARE(name->toolTip(), marked ? QString("Not in the catalogue") : QString());
        QCOMPARE(name->palette().color(QPalette::Base) != normal, marked);
        // Only typed names that are marked are checked here: Add still adds a command line for
        // them, and clearing the box removes both the tooltip and the colour.
        if (marked && !pasted) {
            // Add works as it always has, and the mark goes when the name is mended.
            child<QPushButton>(m_form, "cmdAdd")->click();
            QCOMPARE(m_form->model().batch().commandLines().size(), 1);
            name->clear();
            QCOMPARE(name->toolTip(), QString());
            QCOMPARE(name->palette().color(QPalette::Base), normal);
        }
    }

    // Adds the same nuclide twice, once with the default unit and once with grays. The two batch
    // lines read the same, but each line's tooltip is describeCommandLine applied to its own
    // command line, which ends with its unit.
    void batchLinesTellTheirCommandLine()
    {
        QTest::keyClicks(child<QLineEdit>(m_form, "txtNuclideName"), "co-60");
        child<QPushButton>(m_form, "cmdAdd")->click();
        child<QRadioButton>(m_form, "radUnitsGrays")->click();
        child<QPushButton>(m_form, "cmdAdd")->click();
        const QAbstractItemModel* viewer = child<QListView>(m_form, "lstBatchFileViewer")->model();
        auto line = [viewer](int row, int role) { return viewer->index(row, 0).data(role).toString(); };
        QCOMPARE(line(0, Qt::DisplayRole), line(1, Qt::DisplayRole)); // alike in the list...
        const QStringList lines = m_form->model().batch().commandLines();
        QCOMPARE(line(0, Qt::ToolTipRole), kvor::describeCommandLine(lines.at(0)));
        QCOMPARE(line(1, Qt::ToolTipRole), kvor::describeCommandLine(lines.at(1)));
        QVERIFY(line(0, Qt::ToolTipRole).endsWith("Unit: sievert (Sv)")); // ...told apart in the tip
        QVERIFY(line(1, Qt::ToolTipRole).endsWith("Unit: gray (Gy)"));
    }

    // Stored window places that lie beyond the right and bottom, beyond the left and top, or are
    // larger than any screen.
    void aPlaceOffEveryScreenComesBack_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("size");
        QTest::newRow("far right and down") << QPoint(5000, 4000) << QSize(700, 500);
        QTest::newRow("left and above") << QPoint(-3000, -2000) << QSize(700, 500);
        QTest::newRow("larger than the screen") << QPoint(0, 0) << QSize(4000, 3000);
    }
    void aPlaceOffEveryScreenComesBack()
    {
        QFETCH(QPoint, position);
        QFETCH(QSize, size);
        // The window is deleted first so that the new one reads the place written below; cleanup
        // deletes the replacement.
        delete m_form;
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "test_desktop");
        settings.setValue("Window/FormMainPosition", position);
        settings.setValue("Window/FormMainSize", size);
        // sync writes the values out before the new window reads its settings.
        settings.sync();
        m_form = openForm();
        // The window's position and size, without its frame, must fit in the available area of the
        // screen it ends up on; a failure prints its place as "x,y wxh".
        const QRect area = m_form->screen()->availableGeometry();
        QVERIFY2(area.contains(QRect(m_form->pos(), m_form->size())), qPrintable(QString("%1,%2 %3x%4")
                                                                                     .arg(m_form->x())
                                                                                     .arg(m_form->y())
                                                                                     .arg(m_form->width())
                                                                                     .arg(m_form->height())));
    }

    // Runs placeOnScreens directly on two side-by-side 1280×1024 screens, with no real screens
    // involved.
    void placeOnScreensRules_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("placed");
        // Two screens side by side.
        QTest::newRow("on the second screen") << QRect(1300, 100, 600, 400) << QRect(1300, 100, 600, 400);
        QTest::newRow("over the second's edge") << QRect(2000, 100, 600, 400) << QRect(2000, 100, 560, 400);
        // 5000 lies on neither screen, so the frame is centred on the first one: x = (1280 − 600)
        // / 2 = 340 and y = (1024 − 400) / 2 = 312.
        QTest::newRow("gone screen") << QRect(5000, 100, 600, 400) << QRect(340, 312, 600, 400);
        // The frame is cut down to the first screen's size and placed at its corner.
        QTest::newRow("too large") << QRect(100, 100, 3000, 3000) << QRect(0, 0, 1280, 1024);
    }
    void placeOnScreensRules()
    {
        QFETCH(QRect, frame);
        QRect placed = kvor::ui::placeOnScreens(frame, {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1280, 1024)});
        if (QTest::currentDataTag() == QByteArray("over the second's edge")) {
            // The frame keeps its size and is moved left until its right edge meets the second
            // screen's edge: 1960 + 600 = 2560 = 1280 + 1280.
            QCOMPARE(placed, QRect(1960, 100, 600, 400));
            return;
        }
        QTEST(placed, "placed");
    }

    // Opens the save-batch dialog on one batch line. Focus must start in the file name box, Save
    // must be the default button, and the dialog must sit over the main window. Typed text then
    // Return must save that text as the batch's comment without any message.
    void saveBatchTakesTypedTextAndTheKeys()
    {
        QTest::keyClicks(child<QLineEdit>(m_form, "txtNuclideName"), "co-60");
        child<QPushButton>(m_form, "cmdAdd")->click();
        // With the settings file removed, ensureSettingsFile starts from no file at all.
        QFile::remove(m_dir.filePath("KVORDOSE.INI"));
        QVERIFY(kvor::startup::ensureSettingsFile(m_dir.path()));
        kvor::ui::SaveBatchFileDialog dialog(m_dir.path(), m_form->model().batch(), m_form);
        QVERIFY(dialog.load());
        dialog.show();
        // The window system makes a new dialog the active window; the offscreen platform does not.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&dialog, "txtFileName"));
        QVERIFY(child<QPushButton>(&dialog, "cmdSave")->isDefault());
        // manhattanLength is |dx| + |dy|, so the two frame centres must be less than 40 px apart
        // in total.
        QVERIFY((dialog.frameGeometry().center() - m_form->frameGeometry().center()).manhattanLength() < 40);
        QTest::keyClicks(QApplication::focusWidget(), "typed at once");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(dialog.store().readSettingsFile().ok());
        QCOMPARE(dialog.store().comments(), QStringList{"typed at once"});
    }

    // which is cast to StoredBatchDialog in the test; focus is the object name that must hold
    // focus when the dialog opens.
    void storedBatchDialogsCloseWithEscape_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("focus");
        QTest::newRow("select") << 0 << "lstDisplayBatchNames";
        QTest::newRow("save") << 1 << "txtFileName";
        QTest::newRow("delete") << 2 << "lstDisplayBatchNames";
    }
    void storedBatchDialogsCloseWithEscape()
    {
        QFETCH(int, which);
        QFETCH(QString, focus);
        QFile::remove(m_dir.filePath("KVORDOSE.INI"));
        QVERIFY(kvor::startup::ensureSettingsFile(m_dir.path()));
        bool seen = false;
        // The lambda runs while openStoredBatchDialog is still waiting for the user. It records
        // whether focus and placement are right, then presses Escape so the call returns.
        QTimer::singleShot(100, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // With no modal dialog open, seen stays false and the check after the call fails.
            if (!dialog) {
                return;
            }
            QApplication::setActiveWindow(dialog);
            seen =
                QApplication::focusWidget() && QApplication::focusWidget()->objectName() == focus &&
                (dialog->frameGeometry().center() - m_form->frameGeometry().center()).manhattanLength() < 40;
            // Escape goes to the focused widget and must close the dialog, which ends
            // openStoredBatchDialog.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        kvor::ui::openStoredBatchDialog(kvor::ui::StoredBatchDialog(which), m_dir.path(),
                                        m_form->model().batch(), m_form);
        // value(0) gives an empty message when none was recorded, so the failure text shows the
        // first message box, if there was one.
        QVERIFY2(seen, qPrintable(MessageBox::shown().value(0).text));
        // No modal window may remain after Escape.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The save-results dialog with the main window as owner must take focus in its name box, sit
    // over the main window, and save results.txt on Return; a second dialog with no owner must
    // close on Escape.
    void saveFileTakesTheKeysAndSitsOverItsOwner()
    {
        QVERIFY(writeFile(m_dir.filePath("KVORDOSE.OUT"), "results\r\n"));
        auto* rename = new kvor::ui::SaveResultsDialog(m_dir.path());
        rename->setOwners(nullptr, m_form);
        rename->show();
        QVERIFY(QTest::qWaitForWindowActive(rename));
        auto* name = child<QLineEdit>(rename, "Text1");
        QCOMPARE(QApplication::focusWidget(), name);
        QVERIFY((rename->frameGeometry().center() - m_form->frameGeometry().center()).manhattanLength() < 40);
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(!rename->isVisible());
        // Return kept the box's own text, and that led to results.txt in the data folder.
        QVERIFY(QFile::exists(m_dir.filePath("results.txt")));

        auto* again = new kvor::ui::SaveResultsDialog(m_dir.path());
        again->show();
        QVERIFY(QTest::qWaitForWindowActive(again));
        QTest::keyClick(child<QLineEdit>(again, "Text1"), Qt::Key_Escape);
        QTRY_VERIFY(!again->isVisible());
    }

    // A results file kept elsewhere opens in the viewer from the main window's
    // File menu, its recent files and a drop; the file stays as it was.
    void opensAResultsFileFromTheMainWindow()
    {
        // A separate folder, so the results file lies outside the data folder the window works in.
        QTemporaryDir kept;
        const QString path = kept.filePath("results.txt");
        // Five header lines, the first naming the nuclide, then a heading row and one dose row,
        // each label padded to 28 columns.
        QByteArray set = "Nuclide: Cs-137\r\nLINE 2\r\nLINE 3\r\nLINE 4\r\nLINE 5\r\n";
        set += QByteArray("Organ").leftJustified(28, ' ') + "   50 yr\r\n";
        set += QByteArray(" Effective dose").leftJustified(28, ' ') + "  6.70E-09\r\n";
        QVERIFY(writeFile(path, set));
        // The stamp and size checked at the end show that opening the file three ways never
        // rewrites it.
        const QDateTime stamp = QFileInfo(path).lastModified();
        kvor::ui::OpenFileDialog::scriptNext({true, path});
        m_form->findChild<QAction*>("mnuOpenResults")->trigger();
        QWidget* viewer = kvor::test::findWindow("frmResultTables");
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->findChild<QLabel*>("lblNuclideName")->text(), QStringLiteral("Nuclide: Cs-137"));
        QCOMPARE(MessageBox::takeShown().size(), 0);
        viewer->findChild<QAction*>("mnuClose")->trigger();
        // Closing deletes the viewer later; sending the posted DeferredDelete events now makes the
        // deletion happen before findWindow looks again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!kvor::test::findWindow("frmResultTables"));

        auto* recent = m_form->findChild<QMenu*>("mnuRecentResults");
        // Emitting aboutToShow fills the recent-files menu as opening it would; its first entry
        // must be the file just opened.
        emit recent->aboutToShow();
        QAction* first = recent->findChild<QAction*>("mnuRecentFile1");
        QVERIFY(first);
        first->trigger();
        viewer = kvor::test::findWindow("frmResultTables");
        QVERIFY(viewer && viewer->isVisible());
        viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // The drop follows the drag-enter, and the window must accept the drag-enter.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_form, &dropped);
        // QTRY_VERIFY because the viewer may open only after the drop event has returned.
        QTRY_VERIFY(kvor::test::findWindow("frmResultTables"));
        kvor::test::findWindow("frmResultTables")->close();
        QCOMPARE(QFileInfo(path).lastModified(), stamp);
        QCOMPARE(QFileInfo(path).size(), set.size());
    }

    // Last: closing the main window ends the program's event loop for good.
    void placeIsRemembered()
    {
        // init removed the stored place, so the place compared after reopening can only come from
        // this window closing.
        m_form->resize(700, 500);
        m_form->move(30, 20);
        const QRect before(m_form->pos(), m_form->size());
        m_form->close();
        delete m_form;
        m_form = openForm();
        QCOMPARE(QRect(m_form->pos(), m_form->size()), before);
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots in the order they are declared,
// which is why placeIsRemembered comes last.
QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
