#pragma once

#include "results/resultsdocument.h"
#include "results/ui/resultwindows.h"
#include "store/ui/storedialogs.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>

namespace kvor::ui {

class MainWindow;
class SplashWindow;

// The program's start as the user sees it: the splash window now, and when its
// second is up the main window with its shell, loaded and shown. `problems`,
// when not empty, is said once the main window is there; `shown` is told the
// main window. Both windows delete themselves on closing.
SplashWindow* startWindows(const QString& appDir, const QString& problems,
                           const std::function<void(MainWindow*)>& shown = {});

// Owns the main window's wiring to the windows of the other subsystems: the
// result-set viewer and its save dialog, the stored-batch dialogs and the
// start-up tip. It opens them when the main window asks and closes the viewer
// when the run cycle says so. It is the main window's child, so it lives as
// long as that window.
class Shell : public QObject
{
    Q_OBJECT
public:
    explicit Shell(MainWindow& main);

private:
    void openStoredBatchDialog(kvor::ui::StoredBatchDialog which);
    // File, Open Results…, the recent results files and drops on the main window.
    void addResultsOpening();

    QPointer<MainWindow> m_main;
    ResultWindows m_results;
    results::RecentResultsFiles m_recentResults;
    // The stored-batch dialogs (load, save, delete) while one is shown.
    QPointer<QDialog> m_storedBatchDialogs[3];
};

} // namespace kvor::ui
