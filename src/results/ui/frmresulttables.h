#pragma once

#include "results/resultviewer.h"

#include <QMainWindow>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kvor::ui {

// The result-set viewer: shows one set of the results file at a time and
// forwards navigation, printing, saving and closing.
class FrmResultTables : public QMainWindow
{
    Q_OBJECT
public:
    FrmResultTables(const QString& appDir, QWidget* mainWindow);

    // Counts the sets, shows set 1, shows the window.
    void load();

    results::ResultViewerModel& model() { return m_model; }
    const QString& appDir() const { return m_appDir; }

    void PrintResults();
    void openSaveDialog();
    void CloseViewer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Operation = bool (results::ResultViewerModel::*)();
    void navigate(Operation operation);
    void refresh();
    void applyGrid();
    void layoutOnResize();

    QString m_appDir;
    QPointer<QWidget> m_mainWindow;
    results::ResultViewerModel m_model;
    int m_gridRevisionShown = 0;

    QWidget* m_client = nullptr;
    QLabel* m_titles[4] = {};
    QFrame* m_line = nullptr;
    QTableWidget* m_grid = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_numbers = nullptr;
    QPushButton* m_close = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
};

} // namespace kvor::ui
