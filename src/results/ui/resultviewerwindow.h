#pragma once

#include "results/chartdata.h"
#include "results/exportrequest.h"
#include "results/report.h"
#include "results/resultsdocument.h"
#include "results/resultviewer.h"
#include "results/valuedisplay.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QComboBox;
class QLineEdit;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QSettings;
class QSplitter;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace kvor::ui {

class ChartResults;
class ExportDialog;
class JobProgress;
class WorksheetPane;
class SetListPane;

// The result-set viewer: shows one set of the results file at a time and
// forwards navigation, finding, copying, exporting, printing, saving and
// closing. How it is built is in resultviewerlayout.cpp, its chart pane in
// resultviewerchart.cpp.
class ResultViewerWindow : public QMainWindow
{
    Q_OBJECT
public:
    ResultViewerWindow(const QString& appDir, QWidget* mainWindow);

    // Counts the sets, shows set 1, shows the window.
    void load();
    // Loads the window on a results file kept from an earlier run instead of
    // the run's own; false (told, nothing shown) when the file is refused.
    bool loadFile(const QString& path);

    // File, Report…: the set shown, or the sets chosen in the list, as shown,
    // into a PDF or HTML file the user names; true when it was written.
    bool writeReport();
    // File, Report Preview…: the report in a window first, with Save… there.
    void previewReport();
    // File, Intake Worksheet…: the worksheet of intakes of these sets.
    void openWorksheet();
    WorksheetPane* worksheet() const;

    // File, Open…: asks for a results file and opens it.
    void chooseResultsFile();
    // Shows `path` in place of the file shown. A file refused is told with
    // the reason and the viewer stays as it was; false then.
    bool openResultsFile(const QString& path);
    results::RecentResultsFiles& recentFiles() { return m_recent; }

    results::ResultViewerModel& model() { return m_model; }
    const QString& appDir() const { return m_appDir; }

    // The parsed table of the set shown.
    const results::ResultTableModel& currentTable() { return m_model.table(); }
    // The table as the grid shows it: in the unit chosen, with the intake's doses.
    const results::ShownTableModel& shownTable() const { return m_shown; }
    const results::ValueDisplay& valueDisplay() const { return m_display; }
    // Numbers of the sets selected in the list of sets, in set order.
    QList<int> selectedSets() const;
    // Where further panes beside the grid go.
    QSplitter* tableSplitter() const { return m_tableSplit; }

    // Command1, mnuPrint.
    void printResults();
    // cmdSave, mnuSave: asks for the save dialog.
    void openSaveDialog();
    // cmdClose, mnuClose.
    void closeViewer();
    void copyCells();
    // The chosen cells with the set's fields above them.
    void copyCellsWithSet();
    void copySet();
    // Opens the Export dialog (or brings it forward).
    void exportSets();
    // The Export dialog, while it is open.
    ExportDialog* exportDialog() const;
    void showSetList(bool show);
    // Ctrl+F: the list of sets, with the cursor in its filter.
    void findSet();
    // Shows or hides the chart pane beside the grid; the window widens to
    // make room for it as far as the screen allows, and narrows again.
    void showChart(bool show);

    // How long an export or print runs before its progress dialog shows.
    static void setProgressDelay(int ms);

    // A page of the general help, offered on the Help menu.
    struct HelpPage
    {
        QString menuName;
        QString caption;
        QString file;
    };
    // The pages of the Help menu, in its order: the viewer itself, then one
    // page for each thing it does beyond showing a set.
    static const QList<HelpPage>& helpPages();
    // The page F1 opens: that of the pane holding the focus (the list of
    // sets, the chart), otherwise the viewer's.
    QString helpPageInUse() const;

