#include "results/ui/resultviewerwindow.h"

#include "common/files.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"
#include "common/workingfiles.h"
#include "results/chartdata.h"
#include "results/printlayout.h"
#include "results/resultexport.h"
#include "results/resultsmessages.h"
#include "results/ui/chartresults.h"
#include "results/ui/saveresultsdialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvor::ui {
namespace {

// Sizes below are in twips (1/1440 inch); the window works in pixels.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

constexpr int kStripHeight = 375;
constexpr int kLabelColumnTwips = 2500;
constexpr int kValueColumnTwips = 1200;
// The table the default size is made for: ten periods, the usual organs and
// tissues and the effective dose, under the heading.
constexpr int kDefaultValueColumns = 10;
constexpr int kDefaultTableRows = 35;
// Nobody reads a caption this long; a label laying out a megabyte of text
// would hang the window.
constexpr qsizetype kMaxCaption = 4096;
constexpr char kGeometryKey[] = "frmResultTables/geometry";
constexpr char kChartShownKey[] = "frmResultTables/chartShown";
constexpr char kChartKindKey[] = "frmResultTables/chartKind";
constexpr char kChartSplitKey[] = "frmResultTables/chartSplit";
constexpr char kChartGrowthKey[] = "frmResultTables/chartGrowth";
// The width the chart pane asks for beside the grid: room for the organs'
// names and bars that tell a decade from the next.
constexpr int kChartWidth = 600;

int g_progressDelayMs = 700;

QFont sized(QFont font, qreal points, bool bold = false)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(px(width), px(kStripHeight));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QToolButton* imageButton(QWidget* parent, const char* name, Qt::ArrowType arrow, int x, int y)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    b->setGeometry(px(x), px(y), px(240), px(240));
    return b;
}

QAction* windowAction(QWidget* window, const char* name, const QKeySequence& keys)
{
    auto* a = new QAction(window);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    window->addAction(a);
    return a;
}

QSettings settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName());
}

// Header sections show the reader's text without its padding blanks.
class TrimmedHeader : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        option->text = option->text.trimmed();
    }
};

// Values right-aligned without their padding blanks, as in the file.
class TrimmedDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = option->text.trimmed();
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

