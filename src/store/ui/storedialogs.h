#pragma once

#include "store/settingsstore.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringListModel>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace kvor {
class BatchModel;
}

namespace kvor::ui {

enum class StoredBatchDialog
{
    Select,
    Save,
    Delete
};

// Opens one of the stored-batch dialogs modally over `parent` (the File menu's
// Load, Save and Delete and the buttons beside the batch). The settings file is
// read first; when that fails the message is shown and nothing opens. `open`,
// where given, remembers the dialog while it is shown: one already open there
// (only possible while it is being shown) is brought forward instead.
void openStoredBatchDialog(StoredBatchDialog which, const QString& appDir, kvor::BatchModel& batch,
                           QWidget* parent, QPointer<QDialog>* open = nullptr);

// What the three dialogs share: the store read afresh on opening and the list
// of the stored batches' comments. The store decides; the dialogs show its
// failures, parented to themselves, and close when it has done its part.
class StoredBatchDialogBase : public QDialog
{
    Q_OBJECT
public:
    // The load step: reads the settings file and fills the list. False after
    // the read-failure messages; the dialog is then not to be shown.
    bool load();

    SettingsStore& store() { return m_store; }

protected:
    StoredBatchDialogBase(const QString& name, const QString& caption, const QString& appDir,
                          QWidget* parent);

    // Makes a click on an entry, or Enter or Space on the current one, call
    // entryChosen().
    void chooseEntries();
    virtual void entryChosen() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The reasons of the store's failure, then `closing`, the dialog's own
    // word on what did not happen.
    void showFailure(const Status& failure, const QString& closing);

    // The row of the current comment, -1 when there is none.
    int chosenRow() const;

    QStringListModel* m_comments = nullptr;
    QListView* m_list = nullptr;
    QPushButton* m_cancel = nullptr;
    SettingsStore m_store;
};

// frmSelectBatchFile: a click on a comment puts that batch back into the main window.
class SelectBatchFileDialog : public StoredBatchDialogBase
{
    Q_OBJECT
public:
    SelectBatchFileDialog(const QString& appDir, kvor::BatchModel& batch, QWidget* parent = nullptr);

public slots:
    // Answers a click on an entry of lstDisplayBatchNames.
    void loadChosenBatch();

protected:
    void entryChosen() override { loadChosenBatch(); }

private:
    kvor::BatchModel& m_batch;
};

// frmSaveBatchFile: stores the main window's batch under a new comment.
class SaveBatchFileDialog : public StoredBatchDialogBase
{
    Q_OBJECT
public:
    SaveBatchFileDialog(const QString& appDir, const kvor::BatchModel& batch, QWidget* parent = nullptr);

public slots:
    // Answers cmdSave.
    void saveBatch();

private:
    const kvor::BatchModel& m_batch;
    QLineEdit* m_fileName = nullptr;
};

// frmDelBatchFile: a click on a comment deletes that batch after confirmation.
class DelBatchFileDialog : public StoredBatchDialogBase
{
    Q_OBJECT
public:
    explicit DelBatchFileDialog(const QString& appDir, QWidget* parent = nullptr);

public slots:
    // Answers a click on an entry of lstDisplayBatchNames.
    void deleteChosenBatch();

protected:
    void entryChosen() override { deleteChosenBatch(); }
};

} // namespace kvor::ui
