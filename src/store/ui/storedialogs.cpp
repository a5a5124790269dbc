/*
 * Implements the three stored-batch dialogs (select, save and delete) on a shared base that owns a
 * SettingsStore and a string-list model of its comments. openStoredBatchDialog builds the chosen
 * dialog on the stack and records it in the caller's QPointer. It calls load() to read the
 * settings file and fill the list, and runs the dialog modally only when that read succeeded.
 * Select and delete act on an entry chosen by click, Enter or Space and pass its 1-based batch
 * number to the store; save checks and stores the comment typed into the line edit. Store failures
 * are shown in order, then the dialog's own closing message, and a dialog accepts only after the
 * store succeeds.
 */
#include "store/ui/storedialogs.h"

#include "common/messagebox.h"
#include "common/ui/accessible.h"
#include "common/ui/windows.h"
#include "request/batch.h"
#include "store/storemessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvor::ui {

// The context of this file's texts for translators.
class StoredBatchText
{
    Q_DECLARE_TR_FUNCTIONS(StoredBatchText)
};

namespace {

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The list of comments with the description below it and Cancel, as the
// select and delete dialogs show them.
void layOutChooser(QDialog* dialog, QListView* list, QPushButton* cancel)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addWidget(makeLabel(
        QStringLiteral("lblDescription"),
        StoredBatchText::tr("Click on one of the previously stored batch files, listed above."), dialog));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Enter on the list chooses its current entry, never Cancel by default;
    // Enter on Cancel itself presses it.
    cancel->setAutoDefault(false);
    pressButtonsOnEnter(dialog);
    dialog->resize(420, 300);
    // The list is what the user works with; Esc cancels, as Cancel does.
    list->setFocus();
}

} // namespace

StoredBatchDialogBase::StoredBatchDialogBase(const QString& name, const QString& caption,
                                             const QString& appDir, QWidget* parent)
    : QDialog(parent), m_store(appDir)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    m_comments = new QStringListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("lstDisplayBatchNames"));
    m_list->setAccessibleName(StoredBatchText::tr("Stored batches"));
    m_list->setModel(m_comments);
    // Entries are only shown, never edited, and one at a time, so chosenRow always names a single
    // stored batch.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_cancel = makeButton(QStringLiteral("cmdCancel"), StoredBatchText::tr("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool StoredBatchDialogBase::load()
{
    // Clearing first means a failed read leaves an empty list rather than the comments of an
    // earlier read.
    m_comments->setStringList({});
    if (const Status read = m_store.readSettingsFile(); !read) {
        showFailure(read, storemessages::batchesUnreadable());
        return false;
    }
    m_comments->setStringList(m_store.comments());
    // No entry starts current, so Enter or Space on the list does nothing until the user picks
    // one.
    m_list->setCurrentIndex(QModelIndex());
    return true;
}

void StoredBatchDialogBase::showFailure(const Status& failure, const QString& closing)
{
    MessageBox::error(failure, this);
    // The save dialog passes an empty closing text because the store's saving failure already ends
    // with its own message.
    if (!closing.isEmpty()) {
        MessageBox::error(closing, this);
    }
}

void StoredBatchDialogBase::chooseEntries()
{
    connect(m_list, &QAbstractItemView::clicked, this, [this] { entryChosen(); });
    // The clicked signal covers the mouse; the filter covers keys.
    m_list->installEventFilter(this);
}

int StoredBatchDialogBase::chosenRow() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool StoredBatchDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consuming the key keeps it from also reaching the list or pressing a dialog button;
        // without a current row it passes on unchanged.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && chosenRow() >= 0) {
            entryChosen();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

SelectBatchFileDialog::SelectBatchFileDialog(const QString& appDir, BatchModel& batch, QWidget* parent)
    : StoredBatchDialogBase(QStringLiteral("frmSelectBatchFile"), StoredBatchText::tr("Select Batch File"),
                            appDir, parent),
      m_batch(batch)
{
    layOutChooser(this, m_list, m_cancel);
    chooseEntries();
}

void SelectBatchFileDialog::loadChosenBatch()
{
    const int row = chosenRow();
    if (row < 0) {
        return;
    }
    // List rows are 0-based and the store counts from 1, so row 0 loads stored batch 1.
    if (const Status loaded = m_store.loadStoredBatch(row + 1, m_batch); !loaded) {
        showFailure(loaded, storemessages::batchesUnreadable());
        return;
    }
    accept();
    // Run and Save are enabled only after a successful load, once the main window's lists hold the
    // restored batch.
    m_batch.setRunEnabled(true);
    m_batch.setSaveEnabled(true);
}

