/*
 * 582: The result viewer's main window builds its menus, panes and bars, loads a results file
 * through its model, and follows the model's signals to show each set. When the model reports a
 * new grid, the window shows it and marks it pending. The refresh that follows each attempt to
 * show a set takes that mark to learn whether a set is shown. Copying and export pass the model's
 * table through the value display, so they carry the unit shown. Geometry, chart and unit choices
 * go to user settings on close and come back in load.
 */
#include "results/ui/resultviewerwindow.h"

#include "common/files.h"
#include "common/messagebox.h"
#include "common/ui/accessible.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"
#include "common/usersettings.h"
#include "common/workingfiles.h"
#include "results/resultexport.h"
#include "results/resultsmessages.h"
#include "results/setfields.h"
#include "results/ui/chartresults.h"
#include "results/ui/exportdialog.h"
#include "results/ui/jobprogress.h"
#include "results/ui/resultprinting.h"
#include "results/ui/setlistpane.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace kvor::ui {
namespace {
// Nobody reads a caption this long; a label laying out a megabyte of text
// would hang the window.
constexpr qsizetype kMaxCaption = 4096;
// 621: Settings keys for the saved window geometry and the folder of the last export.
constexpr char kGeometryKey[] = "frmResultTables/geometry";
constexpr char kExportFolderKey[] = "frmResultTables/exportFolder";

} // namespace

// 626: m_shown refers to the model's table and captions and to m_display, so those must be built
// before it. The grid actions buildMenus returns are handed to buildBody, so the menus come first.
ResultViewerWindow::ResultViewerWindow(const QString& appDir, QWidget* mainWindow)
    : m_appDir(appDir), m_mainWindow(mainWindow), m_model(appDir),
      m_shown(m_model.table(), m_model.captions(), m_display), m_exportRequest(appDir)
{
    setObjectName(QStringLiteral("frmResultTables"));
    setWindowTitle(tr("Dose Coefficients (Sv/Bq) - Viewer"));
    setAttribute(Qt::WA_DeleteOnClose);

    const QList<QAction*> gridActions = buildMenus();
    buildShortcuts();
    QVBoxLayout* column = buildClient();
    buildValueBar();
    buildTitles(column);
    buildBody(column, gridActions);
    buildToolbar(column);
    fixSizes();
    nameControls(this);

    // 644: m_gridPending is taken and cleared by the refresh that follows, and tells it that this
    // attempt showed a set.
    connect(&m_model, &results::ResultViewerModel::gridChanged, this, [this] {
        showGrid();
        m_gridPending = true;
    });
    connect(&m_model, &results::ResultViewerModel::setShown, this, &ResultViewerWindow::refresh);
}

// 651: The delay is set through JobProgress itself, not on this window.
void ResultViewerWindow::setProgressDelay(int ms)
{
    JobProgress::setDelay(ms);
}

// 656: Each call makes a new QSettings object in native format for the user's scope. Callers that
// write several values hold one object for all of them.
QSettings ResultViewerWindow::settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, userSettingsName());
}

// 661: Places the window and restores units and chart before loading, so the first set appears
// with them. The window is shown early only when the first step reports moved. The errors of each
// step go through tell.
void ResultViewerWindow::load()
{
    placeWindow();
    restoreUnits();
    restoreChart();
    const results::ResultViewerModel::Step counted = m_model.beginLoading();
    tell(counted.status);
    if (counted.moved) {
        show();
    }
    tell(m_model.finishLoading());
    show();
}

