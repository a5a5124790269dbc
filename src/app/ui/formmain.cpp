/*
 * Builds and drives the main window, where a user composes dose-coefficient requests and runs them
 * as a batch. The constructor assembles four group boxes, and each builder binds its widgets to
 * the request model, its Selection, its BatchModel or the RunCycle. User clicks go to model
 * setters, some of them through runInterlock, which then scrolls the lists; the models report back
 * through signals to showSelection, showEnabled, the name box and the catalogue row. prepare fills
 * the model once and load shows the starting state; exitProgram or a close ends every window in a
 * fixed order and quits.
 */
#include "app/ui/formmain.h"

#include "app/startup.h"
#include "app/ui/enginerunning.h"
#include "common/messagebox.h"
#include "common/ui/accessible.h"
#include "common/ui/windows.h"
#include "common/usersettings.h"
#include "help/ui/helpwindows.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace kvor::ui {
namespace {
QGroupBox* frame(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Scrolls the first selected entry into view: a selection the program made
// must not hide below the list's edge, or the list looks empty.
void scrollToFirstSelected(QListView* view)
{
    QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return;
    }
    // selectedIndexes lists entries in no promised order; sorting by row puts the topmost first,
    // and that is the one scrolled to. Example: entries 7 and 2, selected in that order, scroll
    // the list to entry 2.
    std::sort(selected.begin(), selected.end());
    view->scrollTo(selected.first(), QAbstractItemView::EnsureVisible);
}

// Entries that will hold values carry a mark after their text: a shape, not a colour,
// so that it shows in every style and to every eye.
class HeldMarkDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Entries the model marks as held get two spaces and a black circle added to the drawn
        // text only; the model's own text is unchanged.
        if (index.data(SelectionListModel::HeldRole).toBool()) {
            option->text += QStringLiteral("  \u25CF");
        }
    }
};

QListView* selectionList(const char* name, const QString& tip, SelectionListModel* model, QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setToolTip(tip);
    list->setModel(model);
    // Set after setModel, which gives the view a selection model of its own. The shared one keeps
    // what is selected in the model, so a selection the model makes shows in the list.
    list->setSelectionModel(model->selectionModel());
    // A click toggles an entry between selected and not selected.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setUniformItemSizes(true);
    list->setMinimumHeight(60);
    list->setEnabled(model->isEnabled());
    // The delegate is a child of the list, which deletes it.
    list->setItemDelegate(new HeldMarkDelegate(list));
    QObject::connect(model, &SelectionListModel::enabledChanged, list, &QWidget::setEnabled);
    QObject::connect(model, &SelectionListModel::entriesSelected, list,
                     [list] { scrollToFirstSelected(list); });
    return list;
}

// Returns the widget with its own type, so creating, naming and assigning a widget fit in one
// expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QRadioButton* option(const char* name, const QString& caption, const QString& tip, QButtonGroup* group,
                     int id, QWidget* parent)
{
    auto* button = named(new QRadioButton(caption, parent), name);
    if (!tip.isEmpty()) {
        button->setToolTip(tip);
    }
    // The id is the int value of a Selection enum; showSelection finds the button again by the
    // same value.
    group->addButton(button, id);
    return button;
}

QString placeKey(const char* what)
{
    // Example: placeKey("Size") gives Window/FormMainSize, the key that holds the window's normal
    // size.
    return QStringLiteral("Window/FormMain") + QLatin1String(what);
}
} // namespace