void compactRows(QTableView* view)
{
    const int height = view->fontMetrics().height() + 4;
    view->verticalHeader()->setMinimumSectionSize(height);
    view->verticalHeader()->setDefaultSectionSize(height);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// Runs a long job behind a progress dialog with Cancel, which shows only when
// the job takes longer than a moment; the windows keep repainting meanwhile.
class Progress
{
public:
    Progress(QWidget* parent, const QString& label)
        : m_dialog(label, QStringLiteral("Cancel"), 0, 1000, parent)
    {
        m_dialog.setObjectName(QStringLiteral("ProgressDialog"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(g_progressDelayMs);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
        m_timer.start();
    }
    // False once the user cancelled.
    bool update(qint64 done, qint64 total)
    {
        if (m_timer.elapsed() >= 50 || done >= total) {
            m_timer.restart();
            m_dialog.setValue(total > 0 ? static_cast<int>(std::min<qint64>(1000, done * 1000 / total)) : 0);
            QCoreApplication::processEvents();
        }
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_timer;
};
} // namespace

void ResultViewerWindow::setProgressDelay(int ms)
{
    g_progressDelayMs = ms;
}

ResultViewerWindow::ResultViewerWindow(const QString& appDir, QWidget* mainWindow)
    : m_appDir(appDir), m_mainWindow(mainWindow), m_model(appDir)
{
    setObjectName(QStringLiteral("frmResultTables"));
    setWindowTitle(QStringLiteral("Dose Coefficients (Sv/Bq) - Viewer"));
    setAttribute(Qt::WA_DeleteOnClose);

    // Menus and keys.
    auto* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction* mnuSave = mnuFile->addAction(QStringLiteral("&Save"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* mnuExport = mnuFile->addAction(QStringLiteral("Export…"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    mnuFile->addSeparator();
    QAction* mnuClose = mnuFile->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    auto* mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    QAction* mnuCopy = mnuEdit->addAction(QStringLiteral("&Copy"));
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    mnuCopy->setShortcut(QKeySequence::Copy);
    mnuCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* mnuCopySet = mnuEdit->addAction(QStringLiteral("Copy Set"));
    mnuCopySet->setObjectName(QStringLiteral("mnuCopySet"));
    QAction* mnuHelp = menuBar()->addAction(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp->setShortcut(QKeySequence(Qt::Key_F1));
    connect(mnuSave, &QAction::triggered, this, &ResultViewerWindow::openSaveDialog);
    connect(mnuExport, &QAction::triggered, this, &ResultViewerWindow::exportSets);
    connect(mnuClose, &QAction::triggered, this, &ResultViewerWindow::closeViewer);
    connect(mnuCopy, &QAction::triggered, this, &ResultViewerWindow::copyCells);
    connect(mnuCopySet, &QAction::triggered, this, &ResultViewerWindow::copySet);
    connect(mnuHelp, &QAction::triggered, this, &ResultViewerWindow::printInstructionsRequested);

    // Moving among the sets takes Alt with the keys that move inside the grid,
    // which the grid leaves alone.
    connect(windowAction(this, "actionFirstSet", QKeySequence(Qt::ALT | Qt::Key_Home)), &QAction::triggered,
            this, [this] { navigate(&results::ResultViewerModel::goFirst); });
    connect(windowAction(this, "actionPreviousSet", QKeySequence(Qt::ALT | Qt::Key_Left)),
            &QAction::triggered, this, [this] { navigate(&results::ResultViewerModel::goPrevious); });
    connect(windowAction(this, "actionNextSet", QKeySequence(Qt::ALT | Qt::Key_Right)), &QAction::triggered,
            this, [this] { navigate(&results::ResultViewerModel::goNext); });
    connect(windowAction(this, "actionLastSet", QKeySequence(Qt::ALT | Qt::Key_End)), &QAction::triggered,
            this, [this] { navigate(&results::ResultViewerModel::goLast); });
    connect(windowAction(this, "actionPrint", QKeySequence(Qt::CTRL | Qt::Key_P)), &QAction::triggered, this,
            &ResultViewerWindow::printResults);
    // Escape closes as the window's own close control does: the file stays.
    connect(windowAction(this, "actionCloseWindow", QKeySequence(Qt::Key_Escape)), &QAction::triggered, this,
            &QWidget::close);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    const QFont small = sized(font(), 8.25);

    // Under everything else: they only carry the enabled state.
    imageButton(m_client, "cmdStart", Qt::LeftArrow, 3120, 6000);
    m_prev = imageButton(m_client, "cmdPrev", Qt::LeftArrow, 3480, 6000);
    m_next = imageButton(m_client, "cmdNext", Qt::RightArrow, 4080, 5880);
    imageButton(m_client, "cmdEnd", Qt::RightArrow, 4560, 5880);
    auto* cmdStart = m_client->findChild<QToolButton*>(QStringLiteral("cmdStart"));
    auto* cmdEnd = m_client->findChild<QToolButton*>(QStringLiteral("cmdEnd"));
    connect(cmdStart, &QToolButton::clicked, this,
            [this] { navigate(&results::ResultViewerModel::goFirst); });
    connect(m_prev, &QToolButton::clicked, this,
            [this] { navigate(&results::ResultViewerModel::goPrevious); });
    connect(m_next, &QToolButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goNext); });
    connect(cmdEnd, &QToolButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goLast); });

    auto* clientLayout = new QVBoxLayout(m_client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);

    // The etched separator across the top, then the title lines.
    auto* line = new QFrame(m_client);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    clientLayout->addWidget(line);
    const char* titleNames[4] = {"lblNuclideName", "lblLine1", "lblLine2", "lblLine3"};
    const QString titleTexts[4] = {QStringLiteral("No Data Available"),
                                   QStringLiteral("The data requested may not be in the database"),
                                   QStringLiteral("lblLine2"), QStringLiteral("lblLine3")};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(titleTexts[i], m_client);
        label->setObjectName(QLatin1String(titleNames[i]));
        label->setTextFormat(Qt::PlainText);
        label->setFont(i == 0 ? sized(font(), 9.75, true) : small);
        label->setContentsMargins(i == 0 ? px(240) : px(360), 0, 0, 0);
        // A long line is cut at the window's edge rather than widening it.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        clientLayout->addWidget(label);
        m_titles[i] = label;
    }

    // The body: margins by the layout rule, the list of sets over the table.
    m_body = new QWidget(m_client);
    m_body->setObjectName(QStringLiteral("body"));
    m_body->setAutoFillBackground(true);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setSpacing(0);
    clientLayout->addWidget(m_body, 1);
    m_setSplit = new QSplitter(Qt::Vertical, m_body);
    m_setSplit->setObjectName(QStringLiteral("splitSets"));
    m_setSplit->setChildrenCollapsible(false);
    m_bodyLayout->addWidget(m_setSplit);

    m_setsPane = new QWidget(m_setSplit);
    m_setsPane->setObjectName(QStringLiteral("paneSets"));
    auto* setsLayout = new QVBoxLayout(m_setsPane);
    setsLayout->setContentsMargins(0, 0, 0, 4);
    setsLayout->setSpacing(2);
    m_filter = new QLineEdit(m_setsPane);
    m_filter->setObjectName(QStringLiteral("txtFilterSets"));
    m_filter->setPlaceholderText(QStringLiteral("Find sets holding every word typed here"));
    m_filter->setClearButtonEnabled(true);
    setsLayout->addWidget(m_filter);
    m_sets = new QTableView(m_setsPane);
    m_sets->setObjectName(QStringLiteral("lstResultSets"));
    m_sets->setModel(&m_model.setFilter());
    m_sets->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sets->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_sets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sets->setTabKeyNavigation(false);
    m_sets->setWordWrap(false);
    m_sets->verticalHeader()->hide();
    compactRows(m_sets);
    m_sets->horizontalHeader()->setSortIndicatorShown(true);
    m_sets->horizontalHeader()->setSectionsClickable(true);
    m_sets->setSortingEnabled(true);
    m_sets->sortByColumn(results::ResultSetListModel::SetColumn, Qt::AscendingOrder);
    // The number and the dose keep their room; the four lines share the rest,
    // so the dose stays in sight however narrow the window.
    m_sets->horizontalHeader()->setStretchLastSection(false);
    m_sets->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (const int c : {int(results::ResultSetListModel::SetColumn),
                        int(results::ResultSetListModel::EffectiveDoseColumn)}) {
        m_sets->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
        m_sets->setColumnWidth(c, c == results::ResultSetListModel::SetColumn ? 50 : 100);
    }
    setsLayout->addWidget(m_sets, 1);
    m_setsPane->hide();
    connect(m_filter, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model.setFilter().setFilterWords(text); });
    connect(m_sets->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ResultViewerWindow::chooseListedSet);
    connect(m_sets->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultViewerWindow::selectedSetsChanged);

    m_tableSplit = new QSplitter(Qt::Horizontal, m_setSplit);
    m_tableSplit->setObjectName(QStringLiteral("splitTable"));
    m_tableSplit->setChildrenCollapsible(false);
    m_setSplit->setStretchFactor(1, 1);

    // The table: the heading row and the row labels are the view's header
    // sections, fixed at its top and left however it scrolls.
    m_grid = new QTableView(m_tableSplit);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setHorizontalHeader(new TrimmedHeader(Qt::Horizontal, m_grid));
    m_grid->setVerticalHeader(new TrimmedHeader(Qt::Vertical, m_grid));
    m_grid->setModel(&m_model.table());
    m_grid->setItemDelegate(new TrimmedDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->setWordWrap(false);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->verticalHeader()->setHighlightSections(false);
    // A click on a row label chooses the row, on a heading the period: what
    // the chart draws (headers set by hand take no clicks unless told).
    m_grid->verticalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->verticalHeader()->setFixedWidth(px(kLabelColumnTwips));
    m_grid->horizontalHeader()->setDefaultSectionSize(px(kValueColumnTwips));
    compactRows(m_grid);
    m_grid->setProperty("fixedRows", 1);
    m_grid->setProperty("fixedCols", 1);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addAction(mnuCopy);
    m_grid->addAction(mnuCopySet);
    m_grid->addAction(mnuExport);
    // The corner above the row labels carries the label column's heading.
    m_corner = m_grid->findChild<QAbstractButton*>();
    if (m_corner) {
        m_corner->installEventFilter(this);
    }
    m_grid->setCornerButtonEnabled(false);

    // The chart beside the grid, hidden until asked for; it takes what the
    // window gains in width, the grid keeps its own.
    m_chart = new ChartResults(this);
    m_chart->setSaveFolder(m_appDir);
    m_chart->hide();
    m_tableSplit->addWidget(m_chart);
    m_tableSplit->setStretchFactor(0, 0);
    m_tableSplit->setStretchFactor(1, 1);
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultViewerWindow::chartSelection);
    connect(this, &ResultViewerWindow::selectedSetsChanged, this, &ResultViewerWindow::chartComparedSets);

    // The toolbar strip along the bottom, its controls at their design places.
    m_strip = new QWidget(m_client);
    m_strip->setObjectName(QStringLiteral("Picture1"));
    m_strip->setAutoFillBackground(true);
    m_strip->setFixedHeight(px(kStripHeight));
    clientLayout->addWidget(m_strip);
    auto* strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(px(120), 0, px(120), 0);
    strip->setSpacing(0);
    auto* first = button(m_strip, "Command2", QStringLiteral("<<"), 375);
    auto* previous = button(m_strip, "Command3", QStringLiteral("<"), 375);
    auto* next = button(m_strip, "Command4", QStringLiteral(">"), 375);
    auto* last = button(m_strip, "Command5", QStringLiteral(">>"), 375);
    m_numbers = new QLabel(QStringLiteral("Result x of y"), m_strip);
    m_numbers->setObjectName(QStringLiteral("lblResultSetNumbers"));
    m_numbers->setFont(small);
    // Its design width where there is room; a narrow window takes the blank
    // after the text first, so that the toolbar's buttons stay whole.
    m_numbers->setMaximumWidth(px(2535));
    auto* print = button(m_strip, "Command1", QStringLiteral("Print"), 1095);
    auto* save = button(m_strip, "cmdSave", QStringLiteral("Save"), 1095);
    m_close = button(m_strip, "cmdClose", QStringLiteral("Close"), 1095);
    m_findSet = button(m_strip, "cmdFindSet", QStringLiteral("Find Set"), 1095);
    m_findSet->setCheckable(true);
    m_chartButton = button(m_strip, "cmdChart", QStringLiteral("Chart"), 1095);
    m_chartButton->setCheckable(true);
    for (QPushButton* b : {print, save, m_close, m_findSet, m_chartButton}) {
        b->setFont(small);
    }
    first->setToolTip(QStringLiteral("First set (Alt+Home)"));
    previous->setToolTip(QStringLiteral("Previous set (Alt+Left)"));
    next->setToolTip(QStringLiteral("Next set (Alt+Right)"));
    last->setToolTip(QStringLiteral("Last set (Alt+End)"));
    print->setToolTip(QStringLiteral("Print the results file (Ctrl+P)"));
    save->setToolTip(QStringLiteral("Save a copy of the results file (Ctrl+S)"));
    m_findSet->setToolTip(QStringLiteral("List all sets to find one"));
    m_chartButton->setToolTip(QStringLiteral("Show the set as a chart beside the table"));
    // Gaps as at design: the strip's x positions less the widths before them.
    strip->addWidget(first);
    strip->addSpacing(px(600 - 120 - 375));
    strip->addWidget(previous);
    strip->addSpacing(px(1320 - 600 - 375));
    strip->addWidget(next);
    strip->addSpacing(px(1800 - 1320 - 375));
    strip->addWidget(last);
    strip->addSpacing(px(2640 - 1800 - 375));
    strip->addWidget(m_numbers, 1000);
    strip->addSpacing(px(5160 - 2640 - 2535));
    strip->addWidget(print);
    strip->addSpacing(px(6480 - 5160 - 1095));
    strip->addWidget(save);
    strip->addSpacing(px(1200 - 1095));
    strip->addWidget(m_close);
    strip->addSpacing(px(1200 - 1095) * 2);
    strip->addWidget(m_findSet);
    strip->addSpacing(px(1200 - 1095));
    strip->addWidget(m_chartButton);
    strip->addStretch(1);
    connect(first, &QPushButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goFirst); });
    connect(previous, &QPushButton::clicked, this,
            [this] { navigate(&results::ResultViewerModel::goPrevious); });
    connect(next, &QPushButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goNext); });
    connect(last, &QPushButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goLast); });
    connect(print, &QPushButton::clicked, this, &ResultViewerWindow::printResults);
    connect(save, &QPushButton::clicked, this, &ResultViewerWindow::openSaveDialog);
    connect(m_close, &QPushButton::clicked, this, &ResultViewerWindow::closeViewer);
    connect(m_findSet, &QPushButton::toggled, this, &ResultViewerWindow::showSetList);
    connect(m_chartButton, &QPushButton::toggled, this, &ResultViewerWindow::showChart);

    m_client->installEventFilter(this);
    // The grid keeps a heading and a few rows at the smallest size; the title
    // lines and the toolbar always show.
    m_grid->setMinimumHeight(m_grid->horizontalHeader()->fontMetrics().height() + 6 +
                             3 * m_grid->verticalHeader()->defaultSectionSize() + 2 * m_grid->frameWidth());
    m_grid->setMinimumWidth(px(kLabelColumnTwips) + px(kValueColumnTwips));
    applyMargins();
    setMinimumSize(minimumSizeHint());
    m_baseMinimumSize = minimumSize();
    resize(defaultSize());
}

