// What a screen reader learns of the windows: every control that takes the
// keyboard has a name, tables have their headings, and changes are told.
#include "../results/resultsfixtures.h"
#include "../testwindows.h"
#include "app/startup.h"
#include "app/ui/formmain.h"
#include "app/ui/shell.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "help/preference.h"
#include "help/ui/helpwindows.h"
#include "results/ui/chartresults.h"
#include "results/ui/exportdialog.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/resultwindows.h"
#include "store/ui/storedialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMultiHash>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

using namespace kvor;
using namespace kvor::ui;

namespace {

// The controls of `window` that take the keyboard and that QAccessible
// reports without a name, or with a tool tip but no description; and the
// tables whose headings it does not report.
QStringList unnamedControls(QWidget* window)
{
    // Messages collect here in the order the walk meets them, one line per missing name,
    // description or heading.
    QStringList out;
    // The walk follows the accessibility tree, not QObject children, so only what a screen reader
    // can reach is checked; std::function lets the lambda call itself.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
        if (!iface) {
            return;
        }
        auto* widget = qobject_cast<QWidget*>(iface->object());
        // The window itself is skipped, and a widget counts only if it would show with the window
        // and accepts Tab focus; a control that takes focus only by click is never reported.
        if (widget && widget != window && widget->isVisibleTo(window) &&
            (widget->focusPolicy() & Qt::TabFocus)) {
            // A control without an object name is reported by its class and its parent's name, for
            // example "QLineEdit in frmMain", so the message still locates it.
            const QString who = widget->objectName().isEmpty()
                                    ? QString::fromLatin1(widget->metaObject()->className()) +
                                          QLatin1String(" in ") + widget->parentWidget()->objectName()
                                    : widget->objectName();
            if (iface->text(QAccessible::Name).trimmed().isEmpty()) {
                out << who + QLatin1String(": no name");
            }
            // A tool tip is what a sighted user gets on hover; when it is set, the screen reader
            // must get a description too.
            if (!widget->toolTip().isEmpty() && iface->text(QAccessible::Description).trimmed().isEmpty()) {
                out << who + QLatin1String(": no description");
            }
            // Only widgets that expose a table interface are checked for headings.
            if (QAccessibleTableInterface* table = iface->tableInterface()) {
                auto* view = qobject_cast<QAbstractItemView*>(widget);
                // Lists have no headings; tables and trees show theirs in a header.
                QHeaderView* header = nullptr;
                // Plain lists match neither cast, so header stays null and they are not asked for
                // headings.
                if (auto* t = qobject_cast<QTableView*>(widget)) {
                    header = t->horizontalHeader();
                } else if (auto* t = qobject_cast<QTreeView*>(widget)) {
                    header = t->header();
                }
                // A hidden header or a table with no columns needs no heading; otherwise only the
                // heading above cell (0, 0) is sampled.
                if (header && !header->isHidden() && table->columnCount() > 0 && view) {
                    QAccessibleInterface* heading = table->cellAt(0, 0);
                    const QList<QAccessibleInterface*> headers =
                        heading ? heading->tableCellInterface()->columnHeaderCells()
                                : QList<QAccessibleInterface*>();
                    if (headers.isEmpty() || headers.first()->text(QAccessible::Name).trimmed().isEmpty()) {
                        out << who + QLatin1String(": no column heading");
                    }
                }
            }
        }
        // The cells of a list are not controls of their own.
        if (widget && qobject_cast<QAbstractItemView*>(widget)) {
            return;
        }
        for (int i = 0; i < iface->childCount(); ++i) {
            walk(iface->child(i));
        }
    };
    // The walk starts at the window's own interface and reports in tree order.
    walk(QAccessible::queryAccessibleInterface(window));
    return out;
}

// The letter after a single "&" of a caption, lower case; none without one.
QChar mnemonicOf(const QString& caption)
{
    // The bound i + 1 < size ignores a trailing "&"; "&&" is a literal ampersand and is stepped
    // over. For "Save && &Close" the first "&" sees "&", skips to index 6, and the next "&" yields
    // 'c'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (caption.at(i + 1) == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return caption.at(i + 1).toLower();
        }
    }
    // A null QChar means no mnemonic; mnemonicClashes drops it.
    return {};
}

