// The result viewer's chart pane beside the grid: showing and hiding it with
// the window's width, keeping it across sessions, and feeding it the set
// shown, the cells chosen and the sets chosen for comparing.
#include "common/files.h"
#include "results/cellvalue.h"
#include "results/chartdata.h"
#include "results/ui/chartresults.h"
#include "results/ui/resultviewerwindow.h"

#include <QAction>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace kvor::ui {
namespace {

constexpr char kChartShownKey[] = "frmResultTables/chartShown";
constexpr char kChartKindKey[] = "frmResultTables/chartKind";
constexpr char kChartSplitKey[] = "frmResultTables/chartSplit";
constexpr char kChartGrowthKey[] = "frmResultTables/chartGrowth";
constexpr char kHideEmptyKey[] = "frmResultTables/hideEmpty";
// The width the chart pane asks for beside the grid: room for the organs'
// names and bars that tell a decade from the next.
constexpr int kChartWidth = 600;

} // namespace

void ResultViewerWindow::buildChartPane()
{
    // Hidden until asked for; it takes what the window gains in width, the
    // grid keeps its own.
    m_chart = new ChartResults(this);
    m_chart->setAppFolder(m_appDir);
    m_chart->hide();
    m_tableSplit->addWidget(m_chart);
    m_tableSplit->setStretchFactor(0, 0);
    m_tableSplit->setStretchFactor(1, 1);
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultViewerWindow::chartSelection);
    connect(this, &ResultViewerWindow::selectedSetsChanged, this, &ResultViewerWindow::chartComparedSets);
    // The organs and time charts do not use the list's selection: it is read
    // only when the compare chart is shown.
    connect(m_chart, &ChartResults::kindChanged, this, &ResultViewerWindow::chartComparedSets);
}

void ResultViewerWindow::showChart(bool show)
{
    if (m_chartButton->isChecked() != show) {
        m_chartButton->setChecked(show); // comes back here
        return;
    }
    showChartPane(show, true);
}

void ResultViewerWindow::showChartPane(bool show, bool resizeWindow)
{
    if (show == m_chartOn) {
        return;
    }
    m_chartOn = show;
    const bool free = !isMaximized() && !isFullScreen();
    if (!show) {
        m_chart->hide();
        setMinimumSize(m_baseMinimumSize);
        if (resizeWindow && free && m_chartGrowth > 0) {
            resize(std::max(minimumWidth(), width() - m_chartGrowth), height());
        }
        m_chartGrowth = 0;
        return;
    }
    // Fed while hidden, the pane draws once, when it shows.
    chartCurrentSet();
    chartSelection();
    chartComparedSets();

    // The grid keeps the width its columns need; the chart takes the rest,
    // and the window widens for it as far as the screen allows.
    const int handle = m_tableSplit->handleWidth();
    const int gridNeeds = m_grid->verticalHeader()->width() + m_grid->horizontalHeader()->length() +
                          2 * m_grid->frameWidth() + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int chartWants = std::max(kChartWidth, m_chart->minimumSizeHint().width());
    const int splitWidth = m_tableSplit->width();
    int growth = 0;
    if (resizeWindow && free) {
        growth = std::max(0, gridNeeds + handle + chartWants - splitWidth);
        if (const QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            const int frame = std::max(0, frameGeometry().width() - width());
            growth = std::min(growth, std::max(0, area.width() - frame - width()));
            const int left =
                std::clamp(frameGeometry().left(), area.left(),
                           std::max(area.left(), area.right() + 1 - (frameGeometry().width() + growth)));
            if (left != frameGeometry().left()) {
                move(left, frameGeometry().top());
            }
        }
        m_chartGrowth = growth;
    }
    m_chart->show();
    setMinimumSize(m_baseMinimumSize.expandedTo(minimumSizeHint()));
    if (growth > 0) {
        resize(width() + growth, height());
    }
    const int total = std::max(0, splitWidth + growth - handle);
    const int chartWidth =
        std::min(std::max(chartWants, total - gridNeeds), std::max(0, total - m_grid->minimumWidth()));
    m_tableSplit->setSizes({total - chartWidth, chartWidth});
    // Now, and again once the window system has given the wider window.
    showLastValues();
    QTimer::singleShot(0, this, &ResultViewerWindow::showLastValues);
}

