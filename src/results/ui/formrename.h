/*
 * Declares the Save File window, a widget that owns a SaveResultsModel and shows a name field,
 * file and folder lists, a pattern combo, a drive combo and a folder label. Its private handlers
 * react to those controls, while showFolder and showFiles redraw the lists. model() hands callers
 * that model by reference.
 */
#pragma once

#include "results/savedialog.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kvor::ui {

// "Save File": picks a drive, folder and name and copies the results file there.
class FormRename : public QWidget
{
    Q_OBJECT
public:
    explicit FormRename(const QString& appDir, QWidget* parent = nullptr);

    results::SaveResultsModel& model() { return m_model; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void cmdSave_Click();
    void cmdCancel_Click();
    void Combo1_Click();
    void Dir1_Change(const QString& folder);
    void Drive1_Change();
    void File1_DblClick(const QString& name);

    void showFolder();
    void showFiles();

    results::SaveResultsModel m_model;
    QLineEdit* m_text1 = nullptr;
    QListWidget* m_files = nullptr;
    QListWidget* m_dirs = nullptr;
    QComboBox* m_patterns = nullptr;
    QComboBox* m_drives = nullptr;
    QLabel* m_lblDir1 = nullptr;
    bool m_placed = false;
};

} // namespace kvor::ui