MainWindow::MainWindow(const QString& appDir, QWidget* parent) : QMainWindow(parent), m_appDir(appDir)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(tr("KVOR Database of Dose Coefficients: Workers and Members of the Public"));
    // A child of the window, made before the connections below that need it.
    m_run = new RunCycle(appDir, m_model.batch(), this);

    // The menus come before buildBatch, whose Load, Save and Delete buttons trigger the actions
    // made here, and before addShortcuts, which looks those actions up by name.
    buildMenus();
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(8);
    grid->addWidget(buildIntake(), 0, 0);
    grid->addWidget(buildOutput(), 0, 1);
    grid->addWidget(buildBatch(), 1, 0);
    grid->addWidget(buildRun(), 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 1);
    setCentralWidget(central);
    // The default size is fitted to the screen first; restorePlace then replaces it with the
    // stored place when there is one.
    resize(defaultSize());
    fitOnScreen(this, false);
    restorePlace();
    addShortcuts();
    nameControls(this);

    connect(&m_model.selection(), &Selection::changed, this, &MainWindow::showSelection);
    connect(&m_model.batch(), &BatchModel::enabledChanged, this, &MainWindow::showEnabled);
    connect(&m_model, &RequestModel::nuclideNameChanged, this, [this](const QString& text, bool caretToEnd) {
        // The box reports the change back; the model already holds the text and ignores it.
        m_name->setText(text);
        if (caretToEnd) {
            // The End key queued by the lookup: handled after this change.
            QMetaObject::invokeMethod(
                m_name, [this] { m_name->end(false); }, Qt::QueuedConnection);
        }
    });
    connect(&m_model, &RequestModel::rowSelected, this, [this](int row) {
        // The model counts catalogue rows from 1 and the view from 0, so model row 1 is view row
        // 0. A row with no view row, such as 0, is ignored.
        const QModelIndex index = m_catalogue->model()->index(row - 1, 0);
        if (!index.isValid()) {
            return;
        }
        // The view reports the new current row back; it is the model's already.
        m_catalogue->setCurrentIndex(index);
        m_catalogue->scrollTo(index);
    });
    connect(m_run, &RunCycle::stateChanged, this, &MainWindow::showRunState);
    connect(m_run, &RunCycle::busyChanged, this, &MainWindow::showPointer);
    // The dialog is the window's child and needs no pointer here; it shows and hides itself on the
    // run cycle's signals.
    new EngineRunningDialog(*m_run, this);
    connect(m_run, &RunCycle::runStarted, this, [this] {
        // repaint draws the window at once, not at the next pass of the event loop.
        activateWindow();
        repaint();
    });
    connect(m_run, &RunCycle::runFailed, this,
            [this](const QString& message) { MessageBox::error(message, this); });
    // Buttons and actions take their enabled state from the batch before the batch reports any
    // change.
    showEnabled();
}

MainWindow::~MainWindow()
{
    // Only a cursor that showPointer set is restored, once, matching its single setOverrideCursor.
    if (m_overrideCursor) {
        QApplication::restoreOverrideCursor();
    }
    // The views go before the request model whose item and selection models they show.
    delete takeCentralWidget();
}

QSize MainWindow::defaultSize()
{
    // Tall enough on a 1280 x 1024 screen for every aerosol size and 20 organs
    // without scrolling; a smaller screen shrinks it to fit (fitOnScreen).
    return {1100, 960};
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // Each action gets a fixed object name; addShortcuts finds Load, Save and Exit by these names.
    auto action = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    m_loadAction = action(file, "mnuLoad", tr("&Load"));
    m_saveAction = action(file, "mnuSave", tr("&Save"));
    m_deleteAction = action(file, "mnuDelete", tr("&Delete"));
    file->addSeparator();
    // Ctrl+R belongs to the Run button; the menu item only shows it (text after
    // a tab is the menu's key column), as two owners would cancel each other.
    m_runAction = action(file, "mnuRun",
                         tr("&Run") + QLatin1Char('\t') +
                             QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText));
    connect(m_runAction, &QAction::triggered, this, &MainWindow::runBatch);
    m_clearAction = action(file, "mnuClearBatch", tr("&Clear Batch..."));
    connect(m_clearAction, &QAction::triggered, this, &MainWindow::confirmClearBatch);
    file->addSeparator();
    QAction* exit = action(file, "mnuExit", tr("E&xit"));
    // Load, Save and Delete do not open a dialog here; they emit storedBatchDialogRequested with
    // the kind of dialog they ask for.
    const std::pair<const QAction*, StoredBatchDialog> stored[] = {
        {m_loadAction, StoredBatchDialog::Select},
        {m_saveAction, StoredBatchDialog::Save},
        {m_deleteAction, StoredBatchDialog::Delete}};
    for (const auto& entry : stored) {
        const StoredBatchDialog which = entry.second;
        // which is captured by value, so each action emits its own kind.
        connect(entry.first, &QAction::triggered, this,
                [this, which] { emit storedBatchDialogRequested(which); });
    }
    connect(exit, &QAction::triggered, this, &MainWindow::exitProgram);

    // The help documents and the "&Help" menu belong to the help windows.
    addHelpMenus(bar, this, m_appDir);
}

