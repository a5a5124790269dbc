/*
 * Builds and runs the result-table viewer window: a menu, four caption labels, an etched line,
 * arrow buttons, a grid and a button strip, all sized in twips that are turned into pixels.
 * Everything shown comes from a ResultViewerModel. Navigation calls one of its Go methods; refresh
 * then copies the captions, the set numbers and the arrows' enabled state, and rebuilds the grid
 * only when the model's grid revision has moved. An event filter on the client widget lays the
 * strip and the grid out again on every resize. Print streams the results file to a printer; Close
 * deletes that file and hands focus back to the main window.
 */
#include "results/ui/frmresulttables.h"

#include "common/files.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"
#include "results/ui/formrename.h"
#include "results/ui/resultswindows_p.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

namespace kvor::ui {
namespace {

// Sizes below are in twips (1/1440 inch); the window works in pixels.
constexpr int px(int twips)
{
    return results::twipsToPixels(twips);
}

// Design sizes: the client area, the grid's top offset and the height of the bottom strip.
constexpr int kClientWidth = 9255;
constexpr int kClientHeight = 8085;
constexpr int kGridTop = 780;
constexpr int kStripHeight = 375;
// Nobody reads a caption this long; a label laying out a megabyte of text
// would hang the window.
constexpr qsizetype kMaxCaption = 4096;

// Takes the font by value, so the caller's font stays unchanged and an altered copy is returned.
QFont sized(QFont font, qreal points, bool bold = false)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A strip button at x twips, top 0 and full strip height. Tab-only focus means a mouse click
// leaves focus where it was.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(px(x), 0, px(width), px(kStripHeight));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// An arrow button 240 by 240 twips at (x, y).
QToolButton* imageButton(QWidget* parent, const char* name, Qt::ArrowType arrow, int x, int y)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    b->setGeometry(px(x), px(y), px(240), px(240));
    return b;
}
} // namespace

