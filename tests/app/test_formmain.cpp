/*
 * Qt Test suite that drives the main window only through its widgets, found by object name: it
 * types, clicks and triggers actions, then checks captions, tips, selections, enabled states,
 * batch lines, message boxes and files the window writes. Each test function gets a fresh
 * MainWindow over the shared temporary directory, built, loaded and shown in init and deleted in
 * cleanup, with MessageBox reset beforehand so later checks of shown boxes and queued answers
 * start empty. The helpers in the anonymous namespace look children up, turn a list's selection
 * into a string of bits, read row text and click tree rows by a 1-based number. Tests ending in
 * _data feed table rows to the test of the same name, which then runs once per row.
 */
#include "app/ui/formmain.h"
#include "common/messagebox.h"
#include "common/ui/windows.h"
#include "run/runcycle.h"
#include "store/settingsstore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using kvor::MessageBox;
using kvor::ui::MainWindow;

namespace {
// Searches all descendants, not just direct children, for an object of type T with this object
// name; when none matches it logs a warning naming it and returns nullptr, so a wrong name shows
// up in the test log.
template <typename T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c) {
        qWarning("missing %s", name);
    }
    return c;
}

// Builds one character per row of column 0, '1' when that row is selected and '0' otherwise; for
// example a ten-row list with only row 6 selected gives "0000001000", which is what startState
// expects of the aerosol sizes.
QString selectedBits(QListView* list)
{
    QString s;
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        s += list->selectionModel()->isSelected(list->model()->index(i, 0)) ? '1' : '0';
    }
    return s;
}

// The text of a list view's row, as the user reads it.
QString rowText(const QAbstractItemView* view, int row, int column = 0)
{
    // Reads the display role of the given cell straight from the model; the batch lists pass their
    // modelColumn because they may show a column other than 0.
    return view->model()->index(row, column).data().toString();
}

// Row numbers here are 1-based, so clickRow(view, 422) clicks model row 421. Scrolling first
// brings the row into the viewport so that visualRect gives a point the click can hit; with twice
// set, a double click follows the single click at the same point.
void clickRow(QTreeView* view, int row, bool twice = false)
{
    const QModelIndex index = view->model()->index(row - 1, 0);
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    if (twice) {
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
}
} // namespace

// The temporary directory is a member of the one test object, so it lives across every test
// function: files written in one test, such as KVORDOSE.INI and KVORDOSE.IN, are still there in
// later ones.
class TestFormMain : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Owned by the fixture: created in init, deleted in cleanup;
    // closingLeavesTheResultsFileAndExitDeletesIt swaps in a new window, which cleanup then
    // deletes.
    MainWindow* m_form = nullptr;