QSize ResultViewerWindow::defaultSize() const
{
    const int scroll = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int gridWidth = px(kLabelColumnTwips) + kDefaultValueColumns * px(kValueColumnTwips) +
                          2 * m_grid->frameWidth() + scroll;
    // The heading row has no size of its own until it has sections.
    const int headerHeight = std::max(m_grid->horizontalHeader()->sizeHint().height(),
                                      m_grid->horizontalHeader()->fontMetrics().height() + 6);
    const int gridHeight = headerHeight + kDefaultTableRows * m_grid->verticalHeader()->defaultSectionSize() +
                           2 * m_grid->frameWidth() + 2;
    int titles = 2;
    for (const QLabel* label : m_titles) {
        titles += label->sizeHint().height();
    }
    const int stripHeight = px(kStripHeight);
    // The layout rule's margins are fractions of the whole; solve for it.
    const int width = qCeil(gridWidth / 0.96);
    const int height =
        qCeil((menuBar()->sizeHint().height() + titles + gridHeight + 1.8 * stripHeight) / 0.98);
    return QSize(width, height);
}

void ResultViewerWindow::applyMargins()
{
    // The layout rule: 2 % of the width on either side, 2 % of the height over
    // the grid, and 1.8 button heights for the toolbar below it.
    const int w = m_client->width();
    const int h = m_client->height();
    const int b = m_close->height();
    m_bodyLayout->setContentsMargins(qRound(0.02 * w), qRound(0.02 * h), qRound(0.02 * w), qRound(0.8 * b));
}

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
    const int w = frameGeometry().width() + (isVisible() ? 0 : 8);
    const int rightRoom = area.right() - main.right();
    const int leftRoom = main.left() - area.left();
    int x = rightRoom >= leftRoom ? std::min(main.right() + 1, area.right() + 1 - w)
                                  : std::max(main.left() - w, area.left());
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - w));
    const int y = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() - 40 - height()));
    move(x, y);
}

