#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kvor::ui {

class ResultViewerWindow;
class SaveResultsDialog;

// The result-set viewer and its save dialog, each open at most once: opening
// an open one brings it forward. The pointers are the memory; they clear as
// the windows close.
class ResultWindows : public QObject
{
    Q_OBJECT
public:
    explicit ResultWindows(QObject* parent = nullptr);

    // Opens the result-set viewer frmResultTables on the results file of the
    // application folder: counts the sets, shows set 1 and shows the window,
    // not modal. An open viewer is unloaded first.
    void loadViewer(const QString& appDir, QWidget* mainWindow);

    // Opens a results file kept from an earlier run: in the open viewer, or
    // in a viewer loaded for it. A file refused is told over the viewer (or
    // the main window) and changes nothing.
    void openResultsFile(const QString& appDir, QWidget* mainWindow, const QString& path);
    // Asks for a results file over `mainWindow` and opens it.
    void chooseResultsFile(const QString& appDir, QWidget* mainWindow);

    // Closes an open viewer without deleting the results file (a new run, the
    // program's shutdown).
    void unloadViewer();

    // Shows FormRename over the viewer, or brings the open one forward with
    // its fields as they are.
    void showSaveDialog(const QString& appDir);

    // The open windows; null when closed.
    ResultViewerWindow* viewer() const;
    SaveResultsDialog* saveDialog() const;

signals:
    // The viewer's Help menu: the print/save instructions over `parent`.
    void printInstructionsRequested(QWidget* parent);
    // F1 and the Help menu's pages: a page of the general help.
    void helpPageRequested(const QString& page);

private:
    ResultViewerWindow* makeViewer(const QString& appDir, QWidget* mainWindow);

    QPointer<ResultViewerWindow> m_viewer;
    QPointer<SaveResultsDialog> m_saveDialog;
    QPointer<QWidget> m_mainWindow;
};

} // namespace kvor::ui