private slots:
    // The message box reset comes before the window is built so that anything the window shows
    // while loading counts towards this test's shown() list.
    void init()
    {
        MessageBox::reset();
        m_form = new MainWindow(m_dir.path());
        // Loading happens before the window is shown; the start state the tests expect, such as
        // the 738 nuclide rows, follows from this call.
        m_form->load();
        m_form->show();
        // Waits until the window is really on screen, since mouse clicks at visualRect points and
        // focus checks need mapped widgets.
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanup() { delete m_form; }

    // The view holding the focus, reached by Tab, has the focus frame round
    // it, laid over the window so that nothing cuts it off; other controls
    // show their focus themselves and have no frame.
    void focusedViewsShowAFrame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("framed");
        // Each of the six item views must get the frame; the name box and the Add button are the
        // two controls that must not.
        for (const char* view :
             {"ListView1", "lstAges", "lstParticleSizes", "lstTimes", "lstOrgans", "lstBatchFileViewer"}) {
            QTest::newRow(view) << view << true;
        }
        QTest::newRow("name box") << "txtNuclideName" << false;
        QTest::newRow("button") << "cmdAdd" << false;
    }
    void focusedViewsShowAFrame()
    {
        QFETCH(QString, name);
        QFETCH(bool, framed);
        // Switches the frame on for views before any focus moves, so the focus changes below are
        // the ones that place it.
        kvor::ui::showFocusOfViews();
        // Both custom radio buttons enable lists that startState shows disabled (lstTimes,
        // lstOrgans); a disabled widget cannot take focus, so without these clicks their rows
        // would fail the focus check.
        for (const char* custom : {"radTimeCust", "radOrgansCust"}) {
            m_form->findChild<QAbstractButton*>(custom)->click();
        }
        // Focus only moves within the active window, so the window is activated and awaited before
        // any setFocus call.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        auto* target = m_form->findChild<QWidget*>(name);
        QVERIFY(target);
        // A view first, so that the frame exists and has somewhere to leave from.
        m_form->findChild<QWidget*>("lstAges")->setFocus(Qt::TabFocusReason);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        auto* frame = m_form->findChild<QFocusFrame*>("focusFrame");
        QVERIFY(frame);
        // For controls that are not views the frame must hold no widget at all, not merely be
        // hidden.
        QCOMPARE(frame->widget(), framed ? target : nullptr);
        QCOMPARE(frame->isVisible(), framed);
        if (framed) {
            // The frame is a child of the window itself, and its rectangle mapped into window
            // coordinates must contain the view's and differ from it, so it reaches beyond the
            // view on at least one side.
            QCOMPARE(frame->parentWidget(), m_form);
            const QRect around(frame->mapTo(m_form, QPoint()), frame->size());
            const QRect view(target->mapTo(m_form, QPoint()), target->size());
            QVERIFY(around.contains(view) && around != view);
        }
    }

    void captionsAndNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Frame1") << "Frame1"
                                << "Radionuclides";
        QTest::newRow("Frame2") << "Frame2"
                                << "Subject(s)";
        QTest::newRow("Frame3") << "Frame3"
                                << "Intake Route(s)";
        QTest::newRow("Frame4") << "Frame4"
                                << "INTAKE";
        QTest::newRow("Frame5") << "Frame5"
                                << "OUTPUT";
        QTest::newRow("frameTimes") << "frameTimes"
                                    << "Number of Periods";
        QTest::newRow("frameOrgans") << "frameOrgans"
                                     << "Organs / Tissues";
        QTest::newRow("frameUnits") << "frameUnits"
                                    << "Units";
        QTest::newRow("chkOccupational") << "chkOccupational"
                                         << "Adult Worker";
        QTest::newRow("chkEnvironmental") << "chkEnvironmental"
                                          << "Public";
        QTest::newRow("chkInhalation") << "chkInhalation"
                                       << "Inhalation";
        QTest::newRow("chkIngestion") << "chkIngestion"
                                      << "Ingestion";
        QTest::newRow("lblAgeGroup") << "lblAgeGroup"
                                     << "Ages at intake:";
        QTest::newRow("lblAerosolAMAD") << "lblAerosolAMAD"
                                        << "Aerosol size (AMAD):";
        QTest::newRow("lblNuclideName") << "lblNuclideName"
                                        << "Radionuclide  (eg Co-60):";
        QTest::newRow("radTimeTen") << "radTimeTen"
                                    << "All";
        QTest::newRow("radTimeFive") << "radTimeFive"
                                     << "Five";
        QTest::newRow("radTimeCust") << "radTimeCust"
                                     << "Custom";
        QTest::newRow("radOrgansAll") << "radOrgansAll"
                                      << "All";
        QTest::newRow("radOrgansPart") << "radOrgansPart"
                                       << "with wT";
        QTest::newRow("radOrgansCust") << "radOrgansCust"
                                       << "Custom";
        QTest::newRow("radUnitsSieverts") << "radUnitsSieverts"
                                          << "Sievert(Sv)";
        QTest::newRow("radUnitsGrays") << "radUnitsGrays"
                                       << "Gray (Gy)";
        QTest::newRow("lblBatchFile") << "lblBatchFile"
                                      << "Batch File:";
        QTest::newRow("cmdLoad") << "cmdLoad"
                                 << "Load";
        QTest::newRow("cmdSave") << "cmdSave"
                                 << "Save";
        QTest::newRow("cmdDelete") << "cmdDelete"
                                   << "Delete";
        QTest::newRow("lblAddRemove") << "lblAddRemove"
                                      << "Command Line: ";
        QTest::newRow("cmdAdd") << "cmdAdd"
                                << "Add";
        QTest::newRow("cmdRemove") << "cmdRemove"
                                   << "Remove";
        QTest::newRow("butRunFortran") << "butRunFortran"
                                       << "Run";
        QTest::newRow("lblStatusTag") << "lblStatusTag"
                                      << "Status :";
        QTest::newRow("lblStatus") << "lblStatus"
                                   << "Idle";
        QTest::newRow("mnuFile") << "mnuFile"
                                 << "&File";
        QTest::newRow("mnuLoad") << "mnuLoad"
                                 << "&Load";
        QTest::newRow("mnuSave") << "mnuSave"
                                 << "&Save";
        QTest::newRow("mnuDelete") << "mnuDelete"
                                   << "&Delete";
        QTest::newRow("mnuExit") << "mnuExit"
                                 << "E&xit";
        QTest::newRow("mnuImportant") << "mnuImportant"
                                      << "&General Info";
        QTest::newRow("cmdKVOR31") << "cmdKVOR31"
                                   << "&KVOR 31";
        QTest::newRow("mnu47") << "mnu47"
                               << "K&VOR 47";
        QTest::newRow("mnuBiokinetics") << "mnuBiokinetics"
                                        << "&Biokinetics";
        QTest::newRow("mnuHelp") << "mnuHelp"
                                 << "&Help";
        QTest::newRow("mnuInstructions") << "mnuInstructions"
                                         << "&Instructions";
        QTest::newRow("mnuWhatIsNew") << "mnuWhatIsNew"
                                      << "&What is new";
        QTest::newRow("mnuLicence") << "mnuLicence"
                                    << "&Licence";
        QTest::newRow("mnuContact") << "mnuContact"
                                    << "&Contact information";
        QTest::newRow("mnuAbout") << "mnuAbout"
                                  << "&About";
    }
    // Looks the object up as a plain QObject because the rows mix widgets, actions and menus, then
    // reads text or title by casting in turn.
    void captionsAndNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QObject* o = m_form->findChild<QObject*>(name);
        QVERIFY2(o, qPrintable(name));
        QString text;
        // QAbstractButton covers the push, check and radio buttons alike; mnemonic ampersands stay
        // in the text, which is why the menu rows expect "&File" and the like.
        if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            text = b->text();
        } else if (auto* l = qobject_cast<QLabel*>(o)) {
            text = l->text();
        } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
            text = g->title();
        } else if (auto* a = qobject_cast<QAction*>(o)) {
            text = a->text();
        } else if (auto* m = qobject_cast<QMenu*>(o)) {
            text = m->title();
        }
        QCOMPARE(text, caption);
    }

    void toolTips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::newRow("ListView1") << "ListView1"
                                   << "Doubleclick to select a radionuclide";
        QTest::newRow("lstAges") << "lstAges"
                                 << "Click to toggle 'select/deselect' the ages.";
        QTest::newRow("lblAerosolAMAD") << "lblAerosolAMAD"
                                        << "See General Info Help for the relationship to AMTD.";
        QTest::newRow("lstParticleSizes") << "lstParticleSizes"
                                          << "Click to toggle 'select/deselect' the AMADs.";
        QTest::newRow("radTimeTen") << "radTimeTen"
                                    << "All ten integration periods.";
        QTest::newRow("radTimeFive")
            << "radTimeFive"
            << "Five periods of integration: to 7 d, 30 d, 1 y, 10 y and to age 70 y.";
        QTest::newRow("radTimeCust") << "radTimeCust"
                                     << "User select integration periods of interest.";
        QTest::newRow("lstTimes") << "lstTimes"
                                  << "Click to toggle 'select/deselect' the integration periods";
        QTest::newRow("radOrgansAll") << "radOrgansAll"
                                      << "Standard set of organs/tissues. ";
        QTest::newRow("radOrgansPart") << "radOrgansPart"
                                       << "Organ/tissues with tissue weighting factors.";
        QTest::newRow("radOrgansCust") << "radOrgansCust"
                                       << "User selected organs/tissues of interest.";
        QTest::newRow("lstOrgans") << "lstOrgans"
                                   << "Click to toggle 'select/deselect' the organs/tissues.";
    }
    void toolTips()
    {
        QFETCH(QString, name);
        QWidget* w = m_form->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        // QTEST compares against the "tip" column of the current row, character for character, so
        // the trailing space in the radOrgansAll tip must be there.
        QTEST(w->toolTip(), "tip");
    }

    void startState()
    {
        QCOMPARE(m_form->windowTitle(),
                 QString("KVOR Database of Dose Coefficients: Workers and Members of the Public"));
        QCOMPARE(m_form->objectName(), QString("FormMain"));
        QCOMPARE(child<QLineEdit>(m_form, "txtNuclideName")->text(), QString());
        // The name box holds the focus at start, so typing goes straight into it.
        QCOMPARE(m_form->focusWidget(), child<QLineEdit>(m_form, "txtNuclideName")); // ready to type a name
        auto* view = child<QTreeView>(m_form, "ListView1");
        // Five columns, the fifth headed "Half-life"; the last of the 738 rows, index 737, joins
        // columns 2 and 3 with a dash to read "Md-258".
        QCOMPARE(view->model()->rowCount(), 738);
        QCOMPARE(view->model()->columnCount(), 5);
        QCOMPARE(view->model()->headerData(4, Qt::Horizontal).toString(), QString("Half-life"));
        QCOMPARE(view->currentIndex().row(), 0);
        QCOMPARE(rowText(view, 737, 2) + "-" + rowText(view, 737, 3), QString("Md-258"));
        // Ten sizes with only row 6 selected and six ages with only row 0, traced through
        // selectedBits.
        QCOMPARE(selectedBits(child<QListView>(m_form, "lstParticleSizes")), QString("0000001000"));
        QCOMPARE(selectedBits(child<QListView>(m_form, "lstAges")), QString("100000"));
        // The period and organ lists stay disabled while their "All" style radio buttons are
        // chosen; interlocksShowInTheWindow shows a custom radio button enabling one.
        QVERIFY(!child<QListView>(m_form, "lstTimes")->isEnabled());
        QVERIFY(!child<QListView>(m_form, "lstOrgans")->isEnabled());
        QVERIFY(child<QRadioButton>(m_form, "radTimeTen")->isChecked());
        QVERIFY(child<QRadioButton>(m_form, "radUnitsSieverts")->isChecked());
        QVERIFY(child<QCheckBox>(m_form, "chkEnvironmental")->isChecked());
        QVERIFY(!child<QCheckBox>(m_form, "chkOccupational")->isChecked());
        QCOMPARE(child<QListView>(m_form, "lstBatchFileViewer")->model()->rowCount(), 0);
        QCOMPARE(child<QListView>(m_form, "lstBatchFile")->model()->rowCount(), 0);
        QVERIFY(!child<QPushButton>(m_form, "cmdSave")->isEnabled());
        QVERIFY(!child<QAction>(m_form, "mnuSave")->isEnabled());
        QVERIFY(child<QPushButton>(m_form, "butRunFortran")->isEnabled());
        QCOMPARE(child<QLabel>(m_form, "lblStatus")->text(), QString("Idle"));
    }

    void typingNormalisesAndSelects()
    {
        auto* box = child<QLineEdit>(m_form, "txtNuclideName");
        box->setFocus();
        // The name is typed in lower case; processEvents lets any queued handling of the
        // keystrokes finish before the checks.
        QTest::keyClicks(box, "co-60");
        QCoreApplication::processEvents();
        // The text comes back as "Co-60" with the cursor still after the fifth character, so
        // rewriting the case must not move the caret.
        QCOMPARE(box->text(), QString("Co-60"));
        QCOMPARE(box->cursorPosition(), 5);
        auto* view = child<QTreeView>(m_form, "ListView1");
        QCOMPARE(view->currentIndex().row(), 56);
        // The matching row, index 56, becomes current and lies at least partly inside the
        // viewport, so the view scrolled to it.
        QVERIFY(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
        box->clear();
        // Emptying the box moves the current row back to the first.
        QCOMPARE(view->currentIndex().row(), 0);
    }

    void clickingARowShowsItsName()
    {
        auto* view = child<QTreeView>(m_form, "ListView1");
        // Row 422 by clickRow's count is model row 421, whose name is copied into the box.
        clickRow(view, 422);
        QCOMPARE(child<QLineEdit>(m_form, "txtNuclideName")->text(), QString("Tb-156ml"));
        QCOMPARE(view->currentIndex().row(), 421);
    }

    void interlocksShowInTheWindow()
    {
        // With workers on and the public off, the selected size moves from row 6 to row 8
        // ("0000000010") and the age list is disabled.
        child<QCheckBox>(m_form, "chkOccupational")->click();
        child<QCheckBox>(m_form, "chkEnvironmental")->click();
        QCOMPARE(selectedBits(child<QListView>(m_form, "lstParticleSizes")), QString("0000000010"));
        QVERIFY(!child<QListView>(m_form, "lstAges")->isEnabled());
        QTest::mouseClick(child<QRadioButton>(m_form, "radOrgansCust"), Qt::LeftButton);
        auto* organs = child<QListView>(m_form, "lstOrgans");
        // Choosing custom organs enables the list with exactly one organ, row 0, selected.
        QVERIFY(organs->isEnabled());
        QCOMPARE(selectedBits(organs).count('1'), 1);
        QVERIFY(organs->selectionModel()->isSelected(organs->model()->index(0, 0)));
        // A click on another organ toggles it on.
        QTest::mouseClick(organs->viewport(), Qt::LeftButton, {},
                          organs->visualRect(organs->model()->index(3, 0)).center());
        // The toggle is checked in the window's selection model rather than the view, so the click
        // must reach the model.
        QVERIFY(m_form->model().selection().organs.isSelected(3));
    }

    void addAndRemoveThroughTheButtons()
    {
        // Row 57 by clickRow's count is model row 56, the same Co-60 row the typing test reaches.
        clickRow(child<QTreeView>(m_form, "ListView1"), 57);
        QTest::mouseClick(child<QPushButton>(m_form, "cmdAdd"), Qt::LeftButton);
        auto* viewer = child<QListView>(m_form, "lstBatchFileViewer");
        QCOMPARE(viewer->model()->rowCount(), 1);
        // The viewer line spells out the element name and leaves out the unit, while the command
        // line starts with the nuclide alone and carries UNIT(SV); both come from the one Add.
        QCOMPARE(rowText(viewer, 0), QString("Cobalt (Co-60), INHL INGT SIZE(1.0) ENVI AGE(A) TEN FULL"));
        auto* commands = child<QListView>(m_form, "lstBatchFile");
        QCOMPARE(rowText(commands, 0, commands->modelColumn()),
                 QString("Co-60 INHL INGT SIZE(1.0) ENVI AGE(A) TEN UNIT(SV) FULL"));
        QVERIFY(child<QPushButton>(m_form, "cmdSave")->isEnabled());
        QVERIFY(child<QAction>(m_form, "mnuSave")->isEnabled());
        // Only one line is added here: the single click before the double click just chooses the
        // row, as in clickingARowShowsItsName, and the double click adds it, making it the current
        // line, row 1.
        clickRow(child<QTreeView>(m_form, "ListView1"), 304, true); // double click adds too
        QCOMPARE(viewer->model()->rowCount(), 2);
        QCOMPARE(viewer->currentIndex().row(), 1);
        QVERIFY(rowText(viewer, 1).startsWith("Iodine (I-131),"));
        // Two Removes empty a two-line batch, so each takes one line; once empty, Save and Run are
        // disabled, and nothing is asked in a box.
        QTest::mouseClick(child<QPushButton>(m_form, "cmdRemove"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(m_form, "cmdRemove"), Qt::LeftButton);
        QCOMPARE(viewer->model()->rowCount(), 0);
        QVERIFY(!child<QPushButton>(m_form, "cmdSave")->isEnabled());
        QVERIFY(!child<QAction>(m_form, "mnuSave")->isEnabled());
        QVERIFY(!child<QPushButton>(m_form, "butRunFortran")->isEnabled());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // The batch is one list of lines: Add, a click and Remove, Clear, Save,
    // Load and Run all see and change the same lines, each command line
    // with its own viewer line.
    void batchIsOneListThroughEveryStep()
    {
        auto* name = child<QLineEdit>(m_form, "txtNuclideName");
        // The box is cleared before each name so names do not run together; typing in lower case
        // also goes through the normalising path.
        for (const char* nuclide : {"co-60", "cs-137", "i-131"}) {
            name->clear();
            QTest::keyClicks(name, QString::fromLatin1(nuclide));
            QTest::mouseClick(child<QPushButton>(m_form, "cmdAdd"), Qt::LeftButton);
        }
        auto* viewer = child<QListView>(m_form, "lstBatchFileViewer");
        auto* commands = child<QListView>(m_form, "lstBatchFile");
        // The viewer and command views share a single model and a single selection model, so a
        // click in one moves the current row of the other.
        QCOMPARE(viewer->model(), commands->model());
        QCOMPARE(viewer->selectionModel(), commands->selectionModel());
        // Pairs the part of each viewer line before its first comma with the first word of the
        // matching command line; "Cobalt (Co-60), INHL …" and "Co-60 INHL …" give "Cobalt (Co-60)
        // | Co-60".
        const auto shown = [&] {
            QStringList lines;
            for (int r = 0; r < viewer->model()->rowCount(); ++r) {
                lines << rowText(viewer, r, viewer->modelColumn()).section(u',', 0, 0) + " | " +
                             rowText(commands, r, commands->modelColumn()).section(u' ', 0, 0);
            }
            return lines;
        };
        QCOMPARE(shown(), (QStringList{"Cobalt (Co-60) | Co-60", "Caesium (Cs-137) | Cs-137",
                                       "Iodine (I-131) | I-131"}));

        // A click on the middle line chooses it whole; Remove takes it whole.
        const QRect middle = viewer->visualRect(viewer->model()->index(1, viewer->modelColumn()));
        QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, middle.center());
        // The click landed in the viewer, yet the command view's current row follows, through the
        // shared selection model.
        QCOMPARE(commands->currentIndex().row(), 1);
        QTest::mouseClick(child<QPushButton>(m_form, "cmdRemove"), Qt::LeftButton);
        const QStringList kept{"Cobalt (Co-60) | Co-60", "Iodine (I-131) | I-131"};
        QCOMPARE(shown(), kept);
        // After row 1 goes, the current row is row 0.
        QCOMPARE(viewer->currentIndex().row(), 0);

        // Save, Clear, Load: the same lines come back, in pairs.
        kvor::BatchModel& batch = m_form->model().batch();
        // A copy of the lines is kept to compare with what loading brings back.
        const QList<kvor::BatchLine> lines = batch.lines();
        // A settings file with no stored batches is written with CRLF line ends, so the store
        // reads it and the saved batch becomes the first stored one, loaded back below by number
        // 1.
        QFile ini(m_dir.filePath("KVORDOSE.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[KVORDOSE]\r\nLoadSplashScreen=False\r\nNumStoredBatchFiles=0\r\n\r\n");
        ini.close();
        kvor::SettingsStore store(m_dir.path());
        QVERIFY(store.readSettingsFile());
        QVERIFY(store.saveCurrentBatch("two lines", batch));
        // Clear asks for confirmation first, so a Yes is queued before the click.
        MessageBox::queueAnswer(MessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(m_form, "cmdClear"), Qt::LeftButton);
        QCOMPARE(viewer->model()->rowCount(), 0);
        QCOMPARE(commands->model()->rowCount(), 0);
        // Loading goes into the very batch model the window shows, so the viewer lines return
        // without any further window call.
        QVERIFY(store.loadStoredBatch(1, batch));
        QCOMPARE(batch.lines(), lines);
        QCOMPARE(shown(), kept);

        // Run writes the lines it judged the batch by.
        QVERIFY(m_form->runCycle().writeEngineInputFile());
        QFile input(m_dir.filePath("KVORDOSE.IN"));
        QVERIFY(input.open(QIODevice::ReadOnly));
        // The input file holds each command line in batch order, each ending in CRLF, read back as
        // Latin-1.
        QCOMPARE(QString::fromLatin1(input.readAll()), batch.commandLines().join("\r\n") + "\r\n");
    }

    void selectAllThenRemoveEmptiesTheBatchInOneStep_data()
    {
        QTest::addColumn<bool>("deleteKey");
        QTest::newRow("Remove button") << false;
        QTest::newRow("Delete key") << true;
    }
    void selectAllThenRemoveEmptiesTheBatchInOneStep()
    {
        QFETCH(bool, deleteKey);
        auto* name = child<QLineEdit>(m_form, "txtNuclideName");
        for (const char* nuclide : {"co-60", "cs-137", "i-131"}) {
            // setText rather than typed keys: Add takes whatever name the box holds.
            name->setText(QString::fromLatin1(nuclide));
            QTest::mouseClick(child<QPushButton>(m_form, "cmdAdd"), Qt::LeftButton);
        }
        auto* viewer = child<QListView>(m_form, "lstBatchFileViewer");
        QCOMPARE(viewer->model()->rowCount(), 3);
        viewer->setFocus();
        // Select All must reach all three lines, so the viewer allows selecting several rows.
        QTest::keySequence(viewer, QKeySequence::SelectAll);
        QCOMPARE(viewer->selectionModel()->selectedRows().size(), 3);
        if (deleteKey) {
            QTest::keyClick(viewer, Qt::Key_Delete);
        } else {
            QTest::mouseClick(child<QPushButton>(m_form, "cmdRemove"), Qt::LeftButton);
        }
        // Either route takes every selected line in one step, without asking, and leaves Run, Save
        // and the Run menu item disabled.
        QCOMPARE(viewer->model()->rowCount(), 0);
        QCOMPARE(child<QListView>(m_form, "lstBatchFile")->model()->rowCount(), 0);
        QVERIFY(!child<QPushButton>(m_form, "butRunFortran")->isEnabled());
        QVERIFY(!child<QPushButton>(m_form, "cmdSave")->isEnabled());
        QVERIFY(!child<QAction>(m_form, "mnuRun")->isEnabled());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    void clearAsksWithTheCountAndOnlyYesClears_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("yes") << int(MessageBox::Yes) << 0;
        QTest::newRow("no") << int(MessageBox::No) << 2;
    }
    void clearAsksWithTheCountAndOnlyYesClears()
    {
        QFETCH(int, answer);
        auto* clear = child<QPushButton>(m_form, "cmdClear");
        // Clear and its menu item start disabled since the batch is empty.
        QVERIFY(!clear->isEnabled());
        QVERIFY(!child<QAction>(m_form, "mnuClearBatch")->isEnabled());
        auto* name = child<QLineEdit>(m_form, "txtNuclideName");
        for (const char* nuclide : {"co-60", "cs-137"}) {
            name->setText(QString::fromLatin1(nuclide));
            QTest::mouseClick(child<QPushButton>(m_form, "cmdAdd"), Qt::LeftButton);
        }
        QVERIFY(clear->isEnabled());
        MessageBox::queueAnswer(MessageBox::Button(answer));
        QTest::mouseClick(clear, Qt::LeftButton);
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // The question names the count of lines, asks with a question icon and defaults to No.
        QCOMPARE(shown.first().text, QString("Remove all 2 lines of the batch?"));
        QCOMPARE(shown.first().icon, MessageBox::Question);
        QCOMPARE(shown.first().defaultButton, MessageBox::No);
        // "left" is 0 for Yes and 2 for No; both the viewer and command line lists must match it.
        QTEST(int(m_form->model().batch().viewerLines().size()), "left");
        QTEST(int(m_form->model().batch().commandLines().size()), "left");
        // Clear stays enabled only while lines remain, which is when the answer was No.
        QCOMPARE(clear->isEnabled(), answer == MessageBox::No);
    }

    void runMenuItemShowsItsKeyAndRuns()
    {
        auto* run = child<QAction>(m_form, "mnuRun");
        // The shortcut's native text is part of the action's own text.
        QVERIFY(run->text().endsWith(QKeySequence("Ctrl+R").toString(QKeySequence::NativeText)));
        // Triggering Run on the empty batch gives the same single box as the Run button.
        run->trigger();
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("The Batch File is Empty !"));
    }

    // With the engine's table beside it, the window marks where the values are
    // before Run, and Run of a batch none of whose lines can hold a value says
    // so beside the batch, not in a box, and goes on.
    void marksWhereValuesAreAndSaysWhenNoneCanBe()
    {
        QTemporaryDir dir;
        // A separate directory holding the engine's data files copied from KVOR_APP_DIR, whose
        // string is pasted before "/".
        for (const char* file : {"dose.csv", "chains.csv", "dosedata.txt"}) {
            QVERIFY(QFile::copy(QStringLiteral(KVOR_APP_DIR "/") + QLatin1String(file),
                                dir.filePath(QLatin1String(file))));
        }
        // A second window on the stack over that directory; the fixture's m_form from init stays
        // open alongside it.
        MainWindow form(dir.path());
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* sizes = child<QListView>(&form, "lstParticleSizes");
        auto* organs = child<QListView>(&form, "lstOrgans");
        // Reads the per-row HeldRole flag the list model exposes.
        const auto held = [](QListView* list, int row) {
            return list->model()->index(row, 0).data(kvor::SelectionListModel::HeldRole).toBool();
        };
        QTest::keyClicks(child<QLineEdit>(&form, "txtNuclideName"), "cs-137");
        QCOMPARE(form.model().nuclideName(), QString("Cs-137"));
        // With the default public subject, size row 6 holds a value for Cs-137 while rows 5 and 8
        // do not.
        QVERIFY(held(sizes, 6) && !held(sizes, 8) && !held(sizes, 5));
        QVERIFY(held(organs, 12) && !held(organs, 18)); // Liver; ET1 is never held
        QTest::mouseClick(child<QCheckBox>(&form, "chkOccupational"), Qt::LeftButton);
        // Adding workers makes row 8 held too, with a tooltip starting "Holds values: workers:".
        QVERIFY(held(sizes, 6) && held(sizes, 8));
        QVERIFY(sizes->model()->index(8, 0).data(Qt::ToolTipRole).toString().startsWith("Holds values: workers:"));
        // The mark is drawn as text beside the entry's own, the same in every style.
        QStyleOptionViewItem option;
        option.initFrom(sizes);
        // Measured through the delegate: the held row 8 must be wider than row 7.
        QVERIFY(sizes->itemDelegate()->sizeHint(option, sizes->model()->index(8, 0)).width() >
                sizes->itemDelegate()->sizeHint(option, sizes->model()->index(7, 0)).width());

        // Workers alone, inhaling at 0.3 microns: nothing held.
        QTest::mouseClick(child<QCheckBox>(&form, "chkEnvironmental"), Qt::LeftButton);
        // Ingestion, on by default as the INGT in the Co-60 line shows, is clicked off.
        QTest::mouseClick(child<QCheckBox>(&form, "chkIngestion"), Qt::LeftButton);
        // Rows 8 and 5 are toggled on the selection model directly, not through clicks on the
        // list, and addRequest builds one line from that state.
        form.model().selection().toggle(form.model().selection().sizes, 8);
        form.model().selection().toggle(form.model().selection().sizes, 5);
        QVERIFY(form.model().addRequest().ok());
        auto* notice = child<QLabel>(&form, "lblBatchNotice");
        QVERIFY(!notice->isVisible());
        QTest::mouseClick(child<QPushButton>(&form, "butRunFortran"), Qt::LeftButton);
        QVERIFY(notice->isVisible());
        // The notice beside the batch carries the message; no message box may contain it.
        QVERIFY2(notice->text().startsWith("No request of this batch can hold a value"), qPrintable(notice->text()));
        for (const auto& shown : MessageBox::shown()) {
            QVERIFY(!shown.text.contains("No request"));
        }
        // The run went on: the engine input was written.
        QVERIFY(QFile::exists(dir.filePath("KVORDOSE.IN")) || form.runCycle().state() != kvor::RunCycle::State::Idle);
        // Waits, within QTRY's timeout, until the engine stops, so it has ended before the window
        // and then the directory go out of scope.
        QTRY_VERIFY(!form.runCycle().engineRunning());
        // Another batch is another question.
        form.model().selection().toggle(form.model().selection().sizes, 8);
        QVERIFY(form.model().addRequest().ok());
        QVERIFY(!notice->isVisible());
    }

    void runOnAnEmptyBatchSaysSo()
    {
        QTest::mouseClick(child<QPushButton>(m_form, "butRunFortran"), Qt::LeftButton);
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("The Batch File is Empty !"));
    }

    void timersBelongToTheMainWindow()
    {
        // Both timers are found among the window's descendants by object name.
        QVERIFY(m_form->findChild<QTimer*>("Timer1"));
        QVERIFY(m_form->findChild<QTimer*>("Timer2"));
    }

    void closingLeavesTheResultsFileAndExitDeletesIt()
    {
        QFile f(m_dir.filePath("KVORDOSE.OUT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Closing the window keeps the results file.
        m_form->close();
        QVERIFY(QFile::exists(m_dir.filePath("KVORDOSE.OUT")));
        delete m_form;
        // The new window is loaded but never shown; triggering Exit on it removes the results
        // file.
        m_form = new MainWindow(m_dir.path());
        m_form->load();
        m_form->findChild<QAction*>("mnuExit")->trigger();
        QVERIFY(!QFile::exists(m_dir.filePath("KVORDOSE.OUT")));
    }

    // At its default size every aerosol size and at least 20 organs are in
    // sight without scrolling (the offscreen screen is smaller: sized by hand).
    void defaultSizeShowsEverySizeAnd20Organs()
    {
        // The offscreen platform's screen is too small for the default size to come unasked, so
        // the window is resized by hand; the 50 ms wait lets layout and scrolling settle before
        // rows are measured.
        m_form->resize(MainWindow::defaultSize());
        QTest::qWait(50);
        // Counts rows whose whole rectangle lies inside the viewport; a row cut off at the edge
        // does not count.
        auto visibleRows = [](QListView* list) {
            int rows = 0;
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QRect rect = list->visualRect(list->model()->index(row, 0));
                rows += list->viewport()->rect().contains(rect) ? 1 : 0;
            }
            return rows;
        };
        auto* sizes = child<QListView>(m_form, "lstParticleSizes");
        sizes->scrollToTop();
        QCOMPARE(visibleRows(sizes), sizes->model()->rowCount());
        auto* organs = child<QListView>(m_form, "lstOrgans");
        organs->scrollToTop();
        QVERIFY2(visibleRows(organs) >= 20, qPrintable(QString::number(visibleRows(organs))));
        // The default size must itself fit in 1280 by 960.
        QVERIFY(MainWindow::defaultSize().width() <= 1280 && MainWindow::defaultSize().height() <= 1024 - 64);
    }

    void fitsA800x600Screen()
    {
        // The smallest layout fits in 800 by 560, leaving room for 40 pixels within a
        // 600-pixel-high screen.
        QVERIFY(m_form->minimumSizeHint().width() <= 800);
        QVERIFY(m_form->minimumSizeHint().height() <= 560);
    }
};

// QTEST_MAIN builds the application and runs the private slots, with init and cleanup around each
// test; the moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFormMain)
#include "test_formmain.moc"