QWidget* MainWindow::buildIntake()
{
    QGroupBox* intake = frame("Frame4", tr("INTAKE"), this);
    auto* layout = new QGridLayout(intake);
    // The nuclide frame spans both columns above subjects and routes and gets three parts of the
    // height to their two.
    layout->addWidget(buildNuclides(intake), 0, 0, 1, 2);
    layout->addWidget(buildSubjects(intake), 1, 0);
    layout->addWidget(buildRoutes(intake), 1, 1);
    layout->setRowStretch(0, 3);
    layout->setRowStretch(1, 2);
    return intake;
}

QWidget* MainWindow::buildNuclides(QWidget* parent)
{
    QGroupBox* nuclides = frame("Frame1", tr("Radionuclides"), parent);
    auto* nl = new QGridLayout(nuclides);
    auto* nameLabel = named(new QLabel(tr("Radionuclide  (eg Co-60):"), nuclides), "lblNuclideName");
    m_name = named(new QLineEdit(nuclides), "txtNuclideName");
    nameLabel->setBuddy(m_name);
    m_name->setMaximumWidth(160);
    auto* label1 = named(new QLabel(nuclides), "Label1");
    // Empty until showNameHint puts the catalogue hint beside the box in words.
    m_nameHint = label1;
    m_catalogue = named(new QTreeView(nuclides), "ListView1");
    m_catalogue->setModel(m_model.catalogueModel());
    m_catalogue->setToolTip(tr("Doubleclick to select a radionuclide"));
    m_catalogue->setAccessibleName(tr("Radionuclides"));
    m_catalogue->setRootIsDecorated(false);
    m_catalogue->setUniformRowHeights(true);
    m_catalogue->setSortingEnabled(false);
    m_catalogue->setSelectionMode(QAbstractItemView::SingleSelection);
    m_catalogue->setAllColumnsShowFocus(true);
    m_catalogue->header()->setSectionsClickable(false);
    m_catalogue->header()->setStretchLastSection(true);
    m_catalogue->setColumnWidth(0, 40);
    m_catalogue->setColumnWidth(1, 120);
    m_catalogue->setColumnWidth(2, 60);
    m_catalogue->setColumnWidth(3, 55);
    nl->addWidget(nameLabel, 0, 0);
    nl->addWidget(m_name, 0, 1);
    nl->addWidget(label1, 0, 2);
    nl->addWidget(m_catalogue, 1, 0, 1, 3);
    nl->setColumnStretch(2, 1);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Every edit, whether typed or set back by the model, reaches the model; showNameHint then
        // changes the box's look only when the name crosses the catalogue's edge.
        m_model.setNuclideName(text);
        showNameHint();
    });
    // Enter in the name box or on a catalogue row adds the request, as "Add" does.
    connect(m_name, &QLineEdit::returnPressed, this,
            [this] { MessageBox::error(m_model.addRequest(), this); });
    // eventFilter takes Return and Enter on the catalogue, which add the current row.
    m_catalogue->installEventFilter(this);
    // The view's zero-based row plus one gives the model's row.
    connect(m_catalogue, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { m_model.pickRow(index.row() + 1); });
    connect(m_catalogue->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                // Moving through the catalogue with the keys picks rows as clicks do; the
                // row the lookup selected is the model's own and is not picked again.
                if (index.isValid() && index.row() + 1 != m_model.selectedRow()) {
                    // Example: the lookup selects model row 5, the view's current row becomes 4,
                    // and 4 + 1 equals selectedRow, so that row is not picked a second time.
                    m_model.pickRow(index.row() + 1);
                }
            });
    connect(m_catalogue, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // Picks the row and adds the request in one step; whatever the model replies goes to the
        // error box.
        MessageBox::error(m_model.pickRowAndAdd(index.row() + 1), this);
    });
    return nuclides;
}