    // The size at which a set of ten periods and the usual organs shows whole.
    QSize defaultSize() const;

signals:
    void saveDialogRequested();
    // mnuPrintInstructions.
    void printInstructionsRequested();
    // A page of the general help (F1 and the Help menu), by its file name.
    void helpRequested(const QString& page);
    // The window closed (it is deleted later).
    void closed();
    void selectedSetsChanged();
    void currentSetChanged(int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The builders, in the order the constructor calls them: the order in
    // which the controls are made is their tab order, and the arrow buttons
    // made first lie under all the others.
    QList<QAction*> buildMenus();
    // Open… and Open Recent, before `before` (resultviewerfile.cpp).
    void buildOpenItems(QMenu* file, QAction* before);
    // Report… (resultviewerreport.cpp).
    void buildReportItem(QMenu* file);
    QString reportPage(JobProgress& progress, bool& cancelled) const;
    QList<results::ReportSet> reportSets(const QList<int>& numbers, JobProgress& progress,
                                         bool& cancelled) const;
    // The caption names an opened file; the run's results keep the plain one.
    QString withFileName(const QString& title) const;
    void buildShortcuts();
    QVBoxLayout* buildClient();
    void buildTitles(QVBoxLayout* column);
    void buildValueBar();
    void buildBody(QVBoxLayout* column, const QList<QAction*>& gridActions);
    void buildSetList();
    void buildGrid(const QList<QAction*>& contextActions);
    void buildChartPane();
    void buildToolbar(QVBoxLayout* column);
    void buildMoveButtons(QHBoxLayout* strip);
    void buildCommandButtons(QHBoxLayout* strip);
    void fixSizes();

    static QSettings settings();

    using Operation = results::ResultViewerModel::Step (results::ResultViewerModel::*)();
    void navigate(Operation operation);
    // The reasons of a failure of the model, each in its box over this window.
    void tell(const Status& failure);
    void goToListedSet(int number);
    QList<QPoint> chosenCells();
    // Writes what the Export dialog asks for; true when the file was written.
    bool runExport();
    void refresh();
    void showCaptions();
    void applyGrid();
    void applyMargins();
    void placeWindow();
    void paintCorner(QWidget* corner);

    // Hides the grid's periods and organs in which the set holds no value,
    // when the user asked for it; the table model keeps every cell.
    void applyHiding();
    // Scrolls the grid to the last period that holds a value.
    void showLastValues();
    // The first set with periods or organs without values offers to hide them, in a bar
    // that never hides anything by itself.
    void offerHidingEmpty();

    // The unit, intake and ALI bar (resultviewervalues.cpp).
    void applyIntake();
    // The dose limit typed; remembered when it is one.
    void applyLimit();
    // Why the intake or the limit typed is refused, beside the boxes.
    void showReasons();
    void followDisplay();
    // The grid as the model and the value bar have it now: its cells, the
    // columns and rows hidden, the intake's doses in view.
    void showGrid();
    // Scrolls the grid to the intake's doses, when there are any.
    void showDoses();
    void refreshValueBar();
    void restoreUnits();
    void keepUnits(QSettings& kept) const;

    // The chart pane.
    void showChartPane(bool show, bool resizeWindow);
    void restoreChart();
    void keepChart(QSettings& kept) const;
    void chartCurrentSet();
    void chartSelection();
    void chartComparedSets();
    QList<results::ChartSet> readChartSets(const QList<int>& numbers) const;

    QString m_appDir;
    QPointer<QWidget> m_mainWindow;
    results::ResultViewerModel m_model;
    results::ValueDisplay m_display;
    results::ShownTableModel m_shown;
    // A new grid came since the last refresh.
    bool m_gridPending = false;
    // Whether the last attempt to show a set succeeded; the chart draws
    // nothing after one that failed.
    bool m_setShown = false;
    // What showing the chart added to the window's width, given back on hiding.
    int m_chartGrowth = 0;
    bool m_chartOn = false;
    // The sets the compare chart draws, by number, read once while chosen.
    QHash<int, results::ChartSet> m_comparedSets; // as read, in the file's unit
    // The unit the chart was last handed its sets in: an intake or a dose
    // unit changes nothing it draws.
    results::units::CoefficientScale m_chartScale = results::units::CoefficientScale::PerBq;
    QSize m_baseMinimumSize;

    QWidget* m_client = nullptr;
    QLabel* m_titles[4] = {};
    QLabel* m_tableWarning = nullptr; // shown only for a table that cannot be trusted
    QWidget* m_valueBar = nullptr;
    QComboBox* m_units = nullptr;
    QLineEdit* m_intake = nullptr;
    QComboBox* m_intakeUnit = nullptr;
    QComboBox* m_doseUnit = nullptr;
    QLabel* m_intakeReason = nullptr; // why the intake typed is refused
    QLabel* m_limitLabel = nullptr;
    QLineEdit* m_limit = nullptr;
    QLabel* m_limitUnit = nullptr;
    QList<QAction*> m_limitActions;
    QString m_intakeText; // why the intake typed is refused
    QString m_limitReason;
    QString m_intakeTip;              // the intake box's own tool tip, shown while no refusal is
    QLabel* m_ali = nullptr;
    QLabel* m_dac = nullptr;
    // A widget on a toolbar shows and hides through its action.
    QAction* m_intakeReasonAction = nullptr;
    QAction* m_aliAction = nullptr;
    QAction* m_dacAction = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QSplitter* m_setSplit = nullptr;
    QSplitter* m_tableSplit = nullptr;
    SetListPane* m_setList = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_corner = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_numbers = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_findSet = nullptr;
    QPushButton* m_chartButton = nullptr;
    QAction* m_hideEmpty = nullptr;
    QWidget* m_emptyBar = nullptr;
    bool m_emptyBarOffered = false;
    QMenu* m_goMenu = nullptr;
    ChartResults* m_chart = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    results::ExportRequest m_exportRequest;
    results::RecentResultsFiles m_recent;
    QPointer<WorksheetPane> m_worksheet;
    QPointer<ExportDialog> m_exportDialog;
};

} // namespace kvor::ui