SaveBatchFileDialog::SaveBatchFileDialog(const QString& appDir, const BatchModel& batch, QWidget* parent)
    : StoredBatchDialogBase(QStringLiteral("frmSaveBatchFile"), StoredBatchText::tr("Save Batch File"),
                            appDir, parent),
      m_batch(batch)
{
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("txtFileName"));
    auto* save = makeButton(QStringLiteral("cmdSave"), StoredBatchText::tr("Save"), this);
    // Enter saves, unless the focus is on Cancel; Esc cancels.
    save->setDefault(true);
    m_cancel->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &SaveBatchFileDialog::saveBatch);

    auto* layout = new QVBoxLayout(this);
    QLabel* commentLabel =
        makeLabel(QStringLiteral("lblFileNameBox"),
                  StoredBatchText::tr("Enter an identifying comment for the batch data file:"), this);
    nameAfter(commentLabel, m_fileName);
    layout->addWidget(commentLabel);
    layout->addWidget(m_fileName);
    QLabel* existingLabel =
        makeLabel(QStringLiteral("lblExistingFileNames"), StoredBatchText::tr("Existing filenames :"), this);
    nameAfter(existingLabel, m_list);
    layout->addWidget(existingLabel);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    pressButtonsOnEnter(this);
    resize(420, 320);
    // Typed text goes into the comment at once.
    m_fileName->setFocus();
}

void SaveBatchFileDialog::saveBatch()
{
    const QString comment = m_fileName->text();
    // The store's save runs only when the check passes, so a refused comment or empty batch never
    // touches the file.
    Status saved = m_store.checkNewBatch(comment, m_batch);
    if (saved) {
        saved = m_store.saveCurrentBatch(comment, m_batch);
    }
    if (!saved) {
        showFailure(saved, QString());
        return;
    }
    accept();
}

DelBatchFileDialog::DelBatchFileDialog(const QString& appDir, QWidget* parent)
    : StoredBatchDialogBase(QStringLiteral("frmDelBatchFile"), StoredBatchText::tr("Delete Batch File"),
                            appDir, parent)
{
    layOutChooser(this, m_list, m_cancel);
    chooseEntries();
}

void DelBatchFileDialog::deleteChosenBatch()
{
    const int row = chosenRow();
    if (row < 0) {
        return;
    }
    // No is the default, so Enter on the question does not delete.
    const auto answer =
        MessageBox::show(storemessages::confirmDeletion(), storemessages::confirmDeletionTitle(),
                         MessageBox::Question, {MessageBox::Yes, MessageBox::No}, MessageBox::No, this);
    // Any answer but Yes closes the dialog as cancelled rather than returning to the list.
    if (answer != MessageBox::Yes) {
        reject();
        return;
    }
    // As in the select dialog, row 0 is stored batch 1.
    if (const Status deleted = m_store.deleteStoredBatch(row + 1); !deleted) {
        showFailure(deleted, storemessages::deletionFailed());
        return;
    }
    accept();
}

void openStoredBatchDialog(StoredBatchDialog which, const QString& appDir, BatchModel& batch, QWidget* parent,
                           QPointer<QDialog>* open)
{
    // Because exec() runs a nested event loop, a second request can arrive while a dialog is
    // shown; that dialog is raised instead of opening another.
    if (open && *open && (*open)->isVisible()) {
        raiseWindow(*open);
        return;
    }
    // The dialog lives on the stack of its case block, and the QPointer clears itself when it is
    // destroyed after exec() returns.
    auto run = [open](StoredBatchDialogBase& dialog) {
        if (open) {
            *open = &dialog;
        }
        // A failed load has already shown its messages, so the dialog is destroyed without ever
        // being shown.
        if (dialog.load()) {
            dialog.exec();
        }
    };
    switch (which) {
    case StoredBatchDialog::Select: {
        SelectBatchFileDialog dialog(appDir, batch, parent);
        run(dialog);
        break;
    }
    case StoredBatchDialog::Save: {
        SaveBatchFileDialog dialog(appDir, batch, parent);
        run(dialog);
        break;
    }
    // The delete dialog does not take the batch, since deleting never touches the main window's
    // lists.
    case StoredBatchDialog::Delete: {
        DelBatchFileDialog dialog(appDir, parent);
        run(dialog);
        break;
    }
    }
}

} // namespace kvor::ui
