// Opens each stored-batch dialog on a settings file of 1,000 stored batches of 20
// pairs each (the model's load step alone, and the dialog filled and shown
// offscreen) and deletes one, in a temporary folder. Saving one more batch of
// 20 pairs is measured on the largest file that still takes it: the stored
// batches may hold 255 lines in all, so 235 batches of one pair.
// Prints the median and the worst of each step over the runs against the goal
// of 100 ms; the exit status is 1 when a median misses it.
//
//   bench_store [--runs N] [--brief]
//       --brief: one run, the goal not judged

#include "benchstats.h"
#include "common/messagebox.h"
#include "request/batch.h"
#include "store/settingsstore.h"
#include "store/ui/storedialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

using namespace kvor;
using namespace kvor::ui;

namespace {

constexpr int kBatches = 1000;
constexpr int kPairs = 20;
// Subtracting kPairs from kMaxStoredLines leaves room within the limit for the kPairs-pair batch
// that the save steps add to a file of this many one-pair batches.
constexpr int kSavableBatches = SettingsStore::kMaxStoredLines - kPairs;
constexpr double kGoalMs = 100.0;

// Builds the settings text with CRLF line ends: the section and the batch count, then for each
// batch a "*" name line, a command line and a description line for each pair, and a closing "#".
QByteArray settingsFile(int batches, int pairs)
{
    QByteArray text =
        "[KVORDOSE]\r\nLoadSplashScreen=False\r\nNumStoredBatchFiles=" + QByteArray::number(batches) +
        "\r\n";
    for (int b = 1; b <= batches; ++b) {
        text += "*Stored batch number " + QByteArray::number(b) + " for the yearly review\r\n";
        for (int p = 0; p < pairs; ++p) {
            // The mass runs through 10..239, so names differ across batches and pairs; for b = 1
            // and p = 0 it is 11, giving "Co-11".
            const QByteArray mass = QByteArray::number(10 + (b + p) % 230);
            text += "Co-" + mass +
                    " INHL INGT SIZE(1.0,5.0) OCCU ENVI AGE(A,3M,1Y,5Y,10Y,15Y) TEN UNIT(SV) FULL\r\n";
            text += "Cobalt (Co-" + mass +
                    "), Inhalation 1.0 um 5.0 um, Ingestion, Adult Worker, Public 3 months to 15 years, "
                    "all organs, all periods, Sv\r\n";
        }
        text += "#\r\n";
    }
    return text + "\r\n";
}

void writeSettings(const QString& folder, const QByteArray& text)
{
    QFile file(folder + "/KVORDOSE.INI");
    // An open failure and a short write both exit with 2, the same status check uses, so a setup
    // failure is told apart from a missed goal (1).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write the settings file\n");
        std::exit(2);
    }
}

// The batch is static and is filled on the first call only, so every step that saves or selects
// against it sees the same kPairs Sr-90 pairs rather than a growing list.
BatchModel& currentBatch()
{
    static BatchModel batch;
    if (batch.isEmpty()) {
        for (int p = 0; p < kPairs; ++p) {
            batch.append("Sr-90 INGT OCCU AGE(A) TEN UNIT(SV) FULL",
                         "Strontium (Sr-90), Ingestion, Adult Worker");
        }
    }
    return batch;
}

// Any failed precondition ends the program with status 2 before any time is printed.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(2);
    }
}

// Makes `row` the current comment, as a click on it would before the dialog acts.
void chooseRow(QDialog& dialog, int row)
{
    QListView* list = dialog.findChild<QListView*>("lstDisplayBatchNames");
    check(list != nullptr, "list");
    // Only the current index is set; the dialog's own action then reads it.
    list->setCurrentIndex(list->model()->index(row, 0));
}

} // namespace