void ResultViewerWindow::applyHiding()
{
    const QAbstractItemModel* table = m_grid->model();
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    QList<bool> rowHolds(rows, false);
    QList<bool> columnHolds(columns, false);
    bool any = false;
    if (m_hideEmpty->isChecked()) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (results::parseCellValue(table->index(r, c).data().toString())) {
                    rowHolds[r] = columnHolds[c] = any = true;
                }
            }
        }
    }
    // A set without a single value keeps its table in sight: hiding all of
    // it would tell the user nothing.
    const bool hide = any;
    for (int r = 0; r < rows; ++r) {
        m_grid->setRowHidden(r, hide && !rowHolds.at(r));
    }
    for (int c = 0; c < columns; ++c) {
        m_grid->setColumnHidden(c, hide && !columnHolds.at(c));
    }
}

void ResultViewerWindow::offerHidingEmpty()
{
    if (m_emptyBarOffered || m_hideEmpty->isChecked()) {
        return;
    }
    const QAbstractItemModel* table = m_grid->model();
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    QList<bool> columnHolds(columns, false);
    bool any = false;
    bool emptyRow = false;
    for (int r = 0; r < rows; ++r) {
        bool rowHolds = false;
        for (int c = 0; c < columns; ++c) {
            if (results::parseCellValue(table->index(r, c).data().toString())) {
                rowHolds = columnHolds[c] = any = true;
            }
        }
        emptyRow = emptyRow || !rowHolds;
    }
    // A set without any value has nothing to bring forward.
    if (any && (emptyRow || columnHolds.contains(false))) {
        m_emptyBarOffered = true;
        m_emptyBar->show();
    }
}

void ResultViewerWindow::showLastValues()
{
    const QAbstractItemModel* table = m_grid->model();
    for (int c = table->columnCount() - 1; c >= 0; --c) {
        if (m_grid->isColumnHidden(c)) {
            continue;
        }
        for (int r = 0; r < table->rowCount(); ++r) {
            if (results::parseCellValue(table->index(r, c).data().toString())) {
                const int top = std::max(0, m_grid->rowAt(0));
                m_grid->scrollTo(table->index(top, c));
                return;
            }
        }
    }
}

void ResultViewerWindow::restoreChart()
{
    const QSettings kept = settings();
    {
        const QSignalBlocker block(m_hideEmpty);
        m_hideEmpty->setChecked(kept.value(QLatin1String(kHideEmptyKey), false).toBool());
    }
    const int kind = kept.value(QLatin1String(kChartKindKey), 0).toInt();
    m_chart->setKind(static_cast<results::ChartKind>(std::clamp(kind, 0, 2)));
    if (!kept.value(QLatin1String(kChartShownKey), false).toBool()) {
        return;
    }
    // The window's saved size already holds the pane.
    {
        const QSignalBlocker block(m_chartButton);
        m_chartButton->setChecked(true);
    }
    showChartPane(true, false);
    m_chartGrowth = std::max(0, kept.value(QLatin1String(kChartGrowthKey), 0).toInt());
    m_tableSplit->restoreState(kept.value(QLatin1String(kChartSplitKey)).toByteArray());
}

void ResultViewerWindow::keepChart(QSettings& kept) const
{
    kept.setValue(QLatin1String(kChartShownKey), m_chartOn);
    kept.setValue(QLatin1String(kChartKindKey), static_cast<int>(m_chart->kind()));
    kept.setValue(QLatin1String(kHideEmptyKey), m_hideEmpty->isChecked());
    if (m_chartOn) {
        kept.setValue(QLatin1String(kChartSplitKey), m_tableSplit->saveState());
        kept.setValue(QLatin1String(kChartGrowthKey), m_chartGrowth);
    }
}

void ResultViewerWindow::chartCurrentSet()
{
    if (!m_chartOn) {
        return;
    }
    // After a show that failed the grid still holds the set before; the
    // chart draws nothing rather than that set under another's number.
    if (!m_setShown) {
        m_chart->setCurrentSet(results::ChartSet{});
        return;
    }
    const results::SetBuffer& buffer = m_model.setBuffer();
    results::ChartSet set =
        m_display.chartSet(results::ChartSet::fromGrid(m_model.captions(), m_model.table().grid().cells));
    set.line5 = QString::fromLatin1(buffer[5]);
    set.number = m_model.currentSet();
    set.notices = m_model.notices();
    m_chart->setCurrentSet(set);
}