// 675: A saved geometry is restored and pulled onto this screen if its frame does not fit there.
// Without one, the window is shrunk to fit the screen and set beside the main window when that is
// visible, otherwise fitted on the screen.
void ResultViewerWindow::placeWindow()
{
    QScreen* s = m_mainWindow ? m_mainWindow->screen() : screen();
    const QByteArray saved = settings().value(QLatin1String(kGeometryKey)).toByteArray();
    if (!saved.isEmpty() && restoreGeometry(saved)) {
        // Saved on a larger screen, perhaps: keep it on this one.
        if (s && !s->availableGeometry().contains(frameGeometry())) {
            fitOnScreen(this, false);
        }
        return;
    }
    if (!s) {
        return;
    }
    const QRect area = s->availableGeometry();
    // The frame the window system adds is not known before showing; leave room for it.
    resize(size().boundedTo(QSize(area.width() - 16, area.height() - 40)));
    if (!m_mainWindow || !m_mainWindow->isVisible()) {
        fitOnScreen(this, false);
        return;
    }
    // Beside the main window, on the side with more room, overlapping it only
    // as far as the screen is too narrow.
    const QRect main = m_mainWindow->frameGeometry();
    // 699: A hidden window's frame is not known yet; 8 pixels are allowed for it.
    const int w = frameGeometry().width() + (isVisible() ? 0 : 8);
    const int rightRoom = area.right() - main.right();
    const int leftRoom = main.left() - area.left();
    // 702: Example: a screen from 0 to 1919, a main window from 100 to 899 and w 900 give
    // rightRoom 1020 and leftRoom 100. So x = min(900, 1020) = 900, and the window spans 900 to
    // 1799.
    int x = rightRoom >= leftRoom ? std::min(main.right() + 1, area.right() + 1 - w)
                                  : std::max(main.left() - w, area.left());
    // 704: std::max keeps the clamp's range from inverting when the window is wider than the
    // screen area.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - w));
    // 705: The top follows the main window's but keeps 40 pixels clear at the bottom of the area.
    const int y = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() - 40 - height()));
    move(x, y);
}

// 709: Geometry, chart and units are kept before closed() is emitted.
void ResultViewerWindow::closeEvent(QCloseEvent* event)
{
    // However it is closed, the results file stays; only closeViewer deletes it.
    QSettings kept = settings();
    kept.setValue(QLatin1String(kGeometryKey), saveGeometry());
    keepChart(kept);
    keepUnits(kept);
    emit closed();
    QMainWindow::closeEvent(event);
}

// 720: Each error gets its own message box. Vanished errors come as a plain notice without the
// error icon, and a status with no errors shows nothing.
void ResultViewerWindow::tell(const Status& failure)
{
    for (const Error& error : failure.errors()) {
        if (error.kind == ErrorKind::Vanished) {
            MessageBox::show(error.message, MessageBox::applicationTitle(), MessageBox::NoIcon,
                             {MessageBox::Ok}, MessageBox::Ok, this);
        } else {
            MessageBox::error(error.message, this);
        }
    }
}

// 732: Runs a model member that returns a Step. The cursor is restored before any message box
// appears, and repaint draws the result at once.
void ResultViewerWindow::navigate(Operation operation)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const results::ResultViewerModel::Step step = (m_model.*operation)();
    QApplication::restoreOverrideCursor();
    tell(step.status);
    repaint();
}

// 741: Numbers below 1 and the set already shown are ignored.
void ResultViewerWindow::goToListedSet(int number)
{
    if (number < 1 || number == m_model.currentSet()) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const results::ResultViewerModel::Step step = m_model.goToSet(number);
    QApplication::restoreOverrideCursor();
    tell(step.status);
}

// 752: Keeps the find-set action's check state and the list's visibility in step. An error while
// loading the list is told, but the list still opens.
void ResultViewerWindow::showSetList(bool show)
{
    if (m_findSet->isChecked() != show) {
        m_findSet->setChecked(show); // comes back here
        return;
    }
    if (show) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const Status listed = m_model.loadSetList();
        QApplication::restoreOverrideCursor();
        tell(listed);
        m_setList->show();
        m_setList->followSet(m_model.currentSet());
        m_setList->focusFilter();
    } else {
        m_setList->hide();
    }
}

// 771: Built once on the first call, so the titles are translated in the language in use at that
// time.
const QList<ResultViewerWindow::HelpPage>& ResultViewerWindow::helpPages()
{
    static const QList<HelpPage> pages{
        {QStringLiteral("mnuHelpViewer"), tr("The &Viewer"), QStringLiteral("viewer.html")},
        {QStringLiteral("mnuHelpFindSets"), tr("&Finding Sets"), QStringLiteral("findsets.html")},
        {QStringLiteral("mnuHelpCharts"), tr("&Charts"), QStringLiteral("charts.html")},
        {QStringLiteral("mnuHelpExport"), tr("Copy and &Export"), QStringLiteral("export.html")},
        {QStringLiteral("mnuHelpPrinting"), tr("P&rinting"), QStringLiteral("printing.html")},
        {QStringLiteral("mnuHelpValues"), tr("&Units, Intake, ALI"), QStringLiteral("values.html")},
        {QStringLiteral("mnuHelpReport"), tr("Repor&t"), QStringLiteral("report.html")},
        {QStringLiteral("mnuHelpWorksheet"), tr("Intake &Worksheet"), QStringLiteral("worksheet.html")},
        {QStringLiteral("mnuHelpOpening"), tr("&Opening Results Files"), QStringLiteral("opening.html")},
        {QStringLiteral("mnuHelpKeys"), tr("&Keys"), QStringLiteral("keys.html")},
    };
    return pages;
}

