#pragma once

#include "request/requestmodel.h"
#include "run/runcycle.h"
#include "store/ui/storedialogs.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace kvor::ui {

// The main window (objectName FormMain): composes requests into a batch and runs it. It only shows
// the request model and the run cycle and forwards the user's clicks.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The size the window opens at before it is fitted to the screen.
    static QSize defaultSize();
    explicit MainWindow(const QString& appDir, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The first half of the window's loading, which shows nothing: the
    // catalogue, the lists and the start selection. It may run while the
    // splash is still up.
    void prepare();
    // The window's loading: what prepare does unless done already, the
    // start-up instructions, and "Save" disabled while the batch is empty.
    void load();

    RequestModel& model() { return m_model; }
    RunCycle& runCycle() { return *m_run; }
    QString appDir() const { return m_appDir; }

    // Ends the program the way the File menu's Exit does (mnuExit).
    void exitProgram();

signals:
    // The windows of the other subsystems, asked for so that this window does
    // not depend on them.
    void startupTipRequested();
    void storedBatchDialogRequested(kvor::ui::StoredBatchDialog which);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildIntake();
    QWidget* buildNuclides(QWidget* parent);
    QWidget* buildSubjects(QWidget* parent);
    QWidget* buildRoutes(QWidget* parent);
    QWidget* buildOutput();
    QWidget* buildBatch();
    QWidget* buildRun();
    void showSelection();
    void showEnabled();
    // Asks, naming how many lines go, before the batch is emptied.
    void confirmClearBatch();
    void showRunState(kvor::RunCycle::State state);
    // Run (butRunFortran, mnuRun), saying first when no line of the batch can hold a value.
    void runBatch();
    void showBatchNotice(const QString& text);
    void showPointer(bool busy);
    void runInterlock(const std::function<void()>& click);
    void scrollSelectionsIntoView();
    void showNameHint();
    void addShortcuts();
    void restorePlace();
    void rememberPlace() const;
    void closeAllWindows();

    QString m_appDir;
    RequestModel m_model;
    RunCycle* m_run = nullptr;
    bool m_overrideCursor = false;
    bool m_ending = false;
    bool m_prepared = false;

    QTreeView* m_catalogue = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_occupational = nullptr;
    QCheckBox* m_environmental = nullptr;
    QCheckBox* m_inhalation = nullptr;
    QCheckBox* m_ingestion = nullptr;
    QListView* m_ages = nullptr;
    QListView* m_sizes = nullptr;
    QListView* m_times = nullptr;
    QListView* m_organs = nullptr;
    QButtonGroup* m_timeGroup = nullptr;
    QButtonGroup* m_organGroup = nullptr;
    QButtonGroup* m_unitGroup = nullptr;
    QListView* m_batchFile = nullptr;
    QListView* m_batchViewer = nullptr;
    QPushButton* m_run_button = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QAction* m_runAction = nullptr;
    QAction* m_clearAction = nullptr;
    QAction* m_loadAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_batchNotice = nullptr;
    QLabel* m_nameHint = nullptr;
};

} // namespace kvor::ui
