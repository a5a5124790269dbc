// Not a benchmark: a picture of the viewer on a results file opened from
// elsewhere (File, Open...), with an intake typed, for looking at.
//
//   opened_shot <results file> <picture.png> [intake, such as "10 kBq"] [dose unit index] [report.pdf]
//
// With a fifth argument the set shown is also written as a report there; with
// a sixth, the intake worksheet with 1 kBq of the first and the last set is
// pictured there (and goes in the report).
#include "common/ui/dialogs.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/resultwindows.h"
#include "results/ui/worksheetpane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: opened_shot <results file> <picture.png> [intake] [dose unit index]\n");
        return 2;
    }
    QTemporaryDir appDir;
    kvor::ui::ResultWindows windows;
    windows.openResultsFile(appDir.path(), nullptr, args.at(1));
    kvor::ui::ResultViewerWindow* w = windows.viewer();
    if (!w) {
        std::fprintf(stderr, "the file was refused\n");
        return 1;
    }
    // The size it opens at on a 1280 x 1024 screen, whatever the virtual one.
    w->resize(w->defaultSize());
    if (args.size() > 3) {
        auto* intake = w->findChild<QLineEdit*>(QStringLiteral("txtIntake"));
        intake->setText(args.at(3));
    }
    if (args.size() > 4) {
        w->findChild<QComboBox*>(QStringLiteral("cboDoseUnit"))->setCurrentIndex(args.at(4).toInt());
    }
    QTest::qWait(300);
    w->grab().save(args.at(2));
    if (args.size() > 6) {
        w->openWorksheet();
        kvor::ui::WorksheetPane* pane = w->worksheet();
        pane->findChild<QLineEdit*>(QStringLiteral("txtWorksheetAmount"))->setText(QStringLiteral("1 kBq"));
        pane->addSets();
        w->findChild<QAction*>(QStringLiteral("actionLastSet"))->trigger();
        pane->addSets();
        QTest::qWait(300);
        pane->grab().save(args.at(6));
    }
    if (args.size() > 5) {
        kvor::ui::SaveFileDialog::scriptNext({true, args.at(5), {}});
        w->writeReport();
    }
    return 0;
}