QWidget* MainWindow::buildSubjects(QWidget* parent)
{
    QGroupBox* subjects = frame("Frame2", tr("Subject(s)"), parent);
    auto* sl = new QGridLayout(subjects);
    m_occupational = named(new QCheckBox(tr("Adult Worker"), subjects), "chkOccupational");
    m_environmental = named(new QCheckBox(tr("Public"), subjects), "chkEnvironmental");
    auto* ageLabel = named(new QLabel(tr("Ages at intake:"), subjects), "lblAgeGroup");
    m_ages = selectionList("lstAges", tr("Click to toggle 'select/deselect' the ages."), m_model.agesModel(),
                           subjects);
    nameAfter(ageLabel, m_ages);
    sl->addWidget(m_occupational, 0, 0);
    sl->addWidget(m_environmental, 0, 1);
    sl->addWidget(ageLabel, 1, 0, 1, 2);
    sl->addWidget(m_ages, 2, 0, 1, 2);

    // clicked comes only from the user, so setChecked in showSelection feeds nothing back; the
    // model's change returns through Selection::changed.
    connect(m_occupational, &QCheckBox::clicked, this,
            [this](bool on) { runInterlock([this, on] { m_model.selection().setOccupational(on); }); });
    connect(m_environmental, &QCheckBox::clicked, this,
            [this](bool on) { runInterlock([this, on] { m_model.selection().setEnvironmental(on); }); });
    return subjects;
}

QWidget* MainWindow::buildRoutes(QWidget* parent)
{
    QGroupBox* routes = frame("Frame3", tr("Intake Route(s)"), parent);
    auto* rl = new QGridLayout(routes);
    m_inhalation = named(new QCheckBox(tr("Inhalation"), routes), "chkInhalation");
    m_ingestion = named(new QCheckBox(tr("Ingestion"), routes), "chkIngestion");
    auto* amadLabel = named(new QLabel(tr("Aerosol size (AMAD):"), routes), "lblAerosolAMAD");
    amadLabel->setToolTip(tr("See General Info Help for the relationship to AMTD."));
    m_sizes = selectionList("lstParticleSizes", tr("Click to toggle 'select/deselect' the AMADs."),
                            m_model.sizesModel(), routes);
    nameAfter(amadLabel, m_sizes);
    rl->addWidget(m_inhalation, 0, 0);
    rl->addWidget(m_ingestion, 0, 1);
    rl->addWidget(amadLabel, 1, 0, 1, 2);
    rl->addWidget(m_sizes, 2, 0, 1, 2);

    connect(m_inhalation, &QCheckBox::clicked, this,
            [this](bool on) { runInterlock([this, on] { m_model.selection().setInhalation(on); }); });
    // Ingestion is set directly, not through runInterlock, so toggling it scrolls no list.
    connect(m_ingestion, &QCheckBox::clicked, this,
            [this](bool on) { m_model.selection().setIngestion(on); });
    return routes;
}

QWidget* MainWindow::buildOutput()
{
    QGroupBox* output = frame("Frame5", tr("OUTPUT"), this);
    auto* layout = new QVBoxLayout(output);

    QGroupBox* times = frame("frameTimes", tr("Number of Periods"), output);
    auto* tl = new QGridLayout(times);
    m_timeGroup = new QButtonGroup(this);
    // Each option's id is its mode's enum value, the same value the idClicked handlers below turn
    // back into a mode.
    tl->addWidget(option("radTimeTen", tr("All"), tr("All ten integration periods."), m_timeGroup,
                         int(Selection::PeriodMode::All), times),
                  0, 0);
    tl->addWidget(option("radTimeFive", tr("Five"),
                         tr("Five periods of integration: to 7 d, 30 d, 1 y, 10 y and to age 70 y."),
                         m_timeGroup, int(Selection::PeriodMode::Five), times),
                  0, 1);
    tl->addWidget(option("radTimeCust", tr("Custom"), tr("User select integration periods of interest."),
                         m_timeGroup, int(Selection::PeriodMode::Custom), times),
                  0, 2);
    m_times = selectionList("lstTimes", tr("Click to toggle 'select/deselect' the integration periods"),
                            m_model.timesModel(), times);
    m_times->setAccessibleName(tr("Integration periods"));
    tl->addWidget(m_times, 1, 0, 1, 3);

    QGroupBox* organs = frame("frameOrgans", tr("Organs / Tissues"), output);
    auto* ol = new QGridLayout(organs);
    m_organGroup = new QButtonGroup(this);
    ol->addWidget(option("radOrgansAll", tr("All"), tr("Standard set of organs/tissues. "), m_organGroup,
                         int(Selection::OrganMode::All), organs),
                  0, 0);
    ol->addWidget(option("radOrgansPart", tr("with wT"), tr("Organ/tissues with tissue weighting factors."),
                         m_organGroup, int(Selection::OrganMode::WithWT), organs),
                  0, 1);
    ol->addWidget(option("radOrgansCust", tr("Custom"), tr("User selected organs/tissues of interest."),
                         m_organGroup, int(Selection::OrganMode::Custom), organs),
                  0, 2);
    m_organs = selectionList("lstOrgans", tr("Click to toggle 'select/deselect' the organs/tissues."),
                             m_model.organsModel(), organs);
    m_organs->setAccessibleName(tr("Organs / Tissues"));
    ol->addWidget(m_organs, 1, 0, 1, 3);

    QGroupBox* units = frame("frameUnits", tr("Units"), output);
    auto* ul = new QHBoxLayout(units);
    m_unitGroup = new QButtonGroup(this);
    ul->addWidget(option("radUnitsSieverts", tr("Sievert(Sv)"), QString(), m_unitGroup,
                         int(Selection::Unit::Sv), units));
    ul->addWidget(
        option("radUnitsGrays", tr("Gray (Gy)"), QString(), m_unitGroup, int(Selection::Unit::Gy), units));
    ul->addStretch(1);

    // The organs list is the long one: 35 rows against 10 periods.
    layout->addWidget(times, 1);
    layout->addWidget(organs, 2);
    layout->addWidget(units, 0);

    connect(m_timeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        // Period and organ modes go through runInterlock, so the lists scroll to what the new mode
        // selects; a change of unit scrolls nothing.
        runInterlock([this, id] { m_model.selection().setPeriodMode(Selection::PeriodMode(id)); });
    });
    connect(m_organGroup, &QButtonGroup::idClicked, this, [this](int id) {
        runInterlock([this, id] { m_model.selection().setOrganMode(Selection::OrganMode(id)); });
    });
    connect(m_unitGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_model.selection().setUnit(Selection::Unit(id)); });
    return output;
}