// 788: Chooses by focus: the set list first, then the chart, otherwise the viewer page.
QString ResultViewerWindow::helpPageInUse() const
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus && m_setList && m_setList->isAncestorOf(focus)) {
        return QStringLiteral("findsets.html");
    }
    if (focus && m_chart && m_chart->isAncestorOf(focus)) {
        return QStringLiteral("charts.html");
    }
    return QStringLiteral("viewer.html");
}

void ResultViewerWindow::findSet()
{
    showSetList(true);
    m_setList->focusFilter();
}

QList<int> ResultViewerWindow::selectedSets() const
{
    return m_setList->selectedSets();
}

void ResultViewerWindow::showCaptions()
{
    // The lines name the unit the values are shown in.
    const auto captions = m_display.shownCaptions(m_model.captions());
    // 815: Four title lines, each cut to kMaxCaption characters.
    for (int i = 0; i < 4; ++i) {
        m_titles[i]->setText(captions[static_cast<size_t>(i)].left(kMaxCaption));
    }
}

// 820: Updates the captions, the warning, the set numbers and the buttons after each attempt to
// show a set. The new set is also sent to the value bar, the chart and the set list.
void ResultViewerWindow::refresh()
{
    showCaptions();
    const QString warning = m_model.tableWarning();
    m_tableWarning->setText(warning);
    m_tableWarning->setVisible(!warning.isEmpty());
    m_numbers->setText(m_model.resultSetNumbers());
    announce(m_numbers, m_numbers->text());
    m_prev->setEnabled(m_model.prevEnabled());
    m_next->setEnabled(m_model.nextEnabled());
    // Every refresh follows an attempt to show a set; only one that
    // succeeded set a new grid.
    m_setShown = std::exchange(m_gridPending, false);
    // 833: Comes after m_setShown is set, since the value bar shows no ALI unless a set is shown.
    refreshValueBar();
    chartCurrentSet();
    m_setList->followSet(m_model.currentSet());
    emit currentSetChanged(m_model.currentSet());
}

// 839: Maps the view's selected cells to grid columns (x) and rows (y) through m_shown. With
// nothing selected it falls back to the current cell, and with no current cell the list is empty.
QList<QPoint> ResultViewerWindow::chosenCells()
{
    QList<QPoint> cells;
    const auto selected = m_grid->selectionModel()->selectedIndexes();
    const results::ResultTableModel& table = m_shown;
    for (const QModelIndex& index : selected) {
        cells.append(QPoint(table.gridColumn(index.column()), table.gridRow(index.row())));
    }
    if (cells.isEmpty() && m_grid->currentIndex().isValid()) {
        const QModelIndex index = m_grid->currentIndex();
        cells.append(QPoint(table.gridColumn(index.column()), table.gridRow(index.row())));
    }
    return cells;
}

// 854: The two copy methods differ only in the true passed by copyCellsWithSet; empty text leaves
// the clipboard as it was.
void ResultViewerWindow::copyCells()
{
    const QString text =
        m_display.copiedText(m_model.captions(), m_model.table().grid(), chosenCells(), false, m_model.notices());
    if (!text.isEmpty()) {
        QApplication::clipboard()->setText(text);
    }
}

void ResultViewerWindow::copyCellsWithSet()
{
    const QString text =
        m_display.copiedText(m_model.captions(), m_model.table().grid(), chosenCells(), true, m_model.notices());
    if (!text.isEmpty()) {
        QApplication::clipboard()->setText(text);
    }
}

// 872: A set with no rows copies nothing.
void ResultViewerWindow::copySet()
{
    if (m_model.table().grid().rows > 0) {
        QApplication::clipboard()->setText(
            m_display.setText(m_model.captions(), m_model.table().grid(), m_model.notices()));
    }
}