void ResultViewerWindow::load()
{
    placeWindow();
    restoreChart();
    const results::ResultViewerModel::Step counted = m_model.beginLoading();
    tell(counted.status);
    if (counted.moved) {
        refresh();
        show();
    }
    tell(m_model.finishLoading());
    refresh();
    show();
}

void ResultViewerWindow::tell(const Status& failure)
{
    for (const QString& reason : failure.reasons()) {
        if (reason == resultsmessages::kNoResultsFile) {
            MessageBox::show(reason, MessageBox::applicationTitle(), MessageBox::NoIcon, {MessageBox::Ok},
                             MessageBox::Ok, this);
        } else {
            MessageBox::error(reason, this);
        }
    }
}

void ResultViewerWindow::navigate(Operation operation)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const results::ResultViewerModel::Step step = (m_model.*operation)();
    QApplication::restoreOverrideCursor();
    tell(step.status);
    if (step.moved) {
        refresh();
    }
    repaint();
}

void ResultViewerWindow::chooseListedSet()
{
    if (m_followingList) {
        return;
    }
    const int number = m_model.setFilter().setAt(m_sets->currentIndex().row());
    if (number < 1 || number == m_model.currentSet()) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const results::ResultViewerModel::Step step = m_model.goToSet(number);
    QApplication::restoreOverrideCursor();
    tell(step.status);
    if (step.moved) {
        refresh();
    }
}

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
        m_setsPane->show();
        followCurrentSetInList();
        m_filter->setFocus();
    } else {
        m_setsPane->hide();
    }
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
}