QWidget* MainWindow::buildBatch()
{
    QGroupBox* batch = frame("Frame7", QString(), this);
    auto* layout = new QVBoxLayout(batch);
    auto* loadButton = named(new QPushButton(tr("Load"), batch), "cmdLoad");
    m_saveButton = named(new QPushButton(tr("Save"), batch), "cmdSave");
    auto* deleteButton = named(new QPushButton(tr("Delete"), batch), "cmdDelete");
    auto* add = named(new QPushButton(tr("Add"), batch), "cmdAdd");
    auto* remove = named(new QPushButton(tr("Remove"), batch), "cmdRemove");
    m_clearButton = named(new QPushButton(tr("Clear"), batch), "cmdClear");
    // The stored batches and the lines of this batch have look-alike buttons side by side.
    loadButton->setToolTip(tr("Load a stored batch (replaces the lines below)"));
    m_saveButton->setToolTip(tr("Store the lines below as a named batch"));
    deleteButton->setToolTip(tr("Delete a stored batch"));
    add->setToolTip(tr("Add the composed request as a line of the batch"));
    remove->setToolTip(tr("Remove the chosen lines of the batch (Del)"));
    m_clearButton->setToolTip(tr("Remove every line of the batch"));
    // Two rows of buttons keep the window usable on an 800 x 600 screen.
    auto* buttons = new QGridLayout;
    auto* batchLabel = named(new QLabel(tr("Batch File:"), batch), "lblBatchFile");
    buttons->addWidget(batchLabel, 0, 0);
    buttons->addWidget(loadButton, 0, 1);
    buttons->addWidget(m_saveButton, 0, 2);
    buttons->addWidget(deleteButton, 0, 3);
    buttons->addWidget(named(new QLabel(tr("Command Line: "), batch), "lblAddRemove"), 1, 0);
    buttons->addWidget(add, 1, 1);
    buttons->addWidget(remove, 1, 2);
    buttons->addWidget(m_clearButton, 1, 3);
    buttons->setColumnStretch(4, 1);
    layout->addLayout(buttons);
    BatchModel& lines = m_model.batch();
    // Both views show the one list of lines, each its own column, through
    // its one selection: a click chooses the whole line.
    m_batchViewer = named(new QListView(batch), "lstBatchFileViewer");
    m_batchViewer->setModel(&lines);
    m_batchViewer->setModelColumn(BatchModel::ViewerColumn);
    m_batchViewer->setSelectionModel(lines.selectionModel());
    m_batchViewer->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Ctrl+A, Shift and Ctrl clicks choose several lines for one Remove.
    m_batchViewer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_batchViewer->setUniformItemSizes(true);
    m_batchViewer->setMinimumHeight(60);
    nameAfter(batchLabel, m_batchViewer);
    layout->addWidget(m_batchViewer);
    // Said at Run when no line can hold a value; the run goes on, the engine says why.
    m_batchNotice = named(new QLabel(batch), "lblBatchNotice");
    m_batchNotice->setWordWrap(true);
    // Selectable, so the notice's words can be copied.
    m_batchNotice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_batchNotice->hide();
    layout->addWidget(m_batchNotice);
    // The command lines themselves are kept beside the viewer lines but not shown.
    m_batchFile = named(new QListView(batch), "lstBatchFile");
    m_batchFile->setModel(&lines);
    m_batchFile->setModelColumn(BatchModel::CommandColumn);
    m_batchFile->setSelectionModel(lines.selectionModel());
    m_batchFile->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_batchFile->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_batchFile->hide();

    connect(add, &QPushButton::clicked, this, [this] { MessageBox::error(m_model.addRequest(), this); });
    connect(remove, &QPushButton::clicked, this, [this] { m_model.removeRequest(); });
    auto* deleteKey = new QShortcut(QKeySequence::Delete, m_batchViewer);
    // Active only while the viewer has the focus, so Delete in the name box still deletes text.
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] { m_model.removeRequest(); });
    connect(m_clearButton, &QPushButton::clicked, this, &MainWindow::confirmClearBatch);
    // Both signals have the same parameters, so one loop connects each of them to the same slot.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(&lines, signal, this, &MainWindow::showEnabled);
    }
    connect(&lines, &QAbstractItemModel::modelReset, this, &MainWindow::showEnabled);
    // A changed batch is another batch: what was said of the old one no longer holds.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(&lines, signal, this, [this] { showBatchNotice(QString()); });
    }
    connect(&lines, &QAbstractItemModel::modelReset, this, [this] { showBatchNotice(QString()); });
    // The buttons trigger the menu actions, so a button and its menu item run the same handler.
    connect(loadButton, &QPushButton::clicked, m_loadAction, &QAction::trigger);
    connect(m_saveButton, &QPushButton::clicked, m_saveAction, &QAction::trigger);
    connect(deleteButton, &QPushButton::clicked, m_deleteAction, &QAction::trigger);
    return batch;
}