void ResultViewerWindow::chartSelection()
{
    if (!m_chartOn) {
        return;
    }
    const results::ShownTableModel& table = m_shown;
    const QModelIndexList selected = m_grid->selectionModel()->selectedIndexes();
    QList<int> rows;
    QList<int> columns;
    for (const QModelIndex& index : selected) {
        // The chart's rows and columns leave out the heading row and the
        // label column, which are the grid's row and column 0.
        const int row = table.gridRow(index.row()) - 1;
        if (!rows.contains(row)) {
            rows.append(row);
        }
        if (!columns.contains(index.column())) {
            columns.append(index.column());
        }
    }
    std::sort(rows.begin(), rows.end());
    // One column chosen: that period. Whole rows chosen: none, so the organs
    // chart takes the last period that holds a value. Else the current cell's.
    int column = -1;
    const QModelIndex current = m_grid->currentIndex();
    if (columns.size() == 1) {
        column = columns.first();
    } else if (!columns.isEmpty() && columns.size() < table.columnCount() && current.isValid() &&
               columns.contains(current.column())) {
        column = current.column();
    }
    // The intake's doses are no period of the set.
    if (column == table.doseColumn()) {
        column = -1;
    }
    if (column >= 0) {
        column = table.grid().fixedCols > 0 ? table.gridColumn(column) - 1 : -1;
    }
    m_chart->setSelection(column, rows);
}

void ResultViewerWindow::chartComparedSets()
{
    if (!m_chartOn || m_chart->kind() != results::ChartKind::Compare) {
        return;
    }
    // The sets drawn are read once and kept while they stay chosen; a
    // change of selection reads only the sets it adds.
    const QList<int> chosen = selectedSets();
    const QList<int> drawn = chosen.mid(0, results::kMaxComparedSets);
    QHash<int, results::ChartSet> kept;
    kept.reserve(drawn.size());
    QList<int> missing;
    for (const int number : drawn) {
        const auto found = m_comparedSets.constFind(number);
        if (found != m_comparedSets.constEnd()) {
            kept.insert(number, *found);
        } else {
            missing << number;
        }
    }
    for (const results::ChartSet& set : readChartSets(missing)) {
        kept.insert(set.number, set);
    }
    m_comparedSets = kept;
    // Kept as read, shown in the unit of the moment: a change of unit
    // reads nothing again.
    QList<results::ChartSet> sets;
    sets.reserve(drawn.size());
    for (const int number : drawn) {
        const auto found = m_comparedSets.constFind(number);
        if (found != m_comparedSets.constEnd()) {
            sets << m_display.chartSet(*found);
        }
    }
    m_chart->setComparedSets(sets, int(chosen.size() - drawn.size()));
}

QList<results::ChartSet> ResultViewerWindow::readChartSets(const QList<int>& numbers) const
{
    QList<results::ChartSet> out;
    // The list of sets is only there while the positions found by counting
    // stand for the file; without them the numbers would not be the list's.
    const results::SetIndex* index = m_model.setIndex();
    if (numbers.isEmpty() || !index) {
        return out;
    }
    QFile file(m_model.resultsPath());
    if (!files::openForReading(file, QIODevice::Unbuffered)) {
        return out;
    }
    // One pass along the file, the sets in their order.
    results::SetReader reader(file, *index);
    results::SetBuffer buffer;
    out.reserve(numbers.size());
    for (const int number : numbers) {
        if (reader.read(number, buffer) != results::ReadOutcome::Ok) {
            continue;
        }
        QStringList lines;
        const int last = std::min(results::effectiveDoseSlot(buffer), results::kSetSlots - 1);
        for (int slot = 1; slot <= last; ++slot) {
            lines.append(QString::fromLatin1(buffer[static_cast<size_t>(slot)]));
        }
        results::ChartSet set = results::ChartSet::fromLines(lines);
        set.number = number;
        set.notices = results::programNotices(results::hasDamagedValue(buffer, results::effectiveDoseSlot(buffer)),
                                              number, index->cutSet);
        out.append(set);
    }
    return out;
}

} // namespace kvor::ui
