/*
 * A save-as window in the manner of a classic file box: the user types or picks a name, walks
 * folders and drives, filters the file list by a pattern, and Save has the model write a copy of
 * its source file. Each control's signal goes to a handler that changes the model first and then
 * redraws from it. showFolder refills the folder list, the folder caption and the drive box, then
 * calls showFiles, so the file list always follows the folder. The name box is rewritten from the
 * model after every folder, drive or file choice. The window deletes itself on close and emits
 * closed first, so its holder can drop its pointer.
 */
#include "results/ui/saveresultsdialog.h"

#include "common/messagebox.h"
#include "common/ui/accessible.h"
#include "common/ui/windows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kvor::ui {

namespace {
// Each label gets an object name, as every control here does.
QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}
} // namespace

SaveResultsDialog::SaveResultsDialog(const QString& appDir, QWidget* parent)
    : QWidget(parent, Qt::Window), m_model(appDir)
{
    setObjectName(QStringLiteral("FormRename"));
    setWindowTitle(tr("Save File"));
    // Closing deletes the dialog, so anything holding it must use a guarded pointer or react to
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);

    // The frame is built first: nameAfter below needs m_dirs, and the combo boxes must exist
    // before they are filled.
    QFrame* frame = buildFrame();
    // Below the frame: the current folder, with its closing separator.
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    auto* folderRow = new QHBoxLayout;
    QLabel* folders = label("Label5", tr("Directories :"), this);
    nameAfter(folders, m_dirs);
    folderRow->addWidget(folders);
    m_lblDir1 = label("lblDir1", QString(), this);
    // Plain text, so a folder name holding markup characters shows as it is.
    m_lblDir1->setTextFormat(Qt::PlainText);
    folderRow->addWidget(m_lblDir1, 1);
    outer->addLayout(folderRow);

    // Setting the index here does not reach the model; activated fires only on a user's choice.
    m_patterns->addItems(results::SaveResultsModel::patterns());
    m_patterns->setCurrentIndex(0);
    m_drives->addItems(results::SaveResultsModel::drives());
    // showFolder selects the model's drive in m_drives, so the drives must already be listed.
    showFolder();
    // setText does not emit textEdited, so the model is not told its own name back.
    m_text1->setText(m_model.fileName());
    connectControls();
    // The name has the focus, ready to be typed over.
    m_text1->setFocus();
    m_text1->selectAll();
    resize(480, 340);
}

// The frame with the name, the lists of files and folders, the type and drive
// choosers and the two buttons.
QFrame* SaveResultsDialog::buildFrame()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);

    m_text1 = new QLineEdit(frame);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_files = new QListView(frame);
    m_files->setModel(&m_fileNames);
    // The file list is only for choosing; names change through the name box.
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_files->setObjectName(QStringLiteral("File1"));
    m_dirs = new QListView(frame);
    m_dirs->setModel(&m_folders);
    m_dirs->setObjectName(QStringLiteral("Dir1"));
    m_patterns = new QComboBox(frame);
    m_patterns->setObjectName(QStringLiteral("Combo1"));
    // Editable with NoInsert: a typed pattern is used through currentText but is never added to
    // the list.
    m_patterns->setEditable(true);
    m_patterns->setInsertPolicy(QComboBox::NoInsert);
    m_drives = new QComboBox(frame);
    m_drives->setObjectName(QStringLiteral("Drive1"));
    m_save = new QPushButton(tr("Save"), frame);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_save->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), frame);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));

    QLabel* name = label("Label2", tr("File Name :"), frame);
    QLabel* types = label("Label3", tr("List Files of Type :"), frame);
    QLabel* drives = label("Label4", tr("Drives :"), frame);
    nameAfter(name, m_text1);
    nameAfter(types, m_patterns);
    nameAfter(drives, m_drives);
    // The typed pattern is the combo box's own line; it answers to the same label.
    m_patterns->lineEdit()->setAccessibleName(m_patterns->accessibleName());
    m_files->setAccessibleName(tr("Files"));
    grid->addWidget(name, 0, 0, 1, 2);
    grid->addWidget(m_text1, 1, 0, 1, 2);
    grid->addWidget(m_save, 1, 2);
    grid->addWidget(m_files, 2, 0);
    grid->addWidget(m_dirs, 2, 1);
    grid->addWidget(m_cancel, 2, 2, Qt::AlignTop);
    grid->addWidget(types, 3, 0);
    grid->addWidget(drives, 3, 1);
    grid->addWidget(m_patterns, 4, 0);
    grid->addWidget(m_drives, 4, 1);
    return frame;
}