void ResultViewerWindow::restoreChart()
{
    const QSettings kept = settings();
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
    results::ChartSet set = results::ChartSet::fromGrid(m_model.captions(), m_model.table().grid().cells);
    set.line5 = QString::fromLatin1(buffer[5]);
    set.number = m_model.currentSet();
    m_chart->setCurrentSet(set);
}

void ResultViewerWindow::chartSelection()
{
    if (!m_chartOn) {
        return;
    }
    const results::ResultTableModel& table = m_model.table();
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
    if (column >= 0) {
        column = table.grid().fixedCols > 0 ? table.gridColumn(column) - 1 : -1;
    }
    m_chart->setSelection(column, rows);
}

void ResultViewerWindow::chartComparedSets()
{
    if (!m_chartOn) {
        return;
    }
    m_chart->setComparedSets(readChartSets(selectedSets()));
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
        for (int slot = 1; slot < results::kSetSlots; ++slot) {
            const QByteArray& line = buffer[static_cast<size_t>(slot)];
            lines.append(QString::fromLatin1(line));
            if (slot > 6 && results::isEffectiveDoseLine(line)) {
                break;
            }
        }
        results::ChartSet set = results::ChartSet::fromLines(lines);
        set.number = number;
        out.append(set);
    }
    return out;
}