QWidget* MainWindow::buildRun()
{
    QGroupBox* run = frame("Frame6", QString(), this);
    auto* layout = new QGridLayout(run);
    m_run_button = named(new QPushButton(tr("Run"), run), "butRunFortran");
    m_run_button->setMinimumHeight(40);
    auto* tag = named(new QLabel(tr("Status :"), run), "lblStatusTag");
    m_status = named(new QLabel(tr("Idle"), run), "lblStatus");
    // Without auto-fill, the palette's window colour would not be painted behind the label.
    m_status->setAutoFillBackground(true);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_status->setPalette(palette);
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setMinimumWidth(90);
    // The label's name is its text, the state; what it is the state of is its description.
    m_status->setAccessibleDescription(spokenCaption(tag->text()));
    layout->addWidget(m_run_button, 0, 0, 1, 2);
    layout->addWidget(tag, 1, 0);
    layout->addWidget(m_status, 1, 1);
    layout->setRowStretch(2, 1);
    connect(m_run_button, &QPushButton::clicked, this, &MainWindow::runBatch);
    m_run_button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_run_button->setToolTip(tr("Run the batch through the dose engine (Ctrl+R)"));
    return run;
}

void MainWindow::runBatch()
{
    // The notice is set before the run starts; an empty notice hides the label.
    showBatchNotice(m_model.noValueNotice());
    m_run->runBatch();
}

void MainWindow::showBatchNotice(const QString& text)
{
    m_batchNotice->setText(text);
    m_batchNotice->setVisible(!text.isEmpty());
}

void MainWindow::prepare()
{
    // Runs once only: load calls prepare too, so when prepare already ran while the splash was up,
    // the later call does nothing.
    if (m_prepared) {
        return;
    }
    m_prepared = true;
    m_model.loadCatalogue();
    // While the splash is up: the table is read once, for the marks of the lists.
    m_model.loadCoverage(m_appDir);
    m_model.selection().fillLists();
    // The name is taken from row 1 and then cleared, first in the model and then in the box, whose
    // textChanged, if the text changes, reports the empty text back to the model.
    m_model.setNameFromRow(1);
    m_model.setNuclideName(QString());
    m_name->clear();
    m_model.selection().applyStartState();
    // Called directly as well, so the boxes match the start state even if applyStartState reports
    // no change.
    showSelection();
}