void SaveResultsDialog::connectControls()
{
    // textEdited rather than textChanged: only typing reaches the model, and the handlers' own
    // setText calls do not loop back into it.
    connect(m_text1, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setFileName(text); });
    connect(m_patterns, &QComboBox::activated, this, [this] { choosePattern(); });
    connect(m_drives, &QComboBox::activated, this, [this] { chooseDrive(); });
    // An activated folder passes its full path, kept under PathRole, not the text the list shows.
    connect(m_dirs, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        chooseFolder(index.data(results::FolderListModel::PathRole).toString());
    });
    // Moving the current file only tells the model; a double-click picks it, which also rewrites
    // the name box.
    connect(m_files->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { m_model.selectFile(current.data().toString()); });
    connect(m_files, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { pickFile(index.data().toString()); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveCopy(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    // The keys of a dialog: Enter in the name saves, Esc cancels, Enter on a
    // focused button presses it.
    connect(m_text1, &QLineEdit::returnPressed, this, [this] { saveCopy(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { dismiss(); });
    pressButtonsOnEnter(this);
}

void SaveResultsDialog::setOwners(QWidget* viewer, QWidget* mainWindow)
{
    m_viewer = viewer;
    m_mainWindow = mainWindow;
}

QWidget* SaveResultsDialog::owner() const
{
    // The viewer while it exists, otherwise the main window; null when both are gone.
    return m_viewer ? m_viewer.data() : m_mainWindow.data();
}

void SaveResultsDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centred only on the first show, so a dialog shown again stays where the user left it.
    if (!m_placed) {
        m_placed = true;
        // Over the window it saves from: the viewer, or the main window once the viewer is gone.
        centreOnOwner(this, owner());
    }
}

void SaveResultsDialog::closeEvent(QCloseEvent* event)
{
    emit closed();
    QWidget::closeEvent(event);
}

void SaveResultsDialog::showFolder()
{
    m_folders.showFolderOf(m_model);
    m_dirs->setCurrentIndex(m_folders.index(m_folders.currentRow()));
    m_lblDir1->setText(m_model.folderCaption());
    const int drive = m_drives->findText(m_model.drive());
    // A drive the list lacks is appended, so the model's drive can always be made current.
    if (drive < 0) {
        m_drives->addItem(m_model.drive());
    }
    // Looked up again, because addItem may just have appended it.
    m_drives->setCurrentIndex(m_drives->findText(m_model.drive()));
    showFiles();
}

void SaveResultsDialog::showFiles()
{
    m_fileNames.setStringList(m_model.files());
}

void SaveResultsDialog::choosePattern()
{
    // currentText covers a typed pattern as well as a listed one.
    m_model.choosePattern(m_patterns->currentText());
    showFiles();
}

void SaveResultsDialog::chooseFolder(const QString& folder)
{
    m_model.changeFolder(folder);
    showFolder();
    m_text1->setText(m_model.fileName());
}

void SaveResultsDialog::chooseDrive()
{
    const Status changed = m_model.changeDrive(m_drives->currentText());
    // Success or not, the folder is redrawn from the model, so after a refused drive the drive box
    // returns to the model's drive.
    MessageBox::error(changed, this);
    showFolder();
    m_text1->setText(m_model.fileName());
}

void SaveResultsDialog::pickFile(const QString& name)
{
    m_model.pickFile(name);
    m_text1->setText(m_model.fileName());
}

void SaveResultsDialog::saveCopy()
{
    const Status saved = m_model.saveCopy();
    // A failed save keeps the dialog open with its fields, ready for another try.
    if (!saved) {
        MessageBox::error(saved, this);
        return;
    }
    close();
}

void SaveResultsDialog::dismiss()
{
    // With WA_DeleteOnClose the deletion is deferred, so owner() can still be read after close().
    close();
    // The viewer may have been closed meanwhile; the main window then.
    if (QWidget* target = owner()) {
        target->activateWindow();
    }
}

} // namespace kvor::ui