QList<int> ResultViewerWindow::selectedSets() const
{
    QList<int> out;
    const auto rows = m_sets->selectionModel()->selectedRows();
    for (const QModelIndex& row : rows) {
        out.append(m_model.setFilter().setAt(row.row()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ResultViewerWindow::followCurrentSetInList()
{
    if (!m_setsPane->isVisible()) {
        return;
    }
    const int row = m_model.setFilter().rowOfSet(m_model.currentSet());
    const QModelIndex current = m_sets->currentIndex();
    if (row < 0 || (current.isValid() && current.row() == row)) {
        return;
    }
    m_followingList = true;
    const QModelIndex index = m_model.setFilter().index(row, 0);
    // Several sets chosen for comparing stay chosen; a single one follows.
    const bool several = m_sets->selectionModel()->selectedRows().size() > 1;
    m_sets->selectionModel()->setCurrentIndex(index, several ? QItemSelectionModel::NoUpdate
                                                             : QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    m_sets->scrollTo(index);
    m_followingList = false;
}

void ResultViewerWindow::refresh()
{
    const auto& captions = m_model.captions();
    for (int i = 0; i < 4; ++i) {
        m_titles[i]->setText(captions[static_cast<size_t>(i)].left(kMaxCaption));
    }
    m_numbers->setText(m_model.resultSetNumbers());
    m_prev->setEnabled(m_model.prevEnabled());
    m_next->setEnabled(m_model.nextEnabled());
    // Every refresh follows an attempt to show a set; only one that
    // succeeded sets a new grid.
    m_setShown = m_model.gridRevision() != m_gridRevisionShown;
    if (m_setShown) {
        applyGrid();
        m_gridRevisionShown = m_model.gridRevision();
    }
    chartCurrentSet();
    followCurrentSetInList();
    emit currentSetChanged(m_model.currentSet());
}

void ResultViewerWindow::applyGrid()
{
    const results::GridData& grid = m_model.table().grid();
    m_grid->setProperty("fixedRows", grid.fixedRows);
    m_grid->setProperty("fixedCols", grid.fixedCols);
    m_grid->verticalHeader()->setVisible(grid.fixedCols > 0);
    m_grid->horizontalHeader()->setVisible(grid.fixedRows > 0);
    // A grid without row labels shows its one column as wide as a label.
    const int width = grid.fixedCols > 0 ? px(kValueColumnTwips) : px(kLabelColumnTwips);
    for (int c = 0; c < m_model.table().columnCount(); ++c) {
        m_grid->setColumnWidth(c, width);
    }
    if (m_corner) {
        m_corner->update();
    }
}

void ResultViewerWindow::paintCorner(QWidget* corner)
{
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.text = m_model.table().cornerText().trimmed();
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    // The corner takes no clicks, but its text reads like the other headings.
    option.state |= QStyle::State_Raised | QStyle::State_Enabled;
    option.palette.setCurrentColorGroup(QPalette::Active);
    QStylePainter painter(corner);
    painter.drawControl(QStyle::CE_Header, option);
}

bool ResultViewerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize) {
        applyMargins();
    }
    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner(m_corner);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ResultViewerWindow::closeEvent(QCloseEvent* event)
{
    // However it is closed, the results file stays; only closeViewer deletes it.
    QSettings kept = settings();
    kept.setValue(QLatin1String(kGeometryKey), saveGeometry());
    kept.setValue(QLatin1String(kChartShownKey), m_chartOn);
    kept.setValue(QLatin1String(kChartKindKey), static_cast<int>(m_chart->kind()));
    if (m_chartOn) {
        kept.setValue(QLatin1String(kChartSplitKey), m_tableSplit->saveState());
        kept.setValue(QLatin1String(kChartGrowthKey), m_chartGrowth);
    }
    emit closed();
    QMainWindow::closeEvent(event);
}

void ResultViewerWindow::copyCells()
{
    QList<QPoint> cells;
    const auto selected = m_grid->selectionModel()->selectedIndexes();
    const results::ResultTableModel& table = m_model.table();
    for (const QModelIndex& index : selected) {
        cells.append(QPoint(table.gridColumn(index.column()), table.gridRow(index.row())));
    }
    if (cells.isEmpty() && m_grid->currentIndex().isValid()) {
        const QModelIndex index = m_grid->currentIndex();
        cells.append(QPoint(table.gridColumn(index.column()), table.gridRow(index.row())));
    }
    const QString text = results::cellsAsText(table.grid(), cells);
    if (!text.isEmpty()) {
        QApplication::clipboard()->setText(text);
    }
}

void ResultViewerWindow::copySet()
{
    if (m_model.table().grid().rows > 0) {
        QApplication::clipboard()->setText(results::setAsText(m_model.captions(), m_model.table().grid()));
    }
}

void ResultViewerWindow::exportSets()
{
    const QStringList filters{QStringLiteral("CSV, all sets (*.csv)"),
                              QStringLiteral("CSV, current set (*.csv)")};
    QString chosen;
    QString target = SaveFileDialog::getFileName(this, QStringLiteral("Export"),
                                                 QDir(m_appDir).filePath("results.csv"), filters, &chosen);
    if (target.isEmpty()) {
        return;
    }
    if (QFileInfo(target).suffix().isEmpty()) {
        target += QStringLiteral(".csv");
    }
    const bool currentOnly = chosen == filters[1];
    results::CsvExport exporter(m_model.resultsPath(), target);
    exporter.useIndex(m_model.setIndex());
    results::ExportStatus status;
    {
        Progress progress(this, QStringLiteral("Exporting…"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        status = exporter.run(currentOnly ? m_model.currentSet() : 1, currentOnly ? m_model.currentSet() : -1,
                              [&](qint64 done, qint64 total) { return progress.update(done, total); });
        QApplication::restoreOverrideCursor();
    }
    const QString message = results::exportMessage(status, target);
    if (!message.isEmpty()) {
        MessageBox::error(message, this);
    }
}

void ResultViewerWindow::printResults()
{
    // Silent on every failure: no file, no printer, cancel, a printer error.
    const QString path = m_model.resultsPath();
    if (!FileExists(path)) {
        return;
    }
    QFile file(path);
    if (!files::openForReading(file)) {
        return;
    }
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(8.5);

    // The page turns to landscape when the longest line would not fit across
    // a portrait page; lines are never wrapped, so none may be wider.
    qsizetype longest = 0;
    {
        QByteArray block(1 << 20, Qt::Uninitialized);
        qsizetype run = 0;
        for (qint64 n; (n = file.read(block.data(), block.size())) > 0;) {
            for (qint64 i = 0; i < n; ++i) {
                const char c = block[static_cast<qsizetype>(i)];
                if (c == '\n') {
                    longest = std::max(longest, run);
                    run = 0;
                } else if (c != '\r') {
                    ++run;
                }
            }
        }
        longest = std::max(longest, run);
    }
    QPrinter printer(QPrinter::HighResolution);
    {
        const QFontMetricsF metrics(courier, &printer);
        const qreal needed = metrics.horizontalAdvance(QLatin1Char('M')) * static_cast<qreal>(longest);
        const qreal portrait = printer.pageLayout().paintRectPixels(printer.resolution()).width();
        printer.setPageOrientation(needed > portrait ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    int copies = 1;
    if (!PrintDialog::exec(printer, copies, this) || copies < 1) {
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    painter.setFont(courier);
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int lineSpacing = metrics.lineSpacing();
    // Two lines at the foot of each page are kept for its number.
    const int linesPerPage = std::max(1, page.height() / lineSpacing - 2);
    const qsizetype charsAcross = page.width() / std::max(1, metrics.horizontalAdvance(QLatin1Char('M'))) + 1;

    // Every line of the file, copy after copy, each copy from a new page.
    const auto flowFile = [&](const results::PageFlow::Sink& sink, const std::function<bool()>& tick) -> int {
        if (!file.seek(0)) {
            return -1;
        }
        results::PageFlow flow(linesPerPage, sink);
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            if (line.isEmpty() && file.error() != QFileDevice::NoError) {
                return -1;
            }
            if (line.endsWith('\n')) {
                line.chop(1);
            }
            if (line.endsWith('\r')) {
                line.chop(1);
            }
            if (!flow.addLine(line) || !tick()) {
                return -1;
            }
        }
        return flow.finish() ? flow.pages() : -1;
    };

    Progress progress(this, QStringLiteral("Printing…"));
    const qint64 total = file.size() * (copies + 1);
    qint64 done = 0;
    int lines = 0;
    const auto tick = [&] {
        // Now and then, so that the windows repaint and Cancel is seen.
        return ++lines % 256 != 0 || progress.update(done + file.pos(), total);
    };
    const int pages = flowFile([](int, int, const QByteArray&) { return true; }, tick);
    done += file.size();
    bool ok = pages >= 0;
    for (int copy = 1; ok && copy <= copies; ++copy) {
        int pageShown = 0;
        const auto footer = [&](int pageIndex) {
            const QString text = QStringLiteral("Page %1 of %2").arg(pageIndex + 1).arg(pages);
            painter.drawText(QRect(0, page.height() - lineSpacing, page.width(), lineSpacing),
                             Qt::AlignHCenter | Qt::AlignBottom, text);
        };
        if (copy > 1 && !printer.newPage()) {
            ok = false;
            break;
        }
        const int printed = flowFile(
            [&](int pageIndex, int row, const QByteArray& line) {
                while (pageShown < pageIndex) {
                    footer(pageShown++);
                    if (!printer.newPage()) {
                        return false;
                    }
                }
                painter.drawText(0, metrics.ascent() + row * lineSpacing,
                                 QString::fromLatin1(line.left(charsAcross)));
                return true;
            },
            tick);
        ok = printed >= 0;
        if (ok) {
            footer(pageShown);
        }
        done += file.size();
    }
    if (!ok) {
        printer.abort();
        painter.end();
        // A cancelled job leaves no half-made document behind.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            QFile::remove(printer.outputFileName());
        }
        return;
    }
    painter.end();
}

void ResultViewerWindow::openSaveDialog()
{
    emit saveDialogRequested();
}

void ResultViewerWindow::closeViewer()
{
    files::remove(m_appDir, QString::fromLatin1(workingfiles::kResults));
    const QPointer<QWidget> mainWindow = m_mainWindow;
    close();
    if (mainWindow) {
        mainWindow->activateWindow();
        mainWindow->setFocus();
    }
}

} // namespace kvor::ui
