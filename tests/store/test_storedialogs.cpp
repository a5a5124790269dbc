/*
 * Drives the three stored-batch dialogs (select, save, delete) as a user would, over a
 * KVORDOSE.INI written into a fresh temporary directory for each test. A test writes the file,
 * builds a dialog with makeDialog, SaveRig or openStoredBatchDialog, calls load and shows it,
 * clicks list rows or buttons by object name, and then checks three things. These are the message
 * boxes recorded by MessageBox, the dialog's visibility and result, and the file's bytes together
 * with the caller's BatchModel. MessageBox::reset before each test and takeShown after each step
 * keep every check limited to the boxes raised since the last take.
 */
#include "common/messagebox.h"
#include "request/batch.h"
#include "store/ui/storedialogs.h"
#include "storetestsupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <sys/stat.h>

using namespace kvor;
using namespace kvor::ui;
using namespace storetest;

namespace {

// Text of the last exclamation box whenever the stored batches cannot be read, whether at load
// time or when a chosen batch is put back.
const QString kReadError = "Error during read of stored Batch file data in KVORDOSE.INI file";

// Path of the settings file inside the test's temporary directory; tests write the file here
// before building a dialog and compare it afterwards.
QString ini(const QTemporaryDir& dir)
{
    return dir.filePath("KVORDOSE.INI");
}

// Returns only the texts of the recorded boxes. The tests rely on takeShown emptying the record,
// as the empty check after an earlier take shows.
QStringList messages()
{
    QStringList out;
    for (const auto& shown : MessageBox::takeShown()) {
        out.append(shown.text);
    }
    return out;
}

// Looks up a child by object name, as Qt would for any user, and warns with both names when it is
// missing; it returns null rather than failing, so callers check the result themselves.
template <typename T> T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        qWarning("no control %s in %s", name, qPrintable(window->objectName()));
    }
    return found;
}

// Reads the display text of each row in the batch-name list; if the list is missing the loop guard
// stops at once and the result is empty.
QStringList listTexts(QWidget* dialog)
{
    QStringList out;
    auto* list = child<QListView>(dialog, "lstDisplayBatchNames");
    for (int i = 0; list && i < list->model()->rowCount(); ++i) {
        out.append(list->model()->index(i, 0).data().toString());
    }
    return out;
}