// Letters that more than one menu of the menu bar or visible control of
// `window` claims.
QStringList mnemonicClashes(QWidget* window)
{
    // A multi-hash keeps every caption that claims a letter, so a count above one marks a clash.
    QMultiHash<QChar, QString> owners;
    // Only a main window has a menu bar whose menu captions take part.
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        for (QAction* menu : main->menuBar()->actions()) {
            owners.insert(mnemonicOf(menu->text()), menu->text());
        }
    }
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Hidden widgets and those that belong to another top-level window, such as a child
        // dialog, are left out, since their letters cannot clash with this window's.
        if (!w->isVisibleTo(window) || w->window() != window) {
            continue;
        }
        QString caption;
        // Only buttons, labels with a buddy and group boxes carry a working mnemonic; a label
        // without a buddy gives keyboard focus to nothing.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            caption = b->text();
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            caption = l->text();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            caption = g->title();
        }
        // Other widgets insert an empty caption under the null letter, which is filtered out
        // below.
        owners.insert(mnemonicOf(caption), caption);
    }
    QStringList out;
    // Each clash reads like "s: &Save, &Start", listing every caption holding the letter.
    for (const QChar letter : owners.uniqueKeys()) {
        if (!letter.isNull() && owners.count(letter) > 1) {
            out << QString(letter) + QLatin1String(": ") + owners.values(letter).join(QLatin1String(", "));
        }
    }
    return out;
}

// Returns the first visible modal top-level window found, or null when none is open.
QWidget* activeModal()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->isVisible() && w->isModal()) {
            return w;
        }
    }
    return nullptr;
}

// Walks the modal window `open` shows (it returns only when that closes).
QStringList walkModal(const std::function<void()>& open, QString* name = nullptr)
{
    // The default makes the check fail when open() shows no modal window.
    QStringList found{QStringLiteral("no modal window")};
    // open() blocks in the modal window's event loop, so a zero timer is the way to inspect that
    // window from inside; the lambda captures locals by reference.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = activeModal()) {
            found = unnamedControls(w);
            if (name) {
                *name = w->objectName();
            }
            // Closing ends the modal loop, which lets open() return.
            w->close();
        }
    });
    open();
    // If open() returned without a modal window, the timer has not fired yet; processing events
    // here runs it while found and name still exist.
    QCoreApplication::processEvents();
    return found;
}