int main(int argc, char** argv)
{
    // The platform must be chosen before the QApplication is built; a caller's own choice is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const bool brief = takeBriefFlag(argc, argv);
    QApplication app(argc, argv);
    int runs = brief ? 1 : 7;
    // The bound i + 1 < argc ignores a trailing "--runs" with no value; a value that is not a
    // number gives 0, which max lifts to 1.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0) {
            runs = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    QTemporaryDir dir;
    check(dir.isValid(), "temporary folder");
    const QByteArray text = settingsFile(kBatches, kPairs);
    const QByteArray savable = settingsFile(kSavableBatches, 1);
    std::printf("settings file: %d stored batches of %d pairs, %lld bytes; %d runs\n", kBatches, kPairs,
                static_cast<long long>(text.size()), runs);

    // The map sorts by name, so order keeps the steps in first-measured order for the table.
    std::map<std::string, std::vector<double>> times;
    std::vector<std::string> order;
    // Only step is timed; prepare, which rewrites and rereads the file, runs before the timer
    // starts.
    auto measure = [&](const std::string& name, const std::function<void()>& prepare,
                       const std::function<void()>& step) {
        if (!times.count(name)) {
            order.push_back(name);
        }
        prepare();
        QElapsedTimer timer;
        timer.start();
        step();
        times[name].push_back(timer.nsecsElapsed() / 1e6);
    };
    // The row count openDialog expects; fresh and freshSavable set it to match the file each one
    // writes.
    int stored = kBatches;
    auto fresh = [&] {
        writeSettings(dir.path(), text);
        stored = kBatches;
    };
    auto freshSavable = [&] {
        writeSettings(dir.path(), savable);
        stored = kSavableBatches;
    };
    // processEvents runs after show so the list is filled before its rows are counted.
    auto openDialog = [&](StoredBatchDialogBase& dialog) {
        check(dialog.load(), "dialog load");
        dialog.show();
        QApplication::processEvents();
        const QListView* list = dialog.findChild<QListView*>("lstDisplayBatchNames");
        check(list && list->model()->rowCount() == stored, "list");
    };

    // Each step's prepare rewrites the settings file, so a save or delete in one step never
    // carries into the next.
    for (int run = 0; run < runs; ++run) {
        measure("model: readSettingsFile", fresh, [&] {
            SettingsStore store(dir.path());
            check(store.readSettingsFile() && store.count() == kBatches, "read");
        });
        measure("open frmSelectBatchFile", fresh, [&] {
            SelectBatchFileDialog dialog(dir.path(), currentBatch());
            openDialog(dialog);
        });
        measure("open frmSaveBatchFile", fresh, [&] {
            SaveBatchFileDialog dialog(dir.path(), currentBatch());
            openDialog(dialog);
        });
        measure("open frmDelBatchFile", fresh, [&] {
            DelBatchFileDialog dialog(dir.path());
            openDialog(dialog);
        });
        {
            // The dialog is built once per run, and prepare reloads and shows it, so only the
            // click and the batch being put back are timed.
            BatchModel batch;
            SelectBatchFileDialog dialog(dir.path(), batch);
            measure(
                "select: click, batch put back",
                [&] {
                    fresh();
                    openDialog(dialog);
                },
                [&] {
                    // The last stored batch is chosen.
                    chooseRow(dialog, kBatches - 1);
                    dialog.loadChosenBatch();
                    check(batch.commandLines().size() == kPairs, "select");
                });
        }
        {
            // The store is read in prepare, so the timed step is the save alone.
            SettingsStore store(dir.path());
            measure(
                "model: saveCurrentBatch (235)",
                [&] {
                    freshSavable();
                    check(store.readSettingsFile().ok(), "read");
                },
                [&] { check(store.saveCurrentBatch("one more", currentBatch()).ok(), "save"); });
        }
        {
            SaveBatchFileDialog dialog(dir.path(), currentBatch());
            measure(
                "save: click, file rewritten (235)",
                [&] {
                    freshSavable();
                    openDialog(dialog);
                    dialog.findChild<QLineEdit*>("txtFileName")->setText("one more");
                },
                [&] {
                    dialog.findChild<QPushButton*>("cmdSave")->click();
                    // A successful save is expected to close the dialog.
                    check(!dialog.isVisible(), "save dialog closed");
                });
        }
        {
            SettingsStore store(dir.path());
            measure(
                "model: deleteStoredBatch",
                [&] {
                    fresh();
                    check(store.readSettingsFile().ok(), "read");
                },
                [&] { check(store.deleteStoredBatch(kBatches / 2).ok(), "delete"); });
        }
        {
            DelBatchFileDialog dialog(dir.path());
            measure(
                "delete: click, file rewritten",
                [&] {
                    fresh();
                    openDialog(dialog);
                },
                [&] {
                    // The Yes answer is queued before the delete, for a question the delete may
                    // ask.
                    MessageBox::queueAnswer(MessageBox::Yes);
                    chooseRow(dialog, kBatches / 2);
                    dialog.deleteChosenBatch();
                    check(!dialog.isVisible(), "delete dialog closed");
                });
        }
        // Cleared after each run, so an answer that was not used does not carry into the next run.
        MessageBox::reset();
    }

    bool allMet = true;
    std::printf("%-34s %10s %10s   goal %.0f ms\n", "step", "median ms", "worst ms", kGoalMs);
    for (const std::string& name : order) {
        std::vector<double> t = times[name];
        std::sort(t.begin(), t.end());
        // The element at size / 2 is the middle one for an odd count: 7 runs give index 3 of 0..6;
        // for an even count it is the upper of the two middle ones.
        const double median = t[t.size() / 2];
        const bool met = median < kGoalMs;
        allMet = allMet && met;
        std::printf("%-34s %10.2f %10.2f   %s\n", name.c_str(), median, t.back(), met ? "ok" : "MISSED");
    }
    // This reads as (allMet || brief) ? 0 : 1, so a brief run always exits with 0.
    return allMet || brief ? 0 : 1;
}