void MainWindow::load()
{
    // Example: a primary screen 640 pixels wide gets the window maximized; any other width keeps
    // the size already set.
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->size().width() == 640) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // prepare does nothing when it ran before. The zero-time shot after startupTipRequested runs
    // once the events already queued, the showing of the window among them, are handled.
    prepare();
    emit startupTipRequested();
    // Once the window is shown and the lists have their final sizes.
    QTimer::singleShot(0, this, &MainWindow::scrollSelectionsIntoView);
    // An empty batch starts with Save disabled; showEnabled below puts that on both the button and
    // the menu item.
    if (m_model.batch().isEmpty()) {
        m_model.batch().setSaveEnabled(false);
    }
    showSelection();
    showEnabled();
    // The first thing a user does is name the nuclide.
    m_name->setFocus();
}

void MainWindow::showSelection()
{
    // Setting a box or an option does not report a click; the lists follow
    // their own models.
    const Selection& s = m_model.selection();
    m_occupational->setChecked(s.occupational);
    m_environmental->setChecked(s.environmental);
    m_inhalation->setChecked(s.inhalation);
    m_ingestion->setChecked(s.ingestion);
    // Each button is found by its enum's int value, the id it was given in buildOutput.
    m_timeGroup->button(int(s.periodMode))->setChecked(true);
    m_organGroup->button(int(s.organMode))->setChecked(true);
    m_unitGroup->button(int(s.unit))->setChecked(true);
}

void MainWindow::runInterlock(const std::function<void()>& click)
{
    // The click's setter runs first, so the scroll sees the lists as the change left them.
    click();
    // What an interlock selects is brought into view, even when it was
    // selected before; a toggle of the user's own is where the user looks.
    scrollSelectionsIntoView();
}

void MainWindow::scrollSelectionsIntoView()
{
    for (QListView* list : {m_ages, m_sizes, m_times, m_organs}) {
        scrollToFirstSelected(list);
    }
}

void MainWindow::showNameHint()
{
    const bool outside = m_model.nameOutsideCatalogue();
    // The box's outsideCatalogue property holds the last state shown, and an unchanged state
    // returns early. Two keystrokes that both leave the name outside the catalogue therefore
    // change the look and announce only at the first.
    if (outside == m_name->property("outsideCatalogue").toBool()) {
        return;
    }
    m_name->setProperty("outsideCatalogue", outside);
    if (outside) {
        QPalette palette = m_name->palette();
        palette.setColor(QPalette::Base, QColor(255, 220, 160));
        palette.setColor(QPalette::Text, Qt::black);
        m_name->setPalette(palette);
        m_name->setToolTip(tr("Not in the catalogue"));
    } else {
        // A default palette gives the box the style's colours back; the empty tooltip also empties
        // the hint label.
        m_name->setPalette(QPalette());
        m_name->setToolTip(QString());
    }
    // Said in words beside the box too, for those who cannot tell the colour.
    m_nameHint->setText(m_name->toolTip());
    announce(m_name, m_name->toolTip());
}