// Counts the accessibility events Qt would hand a screen reader.
struct Heard
{
    // The object that raised the event, matched against a control's address by alertsFrom.
    QObject* source;
    QAccessible::Event type;
    // The texts are captured when the event is raised, because the control's text changes again
    // later.
    QString name;
    QString description;
};
// A global, because the update handler is a plain function with no context; init() empties it
// before each test.
QList<Heard> g_heard;
// Installed with QAccessible::installUpdateHandler, it records every accessibility event, not only
// alerts.
void listen(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    g_heard.append({event->object(), event->type(), iface ? iface->text(QAccessible::Name) : QString(),
                    iface ? iface->text(QAccessible::Description) : QString()});
}
// The names (or descriptions) a source had when it raised an alert.
QStringList alertsFrom(const QObject* source, QAccessible::Text text = QAccessible::Name)
{
    QStringList out;
    for (const Heard& h : g_heard) {
        // Only Alert events from this exact source count; the order is the order raised.
        if (h.source == source && h.type == QAccessible::Alert) {
            out << (text == QAccessible::Name ? h.name : h.description);
        }
    }
    return out;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private:
    // The application folder: settings file and the results file the viewer loads.
    QTemporaryDir m_dir;
    // Holds the QSettings written during the tests, away from the user's own.
    QTemporaryDir m_settings;
    ResultWindows m_results;

    // Shows the list of sets or the chart (the viewer remembers them shown).
    static void showPane(QWidget* viewer, const char* button)
    {
        // The button toggles its pane, so it is clicked only when unchecked; a second click would
        // hide it again.
        auto* b = viewer->findChild<QAbstractButton*>(QLatin1String(button));
        if (!b->isChecked()) {
            b->click();
        }
        QCoreApplication::processEvents();
    }

    QWidget* openViewer(int sets)
    {
        // A results file built from the fixtures, with CRLF line ends, is written before the
        // viewer loads it from the folder.
        fixtures::write(m_dir.filePath("KVORDOSE.OUT"), fixtures::crlf(fixtures::sets(sets, 3)));
        m_results.loadViewer(m_dir.path(), nullptr);
        return kvor::test::findWindow(QStringLiteral("frmResultTables"));
    }

private slots:
    void initTestCase()
    {
        // Both formats are redirected so no test reads or writes the user's real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        // Off, so the start-up tip does not open during other tests; startWindowsAreNamed turns it
        // on and back off.
        help::TipPreference().setShowAtStartup(false);
        // As with a screen reader listening: widgets tell their changes only then.
        QAccessible::setActive(true);
        // Activation may take effect later, hence the wait of up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        // The settings file must exist before any main window is built from the folder.
        QVERIFY(startup::ensureSettingsFile(m_dir.path()));
    }
    void init()
    {
        MessageBox::reset();
        g_heard.clear();
    }
    void cleanup()
    {
        // The handler is removed first so closing windows records nothing; deferred deletes are
        // flushed so findWindow in the next test cannot find a window from this one.
        QAccessible::installUpdateHandler(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void mainWindowControlsAreNamed()
    {
        // load() fills the window before it is shown, so the walk sees its populated controls.
        MainWindow main(m_dir.path());
        main.load();
        main.show();
        {
            const QStringList unnamed = unnamedControls(&main);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String("; "))));
        }
        // The lists are named by the labels that stand over them.
        QAccessibleInterface* ages =
            QAccessible::queryAccessibleInterface(main.findChild<QWidget*>(QStringLiteral("lstAges")));
        // The name comes from the label standing over the list, not from the list itself.
        QCOMPARE(ages->text(QAccessible::Name), QStringLiteral("Ages at intake"));
    }

    void viewerControlsAreNamed()
    {
        QWidget* viewer = openViewer(3);
        QVERIFY(viewer);
        {
            const QStringList unnamed = unnamedControls(viewer);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String("; "))));
        }
        // With the list of sets and the chart shown.
        showPane(viewer, "cmdFindSet");
        showPane(viewer, "cmdChart");
        {
            const QStringList unnamed = unnamedControls(viewer);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String("; "))));
        }
        // Image-only buttons say what they do.
        QAccessibleInterface* first =
            QAccessible::queryAccessibleInterface(viewer->findChild<QWidget*>(QStringLiteral("Command2")));
        // Command2 shows only an image, so its accessible name is its only words.
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("First set"));
    }

    // The main window: the intake column, then the output column, then the
    // batch and Run below them.
    void tabFollowsTheMainWindowsReadingOrder()
    {
        MainWindow main(m_dir.path());
        main.load();
        main.show();
        QStringList order;
        QWidget* w = &main;
        // Capped at 200 steps so a focus chain that never returns to the window still ends.
        for (int i = 0; i < 200; ++i) {
            w = w->nextInFocusChain();
            if (w == &main) {
                break;
            }
            // A widget with a focus proxy hands focus on and is not itself a Tab stop; hidden
            // controls are skipped.
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && !w->focusProxy()) {
                order << w->objectName();
            }
        }
        // Intake column first, then output column, then batch and Run, as the comment above says.
        const QStringList expected{"txtNuclideName",
                                   "ListView1",
                                   "chkOccupational",
                                   "chkEnvironmental",
                                   "lstAges",
                                   "chkInhalation",
                                   "chkIngestion",
                                   "lstParticleSizes",
                                   "radTimeTen",
                                   "radTimeFive",
                                   "radTimeCust",
                                   "lstTimes",
                                   "radOrgansAll",
                                   "radOrgansPart",
                                   "radOrgansCust",
                                   "lstOrgans",
                                   "radUnitsSieverts",
                                   "radUnitsGrays",
                                   "cmdLoad",
                                   "cmdSave",
                                   "cmdDelete",
                                   "cmdAdd",
                                   "cmdRemove",
                                   "cmdClear",
                                   "lstBatchFileViewer",
                                   "butRunFortran"};
        QVERIFY2(order == expected, qPrintable(order.join(QLatin1Char(' '))));
    }

    // Tab goes through the controls in the order the eye reads them: top to
    // bottom, and left to right along a row; never to a control out of sight.
    void tabFollowsTheReadingOrder()
    {
        QWidget* viewer = openViewer(3);
        showPane(viewer, "cmdFindSet");
        showPane(viewer, "cmdChart");
        QStringList order;
        QWidget* w = viewer;
        for (int i = 0; i < 200; ++i) {
            w = w->nextInFocusChain();
            if (w == viewer) {
                break;
            }
            // Unlike the main window check, disabled controls are also skipped, since Tab passes
            // over them.
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy()) {
                // Unnamed widgets appear by class name, so a new one shows up in the failure
                // message.
                order << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                    : w->objectName());
            }
        }
        // Row by row: the units and intake bar, the set list, the grid, the chart tools, the
        // navigation and save buttons, then the two pane toggles.
        const QStringList expected{
            "cboUnits", "txtIntake",    "cboIntakeUnit", "cboDoseUnit",  "txtFilterSets", "lstResultSets",
            "Grid1",    "cboChartKind", "cboChartOrder", "cmdCopyChart", "cmdSaveChart",  "chartScroll",
            "Command2", "Command3",     "Command4",      "Command5",     "Command1",      "cmdSave",
            "cmdClose", "cmdFindSet",   "cmdChart"};
        QVERIFY2(order == expected, qPrintable(order.join(QLatin1Char(' '))));
    }

    // The chart says in words what it shows, in step with what it draws, and
    // Copy Chart copies the words with the picture.
    void chartIsDescribedInWords()
    {
        QWidget* viewer = openViewer(2);
        showPane(viewer, "cmdChart");
        auto* chart = viewer->findChild<ChartResults*>(QStringLiteral("chartResults"));
        auto* scroll = viewer->findChild<QWidget*>(QStringLiteral("chartScroll"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(scroll);
        const QString first = iface->text(QAccessible::Description);
        // The description must be exactly what chartDescription gives for the data the chart
        // shows, not a copy made earlier.
        QCOMPARE(first, results::chartDescription(chart->shownData()));
        QVERIFY2(first.contains(QLatin1String("TITLE LINE OF SET 1")), qPrintable(first));
        // Moving to the next set must change the words with the picture, as the check for set 2
        // shows.
        viewer->findChild<QAbstractButton*>(QStringLiteral("Command4"))->click();
        QCoreApplication::processEvents();
        const QString second = iface->text(QAccessible::Description);
        QVERIFY2(second.contains(QLatin1String("TITLE LINE OF SET 2")), qPrintable(second));
        viewer->findChild<QAbstractButton*>(QStringLiteral("cmdCopyChart"))->click();
        // The clipboard must hold both the words and an image after Copy Chart.
        QCOMPARE(QApplication::clipboard()->text(), second);
        QVERIFY(!QApplication::clipboard()->image().isNull());
    }

    // Alt and a letter reach one control or menu of a window, in English and
    // in German alike.
    void mnemonicsAreUnique_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << "en_US";
        QTest::newRow("de") << "de_DE";
    }
    void mnemonicsAreUnique()
    {
        QFETCH(QString, locale);
        // The default locale is changed only while the translation loads; the installed translator
        // then supplies the captions.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        startup::ProgramTranslator translator;
        QVERIFY(startup::loadTranslation(translator).ok());
        QLocale::setDefault(before);
        // The translator is installed before the windows are built so their captions come
        // translated.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        MainWindow main(m_dir.path());
        main.load();
        main.show();
        QWidget* viewer = openViewer(2);
        showPane(viewer, "cmdFindSet");
        showPane(viewer, "cmdChart");
        QStringList clashes = mnemonicClashes(&main) + mnemonicClashes(viewer);
        viewer->findChild<QAction*>(QStringLiteral("mnuExport"))->trigger();
        // The export dialog opens from the menu and is checked with the other two windows.
        clashes += mnemonicClashes(static_cast<ResultViewerWindow*>(viewer)->exportDialog());
        // Removed before the verdict, because a failing QVERIFY2 returns at once and would leave
        // the translation in place for later tests.
        QVERIFY(QCoreApplication::removeTranslator(&translator));
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1String("; "))));
    }

    // A cell is read with its row and column headings and the unit shown;
    // numbers keep the engine's notation in any locale.
    void gridCellsAreReadWithTheirHeadings()
    {
        const QLocale before;
        // German writes a decimal comma; the cell must still read 3.00E-09 as the engine wrote it.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QWidget* viewer = openViewer(1);
        auto* grid = viewer->findChild<QTableView*>(QStringLiteral("Grid1"));
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
        QVERIFY(table);
        // Row 1, column 2 is the second row, third column, so its headings are ROW LABEL 2 and
        // HEAD 3.
        QAccessibleInterface* cell = table->cellAt(1, 2);
        QVERIFY(cell);
        const QString said = cell->text(QAccessible::Name);
        // Restored before the comparison so a failure does not leave German as the default locale.
        QLocale::setDefault(before);
        QCOMPARE(said, QStringLiteral("ROW LABEL 2, HEAD 3: 3.00E-09 Sv/Bq"));
        // Its headings without the file's padding.
        const QList<QAccessibleInterface*> headings = cell->tableCellInterface()->columnHeaderCells();
        // Exactly one column heading and one row heading, trimmed of padding.
        QCOMPARE(headings.size(), 1);
        QCOMPARE(headings.first()->text(QAccessible::Name), QStringLiteral("HEAD 3"));
        const QList<QAccessibleInterface*> rows = cell->tableCellInterface()->rowHeaderCells();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->text(QAccessible::Name), QStringLiteral("ROW LABEL 2"));
    }

    void dialogsAreNamed_data()
    {
        QTest::addColumn<int>("which");
        // The enum is stored as int for the data table and cast back in dialogsAreNamed.
        QTest::newRow("load") << int(StoredBatchDialog::Select);
        QTest::newRow("save") << int(StoredBatchDialog::Save);
        QTest::newRow("delete") << int(StoredBatchDialog::Delete);
    }
    void dialogsAreNamed()
    {
        QFETCH(int, which);
        MainWindow main(m_dir.path());
        // prepare() sets the window up without showing it; it serves as the dialogs' parent.
        main.prepare();
        // One batch entry is added so the dialogs open with a non-empty batch.
        main.model().batch().append(QStringLiteral("Co-60 INGT"),
                                    QStringLiteral("Cobalt (Co-60), ingestion"));
        QString name;
        const QStringList found = walkModal(
            [&] {
                openStoredBatchDialog(StoredBatchDialog(which), m_dir.path(), main.model().batch(), &main);
            },
            &name);
        // The failure message is prefixed with the dialog's object name so the failing row is
        // clear.
        QVERIFY2(found.isEmpty(), qPrintable(name + QLatin1String(": ") + found.join(QLatin1String("; "))));
    }

    // The start-up instructions (modal) and the window shown while the engine runs.
    void startWindowsAreNamed()
    {
        help::TipPreference().setShowAtStartup(true);
        MainWindow main(m_dir.path());
        main.prepare();
        main.show();
        QString name;
        const QStringList found = walkModal([&] { showStartupTip(&main); }, &name);
        // Turned off again before any check can return early.
        help::TipPreference().setShowAtStartup(false);
        // The modal window found must be the tip window, not some other modal.
        QCOMPARE(name, QStringLiteral("frmTip"));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String("; "))));

        // The first QDialog child of the main window is taken as the window shown while the engine
        // runs; it is shown here because no run is started.
        auto* running = main.findChild<QDialog*>();
        QVERIFY(running);
        running->show();
        {
            const QStringList unnamed = unnamedControls(running);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String("; "))));
        }
        running->hide();
    }

    void informationWindowsAreNamed_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("instructions") << int(InfoWindow::Instructions);
        QTest::newRow("new") << int(InfoWindow::WhatIsNew);
        QTest::newRow("licence") << int(InfoWindow::Licence);
        QTest::newRow("contact") << int(InfoWindow::Contact);
        QTest::newRow("about") << int(InfoWindow::About);
        QTest::newRow("printing") << int(InfoWindow::PrintInstructions);
    }
    void informationWindowsAreNamed()
    {
        QFETCH(int, which);
        // A shown parent gives the information window a visible owner.
        QWidget parent;
        parent.show();
        openInfoWindow(InfoWindow(which), &parent, m_dir.path());
        // Found by the object name infoWindowName gives for the same kind.
        QWidget* window = kvor::test::findWindow(infoWindowName(InfoWindow(which)));
        QVERIFY(window);
        {
            const QStringList unnamed = unnamedControls(window);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String("; "))));
        }
        window->close();
    }

    void saveAndExportDialogsAreNamed()
    {
        QWidget* viewer = openViewer(2);
        // The save window is not modal, so it is found by name after it opens.
        m_results.showSaveDialog(m_dir.path());
        QWidget* save = kvor::test::findWindow(QStringLiteral("FormRename"));
        QVERIFY(save);
        {
            const QStringList unnamed = unnamedControls(save);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String("; "))));
        }
        save->close();
        // The export dialog is reached through the viewer's menu action.
        viewer->findChild<QAction*>(QStringLiteral("mnuExport"))->trigger();
        auto* exportDialog = static_cast<ResultViewerWindow*>(viewer)->exportDialog();
        QVERIFY(exportDialog);
        {
            const QStringList unnamed = unnamedControls(exportDialog);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String("; "))));
        }
    }

    // The run's state, the set shown, the count a filter leaves and a refused
    // intake reach a screen reader as alerts, with their words.
    void changesAreAnnounced()
    {
        // Installed before the window is built so every event from the test is recorded; cleanup()
        // removes it.
        QAccessible::installUpdateHandler(listen);
        MainWindow main(m_dir.path());
        main.prepare();
        auto* status = main.findChild<QLabel*>(QStringLiteral("lblStatus"));
        // The signal is emitted directly, so no engine run is needed to change the status.
        emit main.runCycle().stateChanged(RunCycle::State::Running);
        emit main.runCycle().stateChanged(RunCycle::State::Finished);
        // Two alerts in order, with the label's text at each.
        QCOMPARE(alertsFrom(status), QStringList({"Running", "Finished"}));
        // The label's description names what its alerts mean.
        QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Description),
                 QStringLiteral("Status"));

        // A name outside the catalogue: coloured, and said in words beside the box.
        auto* name = main.findChild<QLineEdit*>(QStringLiteral("txtNuclideName"));
        auto* hint = main.findChild<QLabel*>(QStringLiteral("Label1"));
        // Four keystrokes, each leaving a name outside the catalogue.
        QTest::keyClicks(name, QStringLiteral("Qq-1"));
        QCOMPARE(hint->text(), QStringLiteral("Not in the catalogue"));
        // The hint is told once as the description, not at each key.
        QCOMPARE(alertsFrom(name, QAccessible::Description), QStringList{"Not in the catalogue"});
        name->clear();
        // Clearing the name also clears the hint.
        QCOMPARE(hint->text(), QString());

        QWidget* viewer = openViewer(3);
        auto* numbers = viewer->findChild<QLabel*>(QStringLiteral("lblResultSetNumbers"));
        // Cleared so only events from the click are counted.
        g_heard.clear();
        viewer->findChild<QAbstractButton*>(QStringLiteral("Command4"))->click();
        // The set counter announces the new position after moving to set 2.
        QCOMPARE(alertsFrom(numbers), QStringList{"Result 2 of 3"});

        showPane(viewer, "cmdFindSet");
        auto* filter = viewer->findChild<QLineEdit*>(QStringLiteral("txtFilterSets"));
        g_heard.clear();
        // Five keystrokes, one alert each.
        QTest::keyClicks(filter, QStringLiteral("set:2"));
        // Each keystroke raises one alert; the last one tells the count left after the whole
        // filter.
        QCOMPARE(alertsFrom(filter, QAccessible::Description).size(), 5);
        QCOMPARE(alertsFrom(filter, QAccessible::Description).constLast(), QStringLiteral("1 of 3 sets"));

        auto* intake = viewer->findChild<QLineEdit*>(QStringLiteral("txtIntake"));
        g_heard.clear();
        // One key is enough to make the intake refused.
        QTest::keyClicks(intake, QStringLiteral("x"));
        const QStringList refused = alertsFrom(intake, QAccessible::Description);
        QCOMPARE(refused.size(), 1);
        // The alert's words are the same as the reason shown beside the box, and not empty.
        QCOMPARE(refused.first(), viewer->findChild<QLabel*>(QStringLiteral("lblIntakeReason"))->text());
        QVERIFY(!refused.first().isEmpty());
        // Taking the refused text back says nothing more.
        QTest::keyClick(intake, Qt::Key_Backspace);
        // The count stays at one: the deletion raises no alert.
        QCOMPARE(alertsFrom(intake, QAccessible::Description).size(), 1);
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
