// How the result viewer is built: its menus, keys and controls, where they
// sit and what they are wired to, and the layout rule its sizes follow.
#include "common/ui/accessible.h"
#include "results/ui/resultviewerstyle.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/setlistpane.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

namespace kvor::ui {

namespace {

using viewerstyle::px;
using viewerstyle::sized;

constexpr int kStripHeight = 375;
constexpr int kLabelColumnTwips = 2500;
constexpr int kValueColumnTwips = 1200;
// The table the default size is made for: ten periods, the usual organs and
// tissues and the effective dose, under the heading.
constexpr int kDefaultValueColumns = 10;
constexpr int kDefaultTableRows = 35;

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
    // Under everything else: Tab must not stop on a button nobody sees.
    b->setFocusPolicy(Qt::NoFocus);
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
} // namespace

// Returns the actions the grid's context menu repeats. Every key is shown
// beside its menu item, so that the menus teach them.
QList<QAction*> ResultViewerWindow::buildMenus()
{
    auto* mnuFile = menuBar()->addMenu(tr("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction* mnuSave = mnuFile->addAction(tr("&Save"));
    buildOpenItems(mnuFile, mnuSave);
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* mnuExport = mnuFile->addAction(tr("&Export\u2026"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    mnuExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction* mnuPrint = mnuFile->addAction(tr("&Print\u2026"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    buildReportItem(mnuFile);
    mnuFile->addSeparator();
    QAction* mnuClose = mnuFile->addAction(tr("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    auto* mnuEdit = menuBar()->addMenu(tr("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    QAction* mnuCopy = mnuEdit->addAction(tr("&Copy"));
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    mnuCopy->setShortcut(QKeySequence::Copy);
    mnuCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* mnuCopyWithSet = mnuEdit->addAction(tr("Copy with set"));
    mnuCopyWithSet->setObjectName(QStringLiteral("mnuCopyWithSet"));
    mnuCopyWithSet->setToolTip(tr("Copy the chosen cells with the set's fields above them"));
    QAction* mnuCopySet = mnuEdit->addAction(tr("Copy &Set"));
    mnuCopySet->setObjectName(QStringLiteral("mnuCopySet"));
    mnuCopySet->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    mnuEdit->addSeparator();
    QAction* mnuFindSet = mnuEdit->addAction(tr("&Find Set\u2026"));
    mnuFindSet->setObjectName(QStringLiteral("mnuFindSet"));
    mnuFindSet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    auto* mnuView = menuBar()->addMenu(tr("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    m_hideEmpty = mnuView->addAction(tr("&Hide Periods and Organs Without Values"));
    m_hideEmpty->setObjectName(QStringLiteral("mnuHideEmpty"));
    m_hideEmpty->setCheckable(true);
    m_goMenu = menuBar()->addMenu(tr("&Go"));
    m_goMenu->setObjectName(QStringLiteral("mnuGo"));
    QMenu* mnuHelp = menuBar()->addMenu(tr("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    QAction* mnuPrintInstructions = mnuHelp->addAction(tr("&Print and Save Instructions"));
    mnuPrintInstructions->setObjectName(QStringLiteral("mnuPrintInstructions"));
    mnuHelp->addSeparator();
    // F1 opens the page of the pane in use; the items below open one page each.
    QAction* mnuHelpHere = mnuHelp->addAction(tr("&Help on This Pane"));
    mnuHelpHere->setObjectName(QStringLiteral("mnuHelpHere"));
    mnuHelpHere->setShortcut(QKeySequence(Qt::Key_F1));
    connect(mnuHelpHere, &QAction::triggered, this, [this] { emit helpRequested(helpPageInUse()); });
    for (const HelpPage& page : helpPages()) {
        QAction* item = mnuHelp->addAction(page.caption);
        item->setObjectName(page.menuName);
        const QString file = page.file;
        connect(item, &QAction::triggered, this, [this, file] { emit helpRequested(file); });
    }
    connect(mnuSave, &QAction::triggered, this, &ResultViewerWindow::openSaveDialog);
    connect(mnuExport, &QAction::triggered, this, &ResultViewerWindow::exportSets);
    connect(mnuPrint, &QAction::triggered, this, &ResultViewerWindow::printResults);
    connect(mnuClose, &QAction::triggered, this, &ResultViewerWindow::closeViewer);
    connect(mnuCopy, &QAction::triggered, this, &ResultViewerWindow::copyCells);
    connect(mnuCopyWithSet, &QAction::triggered, this, &ResultViewerWindow::copyCellsWithSet);
    connect(mnuCopySet, &QAction::triggered, this, &ResultViewerWindow::copySet);
    connect(mnuFindSet, &QAction::triggered, this, &ResultViewerWindow::findSet);
    connect(mnuPrintInstructions, &QAction::triggered, this, &ResultViewerWindow::printInstructionsRequested);
    connect(m_hideEmpty, &QAction::toggled, this, &ResultViewerWindow::applyHiding);
    return {mnuCopy, mnuCopyWithSet, mnuCopySet, mnuExport};
}

void ResultViewerWindow::buildShortcuts()
{
    // Moving among the sets takes Alt with the keys that move inside the grid,
    // which the grid leaves alone; the Go menu shows them.
    const auto go = [this](const char* name, const QString& caption, const QKeySequence& keys,
                           Operation operation) {
        QAction* a = windowAction(this, name, keys);
        a->setText(caption);
        m_goMenu->addAction(a);
        connect(a, &QAction::triggered, this, [this, operation] { navigate(operation); });
    };
    go("actionFirstSet", tr("&First Set"), QKeySequence(Qt::ALT | Qt::Key_Home),
       &results::ResultViewerModel::goFirst);
    go("actionPreviousSet", tr("&Previous Set"), QKeySequence(Qt::ALT | Qt::Key_Left),
       &results::ResultViewerModel::goPrevious);
    go("actionNextSet", tr("&Next Set"), QKeySequence(Qt::ALT | Qt::Key_Right),
       &results::ResultViewerModel::goNext);
    go("actionLastSet", tr("&Last Set"), QKeySequence(Qt::ALT | Qt::Key_End),
       &results::ResultViewerModel::goLast);
    // Escape closes as the window's own close control does: the file stays.
    connect(windowAction(this, "actionCloseWindow", QKeySequence(Qt::Key_Escape)), &QAction::triggered, this,
            &QWidget::close);
}

// The central widget, with the arrow buttons of the design under everything
// else: they only carry the enabled state. Returns the column the title
// lines, the body and the toolbar go in.
QVBoxLayout* ResultViewerWindow::buildClient()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    auto* start = imageButton(m_client, "cmdStart", Qt::LeftArrow, 3120, 6000);
    m_prev = imageButton(m_client, "cmdPrev", Qt::LeftArrow, 3480, 6000);
    m_next = imageButton(m_client, "cmdNext", Qt::RightArrow, 4080, 5880);
    auto* end = imageButton(m_client, "cmdEnd", Qt::RightArrow, 4560, 5880);
    // Arrows alone say nothing to a screen reader.
    start->setAccessibleName(tr("First set"));
    m_prev->setAccessibleName(tr("Previous set"));
    m_next->setAccessibleName(tr("Next set"));
    end->setAccessibleName(tr("Last set"));
    connect(start, &QToolButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goFirst); });
    connect(m_prev, &QToolButton::clicked, this,
            [this] { navigate(&results::ResultViewerModel::goPrevious); });
    connect(m_next, &QToolButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goNext); });
    connect(end, &QToolButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goLast); });

    auto* column = new QVBoxLayout(m_client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// The etched separator across the top, then the title lines.
void ResultViewerWindow::buildTitles(QVBoxLayout* column)
{
    auto* line = new QFrame(m_client);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    const char* titleNames[4] = {"lblNuclideName", "lblLine1", "lblLine2", "lblLine3"};
    const QString titleTexts[4] = {tr("No Data Available"),
                                   tr("The data requested may not be in the database"),
                                   QStringLiteral("lblLine2"), QStringLiteral("lblLine3")};
    const QFont small = sized(font(), 8.25);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(titleTexts[i], m_client);
        label->setObjectName(QLatin1String(titleNames[i]));
        label->setTextFormat(Qt::PlainText);
        label->setFont(i == 0 ? sized(font(), 9.75, true) : small);
        label->setContentsMargins(i == 0 ? px(240) : px(360), 0, 0, 0);
        // A long line is cut at the window's edge rather than widening it.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
        m_titles[i] = label;
    }
    m_tableWarning = new QLabel(m_client);
    m_tableWarning->setObjectName(QStringLiteral("lblTableWarning"));
    m_tableWarning->setTextFormat(Qt::PlainText);
    m_tableWarning->setFont(sized(font(), 8.25, true));
    m_tableWarning->setContentsMargins(px(360), 0, 0, 0);
    m_tableWarning->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_tableWarning->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_tableWarning->hide();
    column->addWidget(m_tableWarning);
}

// The body: margins by the layout rule, the list of sets over the table, the
// chart beside the table.
void ResultViewerWindow::buildBody(QVBoxLayout* column, const QList<QAction*>& gridActions)
{
    m_body = new QWidget(m_client);
    m_body->setObjectName(QStringLiteral("body"));
    m_body->setAutoFillBackground(true);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setSpacing(0);
    column->addWidget(m_body, 1);
    // Not a dialog: the set stays in sight and in reach while the offer stands.
    m_emptyBar = new QFrame(m_body);
    m_emptyBar->setObjectName(QStringLiteral("emptyBar"));
    static_cast<QFrame*>(m_emptyBar)->setFrameShape(QFrame::StyledPanel);
    auto* barLayout = new QHBoxLayout(m_emptyBar);
    barLayout->setContentsMargins(6, 2, 2, 2);
    auto* barText = new QLabel(tr("Some periods or organs of this set hold no value."), m_emptyBar);
    barText->setObjectName(QStringLiteral("lblEmptyBar"));
    auto* hideButton = new QPushButton(tr("Hide empty"), m_emptyBar);
    hideButton->setObjectName(QStringLiteral("cmdHideEmpty"));
    hideButton->setToolTip(tr("Hide the periods and organs without values in every set (View menu)"));
    auto* dismiss = new QToolButton(m_emptyBar);
    dismiss->setObjectName(QStringLiteral("cmdCloseEmptyBar"));
    dismiss->setText(QStringLiteral("\u00D7"));
    dismiss->setToolTip(tr("Close this bar"));
    dismiss->setAccessibleName(tr("Close this bar"));
    dismiss->setAutoRaise(true);
    barLayout->addWidget(barText, 1);
    barLayout->addWidget(hideButton);
    barLayout->addWidget(dismiss);
    m_emptyBar->hide();
    m_bodyLayout->addWidget(m_emptyBar);
    connect(hideButton, &QPushButton::clicked, this, [this] {
        m_emptyBar->hide();
        m_hideEmpty->setChecked(true);
    });
    connect(dismiss, &QToolButton::clicked, m_emptyBar, &QWidget::hide);
    // Hiding chosen from the View menu answers the offer as well.
    connect(m_hideEmpty, &QAction::toggled, m_emptyBar, [this](bool on) {
        if (on) {
            m_emptyBar->hide();
        }
    });

    m_setSplit = new QSplitter(Qt::Vertical, m_body);
    m_setSplit->setObjectName(QStringLiteral("splitSets"));
    m_setSplit->setChildrenCollapsible(false);
    m_bodyLayout->addWidget(m_setSplit);

    buildSetList();
    m_tableSplit = new QSplitter(Qt::Horizontal, m_setSplit);
    m_tableSplit->setObjectName(QStringLiteral("splitTable"));
    m_tableSplit->setChildrenCollapsible(false);
    m_setSplit->setStretchFactor(1, 1);
    buildGrid(gridActions);
    buildChartPane();
}

void ResultViewerWindow::buildSetList()
{
    m_setList = new SetListPane(m_model.setFilter(), m_setSplit);
    m_setList->hide();
    connect(m_setList, &SetListPane::setChosen, this, &ResultViewerWindow::goToListedSet);
    connect(m_setList, &SetListPane::selectedSetsChanged, this, &ResultViewerWindow::selectedSetsChanged);
}

// The heading row and the row labels are the view's header sections, fixed
// at its top and left however it scrolls.
void ResultViewerWindow::buildGrid(const QList<QAction*>& contextActions)
{
    m_grid = new QTableView(m_tableSplit);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setAccessibleName(tr("Values of the set"));
    m_grid->setHorizontalHeader(new TrimmedHeader(Qt::Horizontal, m_grid));
    m_grid->setVerticalHeader(new TrimmedHeader(Qt::Vertical, m_grid));
    m_grid->setModel(&m_shown);
    m_grid->setItemDelegate(new TrimmedDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->setWordWrap(false);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // By pixels: a last column only a little wider than the room left (the
    // intake's doses) still scrolls whole into view.
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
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
    viewerstyle::compactRows(m_grid);
    m_grid->setProperty("fixedRows", 1);
    m_grid->setProperty("fixedCols", 1);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addActions(contextActions);
    // The corner above the row labels carries the label column's heading.
    m_corner = m_grid->findChild<QAbstractButton*>();
    if (m_corner) {
        m_corner->installEventFilter(this);
    }
    m_grid->setCornerButtonEnabled(false);
}

// The toolbar strip along the bottom, its controls at their design places.
void ResultViewerWindow::buildToolbar(QVBoxLayout* column)
{
    m_strip = new QWidget(m_client);
    m_strip->setObjectName(QStringLiteral("Picture1"));
    m_strip->setAutoFillBackground(true);
    m_strip->setFixedHeight(px(kStripHeight));
    column->addWidget(m_strip);
    auto* strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(px(120), 0, px(120), 0);
    strip->setSpacing(0);
    // Gaps as at design: the strip's x positions less the widths before them.
    buildMoveButtons(strip);
    buildCommandButtons(strip);
    strip->addStretch(1);
}

// The four steps among the sets and the set's number.
void ResultViewerWindow::buildMoveButtons(QHBoxLayout* strip)
{
    auto* first = button(m_strip, "Command2", QStringLiteral("<<"), 375);
    auto* previous = button(m_strip, "Command3", QStringLiteral("<"), 375);
    auto* next = button(m_strip, "Command4", QStringLiteral(">"), 375);
    auto* last = button(m_strip, "Command5", QStringLiteral(">>"), 375);
    m_numbers = new QLabel(tr("Result x of y"), m_strip);
    m_numbers->setObjectName(QStringLiteral("lblResultSetNumbers"));
    m_numbers->setFont(sized(font(), 8.25));
    // Its design width where there is room; a narrow window takes the blank
    // after the text first, so that the toolbar's buttons stay whole.
    m_numbers->setMaximumWidth(px(2535));
    first->setToolTip(tr("First set (Alt+Home)"));
    previous->setToolTip(tr("Previous set (Alt+Left)"));
    next->setToolTip(tr("Next set (Alt+Right)"));
    last->setToolTip(tr("Last set (Alt+End)"));
    first->setAccessibleName(tr("First set"));
    previous->setAccessibleName(tr("Previous set"));
    next->setAccessibleName(tr("Next set"));
    last->setAccessibleName(tr("Last set"));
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
    connect(first, &QPushButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goFirst); });
    connect(previous, &QPushButton::clicked, this,
            [this] { navigate(&results::ResultViewerModel::goPrevious); });
    connect(next, &QPushButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goNext); });
    connect(last, &QPushButton::clicked, this, [this] { navigate(&results::ResultViewerModel::goLast); });
}

void ResultViewerWindow::buildCommandButtons(QHBoxLayout* strip)
{
    auto* print = button(m_strip, "Command1", tr("Print"), 1095);
    auto* save = button(m_strip, "cmdSave", tr("Save"), 1095);
    m_close = button(m_strip, "cmdClose", tr("Close"), 1095);
    m_findSet = button(m_strip, "cmdFindSet", tr("Find Set"), 1095);
    m_findSet->setCheckable(true);
    m_chartButton = button(m_strip, "cmdChart", tr("Chart"), 1095);
    m_chartButton->setCheckable(true);
    const QFont small = sized(font(), 8.25);
    for (QPushButton* b : {print, save, m_close, m_findSet, m_chartButton}) {
        b->setFont(small);
    }
    print->setToolTip(tr("Print the results file (Ctrl+P)"));
    save->setToolTip(tr("Save a copy of the results file (Ctrl+S)"));
    m_findSet->setToolTip(tr("List all sets to find one"));
    m_chartButton->setToolTip(tr("Show the set as a chart beside the table"));
    strip->addWidget(print);
    strip->addSpacing(px(6480 - 5160 - 1095));
    strip->addWidget(save);
    strip->addSpacing(px(1200 - 1095));
    strip->addWidget(m_close);
    strip->addSpacing(px(1200 - 1095) * 2);
    strip->addWidget(m_findSet);
    strip->addSpacing(px(1200 - 1095));
    strip->addWidget(m_chartButton);
    connect(print, &QPushButton::clicked, this, &ResultViewerWindow::printResults);
    connect(save, &QPushButton::clicked, this, &ResultViewerWindow::openSaveDialog);
    connect(m_close, &QPushButton::clicked, this, &ResultViewerWindow::closeViewer);
    connect(m_findSet, &QPushButton::toggled, this, &ResultViewerWindow::showSetList);
    connect(m_chartButton, &QPushButton::toggled, this, &ResultViewerWindow::showChart);
}

void ResultViewerWindow::fixSizes()
{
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
    titles += m_valueBar->sizeHint().height();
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

void ResultViewerWindow::applyGrid()
{
    const results::GridData& grid = m_shown.grid();
    m_grid->setProperty("fixedRows", grid.fixedRows);
    m_grid->setProperty("fixedCols", grid.fixedCols);
    m_grid->verticalHeader()->setVisible(grid.fixedCols > 0);
    m_grid->horizontalHeader()->setVisible(grid.fixedRows > 0);
    // A grid without row labels shows its one column as wide as a label.
    const int width = grid.fixedCols > 0 ? px(kValueColumnTwips) : px(kLabelColumnTwips);
    for (int c = 0; c < m_shown.columnCount(); ++c) {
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

} // namespace kvor::ui