FrmResultTables::FrmResultTables(const QString& appDir, QWidget* mainWindow)
    : m_appDir(appDir), m_mainWindow(mainWindow), m_model(appDir)
{
    setObjectName(QStringLiteral("frmResultTables"));
    setWindowTitle(QStringLiteral("Dose Coefficients (Sv/Bq) - Viewer"));
    // Closing destroys the window, so no one may keep a plain pointer to it past close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction* mnuSave = mnuFile->addAction(QStringLiteral("&Save"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    QAction* mnuClose = mnuFile->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    QAction* mnuHelp = menuBar()->addAction(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    connect(mnuSave, &QAction::triggered, this, &FrmResultTables::openSaveDialog);
    connect(mnuClose, &QAction::triggered, this, &FrmResultTables::CloseViewer);
    connect(mnuHelp, &QAction::triggered, this, [this] { openPrintInstructions(this); });

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    const QFont small = sized(font(), 8.25);

    const char* titleNames[4] = {"lblNuclideName", "lblLine1", "lblLine2", "lblLine3"};
    const QString titleTexts[4] = {QStringLiteral("No Data Available"),
                                   QStringLiteral("The data requested may not be in the database"),
                                   QStringLiteral("lblLine2"), QStringLiteral("lblLine3")};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(titleTexts[i], m_client);
        label->setObjectName(QLatin1String(titleNames[i]));
        // Plain text, so captions from the results file are never read as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setFont(i == 0 ? sized(font(), 9.75, true) : small);
        label->setGeometry(i == 0 ? px(240) : px(360), i == 0 ? 0 : px(240 * i), px(8535), px(255));
        m_titles[i] = label;
    }

    // The etched separator: a grey line with a white one under it.
    m_line = new QFrame(m_client);
    m_line->setObjectName(QStringLiteral("Line1"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    // A first width only: layoutOnResize stretches the line to the screen's width.
    m_line->setGeometry(0, 0, px(9240), 2);

    // Next and End sit 120 twips higher than Start and Previous (5880 against 6000).
    imageButton(m_client, "cmdStart", Qt::LeftArrow, 3120, 6000);
    m_prev = imageButton(m_client, "cmdPrev", Qt::LeftArrow, 3480, 6000);
    m_next = imageButton(m_client, "cmdNext", Qt::RightArrow, 4080, 5880);
    imageButton(m_client, "cmdEnd", Qt::RightArrow, 4560, 5880);
    // Start and End are not kept in members, so they are found again by object name to connect
    // their clicks.
    auto* cmdStart = m_client->findChild<QToolButton*>(QStringLiteral("cmdStart"));
    auto* cmdEnd = m_client->findChild<QToolButton*>(QStringLiteral("cmdEnd"));
    connect(cmdStart, &QToolButton::clicked, this,
            [this] { navigate(&results::ResultViewerModel::GoFirst); });
    connect(m_prev, &QToolButton::clicked, this,
            [this] { navigate(&results::ResultViewerModel::GoPrevious); });
    connect(m_next, &QToolButton::clicked, this, [this] { navigate(&results::ResultViewerModel::GoNext); });
    connect(cmdEnd, &QToolButton::clicked, this, [this] { navigate(&results::ResultViewerModel::GoLast); });

    // The grid lies over the image buttons; they only carry the enabled state.
    m_grid = new QTableWidget(2, 2, m_client);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Dynamic properties that record the header counts; applyGrid overwrites them with the grid's
    // own values.
    m_grid->setProperty("fixedRows", 1);
    m_grid->setProperty("fixedCols", 1);
    m_grid->raise();

    m_strip = new QWidget(m_client);
    m_strip->setObjectName(QStringLiteral("Picture1"));
    m_strip->setAutoFillBackground(true);
    auto* first = button(m_strip, "Command2", QStringLiteral("<<"), 120, 375);
    auto* previous = button(m_strip, "Command3", QStringLiteral("<"), 600, 375);
    auto* next = button(m_strip, "Command4", QStringLiteral(">"), 1320, 375);
    auto* last = button(m_strip, "Command5", QStringLiteral(">>"), 1800, 375);
    m_numbers = new QLabel(QStringLiteral("Result x of y"), m_strip);
    m_numbers->setObjectName(QStringLiteral("lblResultSetNumbers"));
    m_numbers->setFont(small);
    // Centred in the strip: half of the difference between the strip's height and the label's
    // height in pixels.
    m_numbers->setGeometry(px(2640), (px(kStripHeight) - px(255)) / 2, px(2535), px(255));
    auto* print = button(m_strip, "Command1", QStringLiteral("Print"), 5160, 1095);
    auto* save = button(m_strip, "cmdSave", QStringLiteral("Save"), 6480, 1095);
    // Close lies 1200 twips right of Save, which is 1095 wide, leaving a 105-twip gap.
    m_close = button(m_strip, "cmdClose", QStringLiteral("Close"), 6480 + 1200, 1095);
    for (QPushButton* b : {print, save, m_close}) {
        b->setFont(small);
    }
    // The strip buttons and the arrow buttons navigate through the same model calls.
    connect(first, &QPushButton::clicked, this, [this] { navigate(&results::ResultViewerModel::GoFirst); });
    connect(previous, &QPushButton::clicked, this,
            [this] { navigate(&results::ResultViewerModel::GoPrevious); });
    connect(next, &QPushButton::clicked, this, [this] { navigate(&results::ResultViewerModel::GoNext); });
    connect(last, &QPushButton::clicked, this, [this] { navigate(&results::ResultViewerModel::GoLast); });
    connect(print, &QPushButton::clicked, this, &FrmResultTables::PrintResults);
    connect(save, &QPushButton::clicked, this, &FrmResultTables::openSaveDialog);
    connect(m_close, &QPushButton::clicked, this, &FrmResultTables::CloseViewer);

    // The filter exists so that eventFilter lays the window out again whenever the client is
    // resized.
    m_client->installEventFilter(this);
    m_client->resize(px(kClientWidth), px(kClientHeight));
    // The window is made taller by the menu bar's height, so the client keeps its design size.
    resize(px(kClientWidth), px(kClientHeight) + menuBar()->sizeHint().height());
    // Lays the window out once at once, without waiting for a resize event.
    layoutOnResize();
}

void FrmResultTables::load()
{
    // When beginLoading returns true, the window is refreshed and shown before finishLoading as
    // well. In either case it is refreshed and shown again afterwards.
    if (m_model.beginLoading()) {
        refresh();
        show();
    }
    m_model.finishLoading();
    refresh();
    show();
}

// `operation` is a member function of the model that returns whether a new set is shown. The wait
// cursor covers only that call, and repaint always runs, synchronously.
void FrmResultTables::navigate(Operation operation)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool shown = (m_model.*operation)();
    QApplication::restoreOverrideCursor();
    if (shown) {
        refresh();
    }
    repaint();
}

void FrmResultTables::refresh()
{
    const auto& captions = m_model.captions();
    for (int i = 0; i < 4; ++i) {
        // Each of the four captions is cut to kMaxCaption characters.
        m_titles[i]->setText(captions[static_cast<size_t>(i)].left(kMaxCaption));
    }
    m_numbers->setText(m_model.resultSetNumbers());
    m_prev->setEnabled(m_model.prevEnabled());
    m_next->setEnabled(m_model.nextEnabled());
    // While the model reports the revision last applied, the grid's items and widths are left as
    // they are.
    if (m_model.gridRevision() != m_gridRevisionShown) {
        applyGrid();
        m_gridRevisionShown = m_model.gridRevision();
    }
}