void MainWindow::addShortcuts()
{
    // Actions are looked up by object name; a name with no action is skipped.
    const struct
    {
        const char* name;
        QKeySequence keys;
    } shortcuts[] = {
        {"mnuLoad", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"mnuSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnuExit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"mnuImportant", QKeySequence(Qt::Key_F1)},
    };
    for (const auto& entry : shortcuts) {
        if (auto* action = findChild<QAction*>(QString::fromLatin1(entry.name))) {
            action->setShortcut(entry.keys);
        }
    }
    pressButtonsOnEnter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter on the catalogue are consumed even when there is no current row, so the
        // key goes no further; every other key and event takes the normal way.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_catalogue) {
                if (const QModelIndex current = m_catalogue->currentIndex(); current.isValid()) {
                    MessageBox::error(m_model.pickRowAndAdd(current.row() + 1), this);
                }
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::restorePlace()
{
    // Read from the user-scope settings under userSettingsName(), the same store rememberPlace
    // writes to.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, userSettingsName());
    const QRect saved(settings.value(placeKey("Position")).toPoint(),
                      settings.value(placeKey("Size")).toSize());
    // No stored size reads as an invalid one, so on a first start the window keeps its default
    // place.
    if (saved.width() <= 0 || saved.height() <= 0) {
        return;
    }
    // Never smaller than the layout's minimum size hint, whatever was stored.
    resize(saved.size().expandedTo(minimumSizeHint()));
    move(saved.topLeft());
    // A place on a screen that has gone or shrunk is brought back onto the screens there are.
    keepOnScreens(this);
    // Maximizing after the normal place is set keeps that place for when the window is restored.
    if (settings.value(placeKey("Maximized")).toBool()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void MainWindow::rememberPlace() const
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, userSettingsName());
    // While the window is maximized its normal geometry is stored, so the next start gets a usable
    // place and maximizes on top of it.
    const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
    settings.setValue(placeKey("Position"), normal.topLeft());
    settings.setValue(placeKey("Size"), normal.size());
    settings.setValue(placeKey("Maximized"), isMaximized());
}

void MainWindow::showEnabled()
{
    // The button and the menu item are set from the same flag, being two ways to one action; Clear
    // follows whether the batch has any lines.
    m_run_button->setEnabled(m_model.batch().runEnabled());
    m_saveButton->setEnabled(m_model.batch().saveEnabled());
    m_saveAction->setEnabled(m_model.batch().saveEnabled());
    m_runAction->setEnabled(m_model.batch().runEnabled());
    const bool lines = !m_model.batch().isEmpty();
    m_clearButton->setEnabled(lines);
    m_clearAction->setEnabled(lines);
}

void MainWindow::confirmClearBatch()
{
    const int count = m_model.batch().size();
    if (count == 0) {
        return;
    }
    // Example: with 3 lines the question is "Remove all 3 lines of the batch?"; a single line gets
    // its own singular text.
    const QString text = count == 1 ? tr("Remove the 1 line of the batch?")
                                    : tr("Remove all %1 lines of the batch?").arg(count);
    // No is the default, so Enter alone leaves the batch as it is.
    const auto answer = MessageBox::show(text, tr("Clear Batch"), MessageBox::Question,
                                         {MessageBox::Yes, MessageBox::No}, MessageBox::No, this);
    if (answer == MessageBox::Yes) {
        m_model.clearBatch();
    }
}

void MainWindow::showRunState(RunCycle::State state)
{
    switch (state) {
    case RunCycle::State::Idle:
        m_status->setText(tr("Idle"));
        break;
    case RunCycle::State::Running:
        m_status->setText(tr("Running"));
        break;
    case RunCycle::State::Finished:
        m_status->setText(tr("Finished"));
        break;
    }
    announce(m_status, m_status->text());
}

// Once a run has begun the pointer is the program's for good: an hourglass
// while it runs, the arrow over everything after.
void MainWindow::showPointer(bool busy)
{
    const QCursor shape(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    // Qt keeps override cursors on a stack: one is pushed the first time and changed after that,
    // so the destructor's single restore takes it off.
    if (m_overrideCursor) {
        QApplication::changeOverrideCursor(shape);
    } else {
        QApplication::setOverrideCursor(shape);
        m_overrideCursor = true;
    }
}

void MainWindow::exitProgram()
{
    // The place is stored before the file steps, because the first path below quits without a
    // close.
    rememberPlace();
    if (!startup::exitFileSteps(m_appDir)) {
        // Nothing to delete (no finished run) ends the program at once.
        m_ending = true;
        // m_ending, set just above, keeps a later closeEvent from storing the place again and from
        // running closeAllWindows.
        QCoreApplication::exit(0);
        return;
    }
    // close leads to closeEvent, which closes the other windows and quits.
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // After exitProgram's quick path the place has already been stored.
    if (!m_ending) {
        rememberPlace();
    }
    closeAllWindows();
    event->accept();
}

void MainWindow::closeAllWindows()
{
    // Runs once: m_ending blocks a second entry.
    if (m_ending) {
        return;
    }
    m_ending = true;
    // Windows are closed in the order windowsInShutdownOrder gives, skipping this window's own
    // name, as it is already closing.
    for (const QString& name : windowsInShutdownOrder()) {
        if (name == objectName()) {
            continue;
        }
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            // Of the top-level windows with that name, the first not marked WA_DontShowOnScreen is
            // closed, and only that one.
            if (w->objectName() == name && !w->testAttribute(Qt::WA_DontShowOnScreen)) {
                w->close();
                break;
            }
        }
    }
    // The quit is explicit because main sets the application not to quit when its last window
    // closes.
    QCoreApplication::exit(0);
}

} // namespace kvor::ui