// Clicks the centre of the row's visual rectangle on the viewport, so the view's own mouse
// handling picks the row, as a real click would.
void clickEntry(QWidget* dialog, int row)
{
    auto* list = child<QListView>(dialog, "lstDisplayBatchNames");
    QVERIFY(list);
    QVERIFY(row < list->model()->rowCount());
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void clickButton(QWidget* dialog, const char* name)
{
    auto* button = child<QPushButton>(dialog, name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Builds the dialog for one enum value over appDir. The delete dialog takes no batch. The nullptr
// return is reached only for a value outside the three cases.
std::unique_ptr<StoredBatchDialogBase> makeDialog(StoredBatchDialog which, const QString& appDir,
                                                  BatchModel& batch)
{
    switch (which) {
    case StoredBatchDialog::Select:
        return std::make_unique<SelectBatchFileDialog>(appDir, batch);
    case StoredBatchDialog::Save:
        return std::make_unique<SaveBatchFileDialog>(appDir, batch);
    case StoredBatchDialog::Delete:
        return std::make_unique<DelBatchFileDialog>(appDir);
    }
    return nullptr;
}

// The save dialog over the two stored batches, loaded and shown.
struct SaveRig
{
    QTemporaryDir dir;
    BatchModel batch;
    // Members are built in declaration order, so dir and batch exist before the dialog's
    // initializer reads dir.path() and binds batch.
    SaveBatchFileDialog dialog{dir.path(), batch};

    // `pair`: the command and viewer line in the main window's batch, or none.
    bool open(const QStringList& pair)
    {
        // Each step returns false on failure, so a caller's QVERIFY on open stops the test before
        // any click.
        if (!writeFile(ini(dir), kTwoRecords)) {
            return false;
        }
        if (!pair.isEmpty()) {
            batch.append(pair[0], pair[1]);
        }
        if (!dialog.load()) {
            return false;
        }
        dialog.show();
        return true;
    }
};

} // namespace

// Lets QTest::addColumn and QFETCH carry the enum in data rows; the macro must sit outside every
// namespace, so it falls between the two anonymous blocks.
Q_DECLARE_METATYPE(kvor::ui::StoredBatchDialog)

namespace {
// A row for each of the three dialogs, in column "which".
void rowPerDialog()
{
    // Shared by the data functions whose test runs once per dialog with no other columns.
    QTest::addColumn<StoredBatchDialog>("which");
    QTest::newRow("select") << StoredBatchDialog::Select;
    QTest::newRow("save") << StoredBatchDialog::Save;
    QTest::newRow("delete") << StoredBatchDialog::Delete;
}
} // namespace

class TestStoreDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so boxes recorded by one row never reach
    // the next.
    void init() { MessageBox::reset(); }

    void controlsAndTexts_data()
    {
        QTest::addColumn<StoredBatchDialog>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // Each entry is split at its first '=' and the rest is joined back, so a label text may
        // itself contain '='.
        QTest::addColumn<QStringList>("labels"); // objectName=text
        QTest::addColumn<QStringList>("buttons");
        const QString description =
            "lblDescription=Click on one of the previously stored batch files, listed above.";
        QTest::newRow("select") << StoredBatchDialog::Select << "frmSelectBatchFile"
                                << "Select Batch File" << QStringList{description}
                                << QStringList{"cmdCancel=Cancel"};
        QTest::newRow("delete") << StoredBatchDialog::Delete << "frmDelBatchFile"
                                << "Delete Batch File" << QStringList{description}
                                << QStringList{"cmdCancel=Cancel"};
        QTest::newRow("save")
            << StoredBatchDialog::Save << "frmSaveBatchFile"
            << "Save Batch File"
            << QStringList{"lblFileNameBox=Enter an identifying comment for the batch data file:",
                           "lblExistingFileNames=Existing filenames :"}
            << QStringList{"cmdSave=Save", "cmdCancel=Cancel"};
    }
    // Name, title and modality are checked before load, so they come from construction alone;
    // after load the list must hold exactly the two stored comments, first then second.
    void controlsAndTexts()
    {
        QFETCH(StoredBatchDialog, which);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, buttons);
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        BatchModel batch;
        auto dialog = makeDialog(which, dir.path(), batch);
        QCOMPARE(dialog->objectName(), name);
        QCOMPARE(dialog->windowTitle(), caption);
        QVERIFY(dialog->isModal());
        QVERIFY(dialog->load());
        QCOMPARE(listTexts(dialog.get()), QStringList({"first", "second"}));
        for (const QString& entry : labels) {
            const auto parts = entry.split('=');
            auto* label = dialog->findChild<QLabel*>(parts[0]);
            QVERIFY2(label, qPrintable(parts[0]));
            QCOMPARE(label->text(), parts.mid(1).join('='));
        }
        for (const QString& entry : buttons) {
            const auto parts = entry.split('=');
            auto* button = dialog->findChild<QPushButton*>(parts[0]);
            QVERIFY2(button, qPrintable(parts[0]));
            QCOMPARE(button->text(), parts[1]);
        }
        if (which == StoredBatchDialog::Save) {
            QVERIFY(dialog->findChild<QLineEdit*>("txtFileName"));
        }
        dialog->show();
        // Cancel must reject, hide the dialog, leave the file byte for byte and raise no box.
        clickButton(dialog.get(), "cmdCancel");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
        QVERIFY(messages().isEmpty());
    }

    // A failed read on opening shows its message and opens nothing; the
    // program and the batch go on.
    void unreadableFileOpensNothing_data()
    {
        QTest::addColumn<StoredBatchDialog>("which");
        QTest::addColumn<bool>("present");
        for (auto which : {StoredBatchDialog::Select, StoredBatchDialog::Save, StoredBatchDialog::Delete}) {
            // The row tag is the enum's integer value followed by the case, for example "0
            // missing" and "0 damaged".
            const QByteArray tag = QByteArray::number(int(which));
            QTest::newRow(tag + " missing") << which << false;
            QTest::newRow(tag + " damaged") << which << true;
        }
    }
    void unreadableFileOpensNothing()
    {
        QFETCH(StoredBatchDialog, which);
        QFETCH(bool, present);
        QTemporaryDir dir;
        if (present) {
            // Writes only the first 80 bytes of the two records, so the file exists but is cut
            // short. This case expects the store's own box before kReadError, while a missing file
            // gives kReadError alone.
            QVERIFY(writeFile(ini(dir), kTwoRecords.left(80)));
        }
        BatchModel batch;
        batch.append("mine", "Mine");
        openStoredBatchDialog(which, dir.path(), batch, nullptr); // returns at once: nothing was opened
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), present ? 2 : 1);
        if (present) {
            QCOMPARE(shown.first().text, QString("Could not read the KVORDOSE.INI file"));
        }
        QCOMPARE(shown.last().text, kReadError);
        QCOMPARE(shown.last().title, QString("Error"));
        QCOMPARE(shown.last().icon, MessageBox::Exclamation);
        // The caller's batch keeps its one pair, and no modal widget is left open afterwards.
        QCOMPARE(batch.commandLines(), QStringList{"mine"});
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The store's reason and the dialog's own word, each an error box over the dialog.
    void readFailureIsShownOverTheDialog()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords.left(80)));
        BatchModel batch;
        SelectBatchFileDialog dialog(dir.path(), batch);
        QVERIFY(!dialog.load());
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, QString("Could not read the KVORDOSE.INI file"));
        QCOMPARE(shown[1].text, kReadError);
        for (const auto& box : shown) {
            QCOMPARE(box.title, QString("Error"));
            QCOMPARE(box.icon, MessageBox::Exclamation);
            // Both boxes must be parented to the dialog itself, not to a main window.
            QCOMPARE(box.parent.data(), &dialog);
        }
    }

    void entryPointShowsTheDialogModally_data()
    {
        QTest::addColumn<StoredBatchDialog>("which");
        QTest::addColumn<QString>("name");
        QTest::newRow("select") << StoredBatchDialog::Select << "frmSelectBatchFile";
        QTest::newRow("save") << StoredBatchDialog::Save << "frmSaveBatchFile";
        QTest::newRow("delete") << StoredBatchDialog::Delete << "frmDelBatchFile";
    }
    void entryPointShowsTheDialogModally()
    {
        QFETCH(StoredBatchDialog, which);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        BatchModel batch;
        QString seen;
        QStringList listed;
        // A zero-delay timer runs inside the modal event loop that openStoredBatchDialog enters.
        // It records the active modal dialog and its rows, then clicks Cancel to end the loop;
        // without a modal widget, seen stays empty and the comparison fails.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                return;
            }
            seen = modal->objectName();
            listed = listTexts(modal);
            clickButton(modal, "cmdCancel");
        });
        openStoredBatchDialog(which, dir.path(), batch, nullptr);
        QCOMPARE(seen, name);
        QCOMPARE(listed, QStringList({"first", "second"}));
    }

    void selectingPutsTheBatchBackAndEnablesRunAndSave()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        BatchModel batch;
        batch.append("old", "Old");
        batch.append("older", "Older");
        // Run and Save are switched off first, so the checks below prove that selecting turns them
        // back on.
        batch.setRunEnabled(false);
        batch.setSaveEnabled(false);
        SelectBatchFileDialog dialog(dir.path(), batch);
        QVERIFY(dialog.load());
        dialog.show();
        // Row 1 is "second". Its single pair replaces both old pairs, the current row becomes 0
        // and the dialog closes accepted.
        clickEntry(&dialog, 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(batch.commandLines(), QStringList{"Cs-137 INGT"});
        QCOMPARE(batch.viewerLines(), QStringList{"Caesium (Cs-137), Ingestion"});
        QCOMPARE(batch.currentRow(), 0);
        QVERIFY(batch.runEnabled());
        QVERIFY(batch.saveEnabled());
        QVERIFY(messages().isEmpty());
    }

    void batchThatCannotBePutBackKeepsTheDialogOpen()
    {
        QTemporaryDir dir;
        const QByteArray longLine(40000, 'L');
        // One record in the store's layout: "*" and comment, command line, viewer line, "#", then
        // a blank line. The 40000-character command line lets the name list load, but putting the
        // batch back is expected to fail with kReadError.
        QVERIFY(
            writeFile(ini(dir), "[KVORDOSE]\r\nLoadSplashScreen=False\r\nNumStoredBatchFiles=1\r\n*long\r\n" +
                                    longLine + "\r\nv\r\n#\r\n\r\n"));
        BatchModel batch;
        batch.append("mine", "Mine");
        batch.setRunEnabled(false);
        SelectBatchFileDialog dialog(dir.path(), batch);
        QVERIFY(dialog.load());
        dialog.show();
        clickEntry(&dialog, 0);
        QCOMPARE(messages(), QStringList{kReadError});
        // The dialog stays open, and the batch and its disabled Run state are unchanged.
        QVERIFY(dialog.isVisible());
        QCOMPARE(batch.commandLines(), QStringList{"mine"});
        QVERIFY(!batch.runEnabled());
    }

    void saveChecksTheComment_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("message"); // empty: saved
        // The rows fix the rules: an empty comment is refused, an exact duplicate is refused, the
        // comparison is case-sensitive, and blanks-only or trailing-blank comments count as new
        // names.
        QTest::newRow("empty") << ""
                               << "You must enter an identifying comment for the batch";
        QTest::newRow("existing") << "second"
                                  << "The filename second already exists";
        QTest::newRow("other case") << "Second"
                                    << "";
        QTest::newRow("blanks only") << "   "
                                     << "";
        QTest::newRow("trailing blank") << "first "
                                        << "";
    }
    void saveChecksTheComment()
    {
        QFETCH(QString, comment);
        QFETCH(QString, message);
        SaveRig rig;
        QVERIFY(rig.open({"Sr-90 INGT", "Strontium (Sr-90), Ingestion"}));
        // Binds references to the rig's three members in their declaration order.
        auto& [dir, batch, dialog] = rig;
        auto* text = child<QLineEdit>(&dialog, "txtFileName");
        QVERIFY(text);
        QTest::keyClicks(text, comment);
        clickButton(&dialog, "cmdSave");
        // On a refusal there is exactly one exclamation box, the dialog stays open and the file is
        // untouched.
        if (!message.isEmpty()) {
            const auto shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, message);
            QCOMPARE(shown[0].title, QString("Error"));
            QCOMPARE(shown[0].icon, MessageBox::Exclamation);
            QVERIFY(dialog.isVisible());
            QCOMPARE(readFile(ini(dir)), kTwoRecords);
            return;
        }
        QVERIFY(messages().isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // An accepted save appends the new record at the end, in the same layout as the stored
        // ones, with the comment as Latin-1 bytes.
        QVERIFY(readFile(ini(dir)).endsWith("*" + comment.toLatin1() +
                                            "\r\nSr-90 INGT\r\nStrontium (Sr-90), Ingestion\r\n#\r\n\r\n"));
        QCOMPARE(batch.commandLines(), QStringList{"Sr-90 INGT"}); // the batch stays for another save
    }

    // A record without pairs could not be read back: nothing is written.
    void emptyBatchIsNotSaved()
    {
        SaveRig rig;
        // An empty list leaves the batch without pairs, so Save must refuse with its own box.
        QVERIFY(rig.open({}));
        auto& [dir, batch, dialog] = rig;
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtFileName"), "third");
        clickButton(&dialog, "cmdSave");
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("The Batch File is Empty !"));
        QCOMPARE(shown[0].icon, MessageBox::Exclamation);
        QVERIFY(dialog.isVisible());
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
    }

    // After a failed write the same dialog saves on true figures.
    void saveAgainAfterAFailedWrite()
    {
        SaveRig rig;
        QVERIFY(rig.open({"Sr-90 INGT", "Strontium (Sr-90), Ingestion"}));
        auto& [dir, batch, dialog] = rig;
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtFileName"), "third");
        {
            // The limit is scoped to this block, so only the first save meets the 16-byte cap and
            // the retry below writes freely.
            FileSizeLimit limit(16);
            QVERIFY(limit.active());
            clickButton(&dialog, "cmdSave");
        }
        // The system's reason on the file message's second line.
        QCOMPARE(messages(), QStringList({"Could not create the KVORDOSE.INI file\r\n" + ini(dir) +
                                              ": File too large",
                                          "Error during saving of batch file information"}));
        QVERIFY(dialog.isVisible());
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
        // The retry must give NumStoredBatchFiles=3 and exactly one "*third", so the failed
        // attempt left no half-added record behind in the store.
        clickButton(&dialog, "cmdSave");
        QVERIFY(messages().isEmpty());
        QVERIFY(!dialog.isVisible());
        const QByteArray text = readFile(ini(dir));
        QVERIFY(text.contains("NumStoredBatchFiles=3\r\n"));
        QCOMPARE(text.count("*third\r\n"), 1);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << int(MessageBox::Yes) << true;
        QTest::newRow("no") << int(MessageBox::No) << false;
    }
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        DelBatchFileDialog dialog(dir.path());
        QVERIFY(dialog.load());
        dialog.show();
        // The answer is queued before the click, so the confirmation box returns it without
        // waiting.
        MessageBox::queueAnswer(MessageBox::Button(answer));
        clickEntry(&dialog, 0);
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("Are you sure ?"));
        QCOMPARE(shown[0].title, QString("Confirm Delete"));
        QCOMPARE(shown[0].icon, MessageBox::Question);
        QCOMPARE(shown[0].buttons, QList<MessageBox::Button>({MessageBox::Yes, MessageBox::No}));
        QCOMPARE(shown[0].defaultButton, MessageBox::No);
        // Either answer closes the dialog: No rejects and leaves the file as it was; Yes accepts
        // and removes "first", dropping the count from 2 to 1.
        QVERIFY(!dialog.isVisible());
        if (!deleted) {
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(readFile(ini(dir)), kTwoRecords);
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(readFile(ini(dir)),
                 QByteArray("[KVORDOSE]\r\nLoadSplashScreen=False\r\nNumStoredBatchFiles=1\r\n"
                            "*second\r\nCs-137 INGT\r\nCaesium (Cs-137), Ingestion\r\n#\r\n\r\n"));
    }

    void failedDeletionKeepsTheDialogOpen()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        DelBatchFileDialog dialog(dir.path());
        QVERIFY(dialog.load());
        dialog.show();
        MessageBox::queueAnswer(MessageBox::Yes);
        {
            FileSizeLimit limit(16);
            QVERIFY(limit.active());
            // Row 1 is "second"; Yes is answered, but the capped write fails.
            clickEntry(&dialog, 1);
        }
        // shown() is read without taking, so messages() below still sees the same four boxes.
        for (const auto& box : MessageBox::shown()) {
            QCOMPARE(box.parent.data(), &dialog);
        }
        QCOMPARE(messages(),
                 QStringList({"Are you sure ?", "Could not create the KVORDOSE.INI file\r\n" + ini(dir) +
                                                    ": File too large",
                              "Error during saving of batch file information",
                              "Error during deletion of stored Batch file data in KVORDOSE.INI file"}));
        QVERIFY(dialog.isVisible());
        // The list still shows both names and the file is unchanged, matching what was actually
        // stored.
        QCOMPARE(listTexts(&dialog), QStringList({"first", "second"}));
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
        // The store was left in step, so a second try deletes the right batch.
        MessageBox::queueAnswer(MessageBox::Yes);
        clickEntry(&dialog, 1);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!readFile(ini(dir)).contains("second"));
        QVERIFY(readFile(ini(dir)).contains("*first\r\n"));
    }

    // Save and Delete on a file with more records than its count line says: the
    // file stays byte for byte, the batch in the main window stays.
    void miscountedFileIsLeftAsItIs_data()
    {
        QTest::addColumn<StoredBatchDialog>("which");
        QTest::addColumn<QByteArray>("countLine");
        QTest::addColumn<QStringList>("expected");
        // One box carries both lines, joined by CRLF.
        const QString saving = "Error during saving of batch file information\r\nThe KVORDOSE.INI file holds "
                               "batches that could not be read and was left as it is.";
        QTest::newRow("save, count smaller")
            << StoredBatchDialog::Save << QByteArray("NumStoredBatchFiles=1") << QStringList{saving};
        QTest::newRow("save, count unreadable")
            << StoredBatchDialog::Save << QByteArray("NumStoredBatchFiles=abc") << QStringList{saving};
        QTest::newRow("delete, count smaller")
            << StoredBatchDialog::Delete << QByteArray("NumStoredBatchFiles=1")
            << QStringList{"Are you sure ?", saving,
                           "Error during deletion of stored Batch file data in KVORDOSE.INI file"};
    }
    void miscountedFileIsLeftAsItIs()
    {
        QFETCH(StoredBatchDialog, which);
        QFETCH(QByteArray, countLine);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QByteArray text = kTwoRecords;
        // The count line now claims 1, or a non-number, while the two records remain in the file.
        text.replace("NumStoredBatchFiles=2", countLine);
        QVERIFY(writeFile(ini(dir), text));
        BatchModel batch;
        batch.append("Sr-90 INGT", "Strontium (Sr-90), Ingestion");
        auto dialog = makeDialog(which, dir.path(), batch);
        QVERIFY(dialog->load());
        dialog->show();
        if (which == StoredBatchDialog::Save) {
            QTest::keyClicks(child<QLineEdit>(dialog.get(), "txtFileName"), "third");
            clickButton(dialog.get(), "cmdSave");
        } else {
            MessageBox::queueAnswer(MessageBox::Yes);
            clickEntry(dialog.get(), 0);
        }
        // Save raises the combined box alone; Delete raises the confirmation, the combined box,
        // then its own deletion box.
        QCOMPARE(messages(), expected);
        QVERIFY(dialog->isVisible());
        QCOMPARE(readFile(ini(dir)), text);
        QCOMPARE(batch.commandLines(), QStringList{"Sr-90 INGT"});
        QCOMPARE(batch.viewerLines(), QStringList{"Strontium (Sr-90), Ingestion"});
    }

    // A comment the Latin-1 file cannot hold is refused before anything is
    // written, instead of being stored as "?" where two comments could collide.
    void commentOutsideLatin1IsRefused_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("named");
        QTest::newRow("euro sign") << QString("costs \u20ac 5") << QString("\u20ac");
        QTest::newRow("Greek and Cyrillic, each once")
            << QString("\u03b1\u03b2 \u0434 \u03b1") << QString("\u03b1\u03b2\u0434");
        // The emoji is two UTF-16 units, yet it must be named whole in the message.
        QTest::newRow("outside the basic plane") << QString("x \U0001F600") << QString("\U0001F600");
    }
    void commentOutsideLatin1IsRefused()
    {
        QFETCH(QString, comment);
        QFETCH(QString, named);
        SaveRig rig;
        QVERIFY(rig.open({"Sr-90 INGT", "Strontium (Sr-90), Ingestion"}));
        auto& [dir, batch, dialog] = rig;
        child<QLineEdit>(&dialog, "txtFileName")->setText(comment);
        clickButton(&dialog, "cmdSave");
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, "The identifying comment cannot be stored: " + named +
                                    " is not in the Latin-1 character set of KVORDOSE.INI.");
        QCOMPARE(shown[0].title, QString("Error"));
        QCOMPARE(shown[0].icon, MessageBox::Exclamation);
        QVERIFY(dialog.isVisible());
        QCOMPARE(readFile(ini(dir)), kTwoRecords);
        // Latin-1 beyond ASCII is stored as typed.
        child<QLineEdit>(&dialog, "txtFileName")->setText("Caf\u00e9 \u00b5Sv");
        clickButton(&dialog, "cmdSave");
        QVERIFY(messages().isEmpty());
        QVERIFY(readFile(ini(dir)).contains("*Caf\xe9 \xb5Sv\r\n"));
    }

    // A FIFO in the settings file's place is never opened: no dialog waits on it.
    void fifoAsTheSettingsFileHangsNothing_data() { rowPerDialog(); }
    void fifoAsTheSettingsFileHangsNothing()
    {
        QFETCH(StoredBatchDialog, which);
        QTemporaryDir dir;
        // Puts a named pipe where the INI file goes. Opening a FIFO for reading blocks until a
        // writer appears, so a dialog that opened it would hang the test.
        QVERIFY(mkfifo(QFile::encodeName(ini(dir)).constData(), 0644) == 0);
        BatchModel batch;
        batch.append("mine", "Mine");
        openStoredBatchDialog(which, dir.path(), batch, nullptr); // returns at once: nothing was opened
        QCOMPARE(messages(), QStringList{kReadError});
        // The pipe is still there and has not been replaced by a regular file.
        QVERIFY(QFileInfo(ini(dir)).exists() && !QFileInfo(ini(dir)).isFile());
        QCOMPARE(batch.commandLines(), QStringList{"mine"});
    }

    void emptyStoreListsNothing_data() { rowPerDialog(); }
    void emptyStoreListsNothing()
    {
        QFETCH(StoredBatchDialog, which);
        QTemporaryDir dir;
        // The startup file is written under a lowercase name, and load is still expected to
        // succeed with an empty list.
        QVERIFY(writeFile(dir.filePath("kvordose.ini"), kStartupFile));
        BatchModel batch;
        auto dialog = makeDialog(which, dir.path(), batch);
        QVERIFY(dialog->load());
        dialog->show();
        QVERIFY(listTexts(dialog.get()).isEmpty());
        auto* list = child<QListView>(dialog.get(), "lstDisplayBatchNames");
        // A click at (5, 5) hits no row in the empty list and must neither close the dialog nor
        // raise a box.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        if (which != StoredBatchDialog::Save) { // there Enter means Save
            QTest::keyClick(list, Qt::Key_Return);
        }
        QVERIFY(dialog->isVisible());
        QVERIFY(messages().isEmpty());
        clickButton(dialog.get(), "cmdCancel");
        QVERIFY(!dialog->isVisible());
    }

    void dialogReadsTheFileAfreshEachTime()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(ini(dir), kTwoRecords));
        DelBatchFileDialog dialog(dir.path());
        QVERIFY(dialog.load());
        // The file is rewritten between two loads of the same dialog. The empty list after the
        // second load shows that load reads the file again rather than keeping the first result.
        QVERIFY(writeFile(ini(dir), kStartupFile));
        QVERIFY(dialog.load());
        QVERIFY(listTexts(&dialog).isEmpty());
    }
};

// Creates the application object and runs each private slot in turn, each one after its _data
// rows; the moc include that follows is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestStoreDialogs)
#include "test_storedialogs.moc"