// 880: Keeps a single export dialog: a visible one is raised. A new dialog starts in the
// remembered folder, named after the last target or results.csv. It is accepted only when
// runExport succeeds, so a failure leaves it open.
void ResultViewerWindow::exportSets()
{
    if (m_exportDialog && m_exportDialog->isVisible()) {
        m_exportDialog->raise();
        m_exportDialog->activateWindow();
        return;
    }
    // One that closed a moment ago and is not yet gone goes now.
    delete m_exportDialog.data();
    const QString folder =
        m_exportRequest.startFolder(settings().value(QLatin1String(kExportFolderKey)).toString());
    const QString name = m_exportRequest.target().isEmpty() ? QStringLiteral("results.csv")
                                                            : QFileInfo(m_exportRequest.target()).fileName();
    m_exportDialog = new ExportDialog(m_exportRequest, QDir(folder).filePath(name), this);
    m_exportDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_exportDialog, &ExportDialog::helpRequested, this,
            [this] { emit helpRequested(QStringLiteral("export.html")); });
    connect(m_exportDialog, &ExportDialog::exportRequested, this, [this] {
        if (runExport()) {
            m_exportDialog->accept();
        }
    });
    m_exportDialog->open();
}

ExportDialog* ResultViewerWindow::exportDialog() const
{
    return m_exportDialog.data();
}

// 910: The target is checked first, and replacing an existing file needs a Yes, with No as the
// default. The range of sets is taken relative to the current set, and the folder is remembered
// only when the status is Written.
bool ResultViewerWindow::runExport()
{
    const QString target = m_exportRequest.target();
    m_exportRequest.setSource(m_model.openedFile());
    const Status allowed = m_exportRequest.checkTarget();
    if (!allowed) {
        tell(allowed);
        return false;
    }
    if (QFileInfo::exists(target) &&
        MessageBox::show(tr("%1 already exists.").arg(QDir::toNativeSeparators(target)) +
                             QLatin1String(kCrLf) + tr("Do you want to replace it?"),
                         tr("Export"), MessageBox::Question, {MessageBox::Yes, MessageBox::No},
                         MessageBox::No, this) != MessageBox::Yes) {
        return false;
    }
    results::CsvExport exporter(m_model.resultsPath(), target, m_exportRequest.shape());
    exporter.useIndex(m_model.setIndex());
    // What the user sees goes with the export: the unit, the intake's doses,
    // and the ALI and DAC columns when the set shown has them.
    exporter.setForm(m_display.exportForm(
        m_setShown && m_display.annualLimit(m_model.captions(), m_model.table().grid()).has_value()));
    results::ExportStatus status;
    {
        JobProgress progress(this, tr("Exporting…"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int current = m_model.currentSet();
        status = exporter.run(m_exportRequest.firstSet(current), m_exportRequest.lastSet(current),
                              [&](qint64 done, qint64 total) { return progress.update(done, total); });
        QApplication::restoreOverrideCursor();
    }
    const QString message = results::exportMessage(status, target, exporter.errorString());
    if (!message.isEmpty()) {
        MessageBox::error(message, this);
    }
    if (status != results::ExportStatus::Written) {
        return false;
    }
    settings().setValue(QLatin1String(kExportFolderKey), m_exportRequest.targetFolder());
    return true;
}

// 952: With no sets, nothing is chosen; the choice is taken from the list only when it is visible.
void ResultViewerWindow::printResults()
{
    PrintableSets sets;
    if (m_model.setCount() > 0) {
        sets.current = m_model.currentSet();
        sets.chosen = m_setList->isVisible() ? selectedSets() : QList<int>{};
    }
    printResultsFile(m_model.resultsPath(), this, sets);
}

void ResultViewerWindow::openSaveDialog()
{
    emit saveDialogRequested();
}

void ResultViewerWindow::closeViewer()
{
    // A file opened from elsewhere is only read; the run's results go on Close.
    if (m_model.openedFile().isEmpty()) {
        files::remove(m_appDir, workingfiles::kResults);
    }
    // 973: The main window is reached through a local guarded pointer, and only if it still
    // exists.
    const QPointer<QWidget> mainWindow = m_mainWindow;
    close();
    if (mainWindow) {
        mainWindow->activateWindow();
        mainWindow->setFocus();
    }
}

} // namespace kvor::ui
