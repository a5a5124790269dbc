#pragma once

#include "results/savedialog.h"

#include <QPointer>
#include <QStringListModel>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace kvor::ui {

// "Save File": picks a drive, folder and name and copies the results file there.
class SaveResultsDialog : public QWidget
{
    Q_OBJECT
public:
    explicit SaveResultsDialog(const QString& appDir, QWidget* parent = nullptr);

    results::SaveResultsModel& model() { return m_model; }

    // The windows it saves from: it sits over the viewer, or over the main
    // window once the viewer is gone, and hands the focus back to it.
    void setOwners(QWidget* viewer, QWidget* mainWindow);

signals:
    // The dialog closed (it is deleted later).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QFrame* buildFrame();
    void connectControls();

    // cmdSave, or Enter in Text1.
    void saveCopy();
    // cmdCancel, or Esc.
    void dismiss();
    // Combo1.
    void choosePattern();
    // Dir1.
    void chooseFolder(const QString& folder);
    // Drive1.
    void chooseDrive();
    // A double click in File1.
    void pickFile(const QString& name);

    // The viewer while it is there, else the main window.
    QWidget* owner() const;
    void showFolder();
    void showFiles();

    results::SaveResultsModel m_model;
    QLineEdit* m_text1 = nullptr;
    QStringListModel m_fileNames;
    results::FolderListModel m_folders;
    QListView* m_files = nullptr;
    QListView* m_dirs = nullptr;
    QComboBox* m_patterns = nullptr;
    QComboBox* m_drives = nullptr;
    QLabel* m_lblDir1 = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_placed = false;
    QPointer<QWidget> m_viewer;
    QPointer<QWidget> m_mainWindow;
};

} // namespace kvor::ui