void FrmResultTables::applyGrid()
{
    const results::GridData& grid = *m_model.grid();
    // Updates stay off during the rebuild, so the table is not repainted once per item.
    m_grid->setUpdatesEnabled(false);
    m_grid->clearContents();
    m_grid->setColumnCount(grid.cols);
    m_grid->setRowCount(grid.rows);
    m_grid->setProperty("fixedRows", grid.fixedRows);
    m_grid->setProperty("fixedCols", grid.fixedCols);
    const QBrush fixedBrush = palette().button();
    for (int c = 0; c < grid.cols; ++c) {
        m_grid->setColumnWidth(c, grid.widthPixels(c));
        for (int r = 0; r < grid.rows; ++r) {
            auto* item = new QTableWidgetItem(grid.cells.at(r).at(c));
            // Header cells are enabled but neither selectable nor editable, and are painted with
            // the button brush. With one fixed row and one fixed column, row 0 and column 0 look
            // like headers.
            if (r < grid.fixedRows || c < grid.fixedCols) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixedBrush);
            }
            m_grid->setItem(r, c, item);
        }
    }
    m_grid->setUpdatesEnabled(true);
}

bool FrmResultTables::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the client matter; the event is still passed on, so nothing is swallowed.
    if (watched == m_client && event->type() == QEvent::Resize) {
        layoutOnResize();
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmResultTables::closeEvent(QCloseEvent* event)
{
    // However it is closed, the results file stays; only CloseViewer deletes it.
    forgetWindow(this);
    QMainWindow::closeEvent(event);
}

void FrmResultTables::layoutOnResize()
{
    // Example: a 600 by 500 client with 25-pixel buttons gives a left of 12, a width of 576 and a
    // height of 500 - 45 minus the grid's top offset.
    const double w = m_client->width();
    const double h = m_client->height();
    const QScreen* s = screen();
    // Spans the screen's width, or the client's width when the window has no screen.
    m_line->setGeometry(0, 0, s ? s->geometry().width() : m_client->width(), 2);
    m_strip->setGeometry(0, m_client->height() - px(kStripHeight), m_client->width(), px(kStripHeight));

    const double b = m_close->height();
    const double left = 0.02 * w;
    const double top = 0.02 * h + px(kGridTop);
    const double width = w - 0.04 * w;
    const double height = h - 1.8 * b - px(kGridTop);
    // When the client is too small for any size to stay positive, the grid keeps its last
    // geometry.
    if (left > 0 && top > 0 && width > 0 && height > 0) {
        m_grid->setGeometry(qRound(left), qRound(top), qRound(width), qRound(height));
    }
}

void FrmResultTables::PrintResults()
{
    // Silent on every failure: no file, no printer, cancel, a printer error.
    const QString path = m_model.resultsPath();
    if (!FileExists(path)) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    int copies = 1;
    // A copy count below one prints nothing.
    if (!PrintDialog::exec(printer, copies, this) || copies < 1) {
        return;
    }
    QFile file(path);
    if (!files::openForReading(file)) {
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(8.5);
    painter.setFont(courier);
    const QFontMetrics metrics = painter.fontMetrics();
    // Page height in printer pixels at its resolution; it is the limit for each line's baseline
    // plus descent.
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();

    // The file is streamed line by line: it may be far larger than memory
    // should hold.
    for (int copy = 1; copy <= copies; ++copy) {
        // Every copy after the first starts on a new page and rereads the file from its beginning.
        if ((copy > 1 && !printer.newPage()) || !file.seek(0)) {
            return;
        }
        // `y` is the baseline, so starting at the ascent puts the first line's top at the page's
        // top edge.
        int y = metrics.ascent();
        bool pageHasText = false;
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            // An empty read counts as a failure only when the file reports an error.
            if (line.isEmpty() && file.error() != QFileDevice::NoError) {
                return;
            }
            // Removes LF and then CR, so both "\n" and "\r\n" endings disappear.
            if (line.endsWith('\n')) {
                line.chop(1);
            }
            if (line.endsWith('\r')) {
                line.chop(1);
            }
            // A new page starts only once the current page has text, so a line is always drawn
            // even when it is too tall for an empty page.
            if (pageHasText && y + metrics.descent() > pageHeight) {
                if (!printer.newPage()) {
                    return;
                }
                y = metrics.ascent();
            }
            // Each byte is read as one Latin-1 character.
            painter.drawText(0, y, QString::fromLatin1(line));
            pageHasText = true;
            y += metrics.lineSpacing();
        }
    }
    painter.end();
}

void FrmResultTables::openSaveDialog()
{
    showSaveDialog(m_appDir);
}

void FrmResultTables::CloseViewer()
{
    // Only this path deletes the results file from the application folder; closeEvent leaves it in
    // place.
    files::remove(m_appDir, QString::fromLatin1(results::kResultsFileName));
    // Being a QPointer, it reads as null once the main window has been deleted; the lookup by the
    // name "FormMain" is then the fallback.
    QPointer<QWidget> mainWindow = m_mainWindow;
    if (!mainWindow) {
        mainWindow = findWindow(QStringLiteral("FormMain"));
    }
    // The main window is held in a local before close, so it is still at hand once this window
    // begins to close.
    close();
    if (mainWindow) {
        mainWindow->activateWindow();
        mainWindow->setFocus();
    }
}

} // namespace kvor::ui
