// Pictures of every list and view of the main window and the viewer with the
// keyboard focus in it, reached by Tab as a user reaches it, to see that the
// focus shows.
//
//   focus_shots <application folder> <pictures folder>
//
// Runs the engine of the application folder on a small request in a folder
// of its own; writes focus-<object name>.png for each view, and
// help-window.png of the viewer's help window. The exit status is 1 when a
// view cannot be reached by Tab or a picture cannot be written.
#include "app/ui/formmain.h"
#include "common/ui/windows.h"
#include "help/preference.h"
#include "help/ui/helpwindows.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/resultwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Tabs through the window until `name` has the focus; false when it never does.
bool tabTo(QWidget* window, const QString& name)
{
    for (int i = 0; i < 80; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->objectName() == name) {
            return true;
        }
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
    }
    return false;
}

int failures = 0;

void shoot(QWidget* window, const QString& name, const QString& folder)
{
    if (!tabTo(window, name)) {
        std::fprintf(stderr, "Tab never reaches %s\n", qPrintable(name));
        ++failures;
        return;
    }
    settle();
    const QString path = QDir(folder).filePath(QStringLiteral("focus-%1.png").arg(name));
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kvor::ui::showFocusOfViews();
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: focus_shots <application folder> <pictures folder>\n");
        return 2;
    }
    QTemporaryDir work;
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    kvor::help::TipPreference().setShowAtStartup(false);
    const QDir appDir(args.at(1));
    for (const char* name : {"libreadcd.so", "dose.csv", "chains.csv"}) {
        QFile::copy(appDir.filePath(QLatin1String(name)), QDir(work.path()).filePath(QLatin1String(name)));
    }
    QDir().mkpath(args.at(2));

    kvor::ui::MainWindow form(work.path());
    form.load();
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "the window did not become active\n");
    }
    settle();
    // A line in the batch, so that its list has something to show focused.
    form.findChild<QWidget*>(QStringLiteral("txtNuclideName"))->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cs-137"));
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdAdd")), Qt::LeftButton);
    // The lists of periods and organs take choices only when Custom is chosen.
    for (const char* custom : {"radTimeCust", "radOrgansCust"}) {
        form.findChild<QAbstractButton*>(QLatin1String(custom))->click();
    }
    for (const char* name :
         {"ListView1", "lstAges", "lstParticleSizes", "lstTimes", "lstOrgans", "lstBatchFileViewer"}) {
        shoot(&form, QLatin1String(name), args.at(2));
    }

    // The viewer on the engine's answer to a small request.
    QFile input(QDir(work.path()).filePath(QStringLiteral("KVORDOSE.IN")));
    input.open(QIODevice::WriteOnly);
    input.write("Cs-137 NINHL INGT ENVI AGE(B,I,C,A) TEN UNIT(SV) FULL\r\n");
    input.close();
    QProcess engine;
    engine.start(appDir.filePath(QStringLiteral("readcd-run")), {work.path()});
    engine.waitForFinished(60000);
    kvor::ui::ResultWindows windows;
    windows.loadViewer(work.path(), nullptr);
    QWidget* viewer = windows.viewer();
    if (!viewer) {
        std::fprintf(stderr, "the viewer did not open\n");
        return 1;
    }
    viewer->activateWindow();
    if (!QTest::qWaitForWindowActive(viewer)) {
        std::fprintf(stderr, "the window did not become active\n");
    }
    viewer->findChild<QPushButton*>(QStringLiteral("cmdFindSet"))->click();
    viewer->findChild<QPushButton*>(QStringLiteral("cmdChart"))->click();
    settle();
    for (const char* name :
         {"lstResultSets", "Grid1", "cboChartKind", "cmdCopyChart", "chartScroll", "cmdClose"}) {
        shoot(viewer, QLatin1String(name), args.at(2));
    }
    // The viewer's help window, with the viewer's keys under its instructions.
    kvor::ui::openInfoWindow(kvor::ui::InfoWindow::PrintInstructions, viewer);
    settle();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("frmTipPrintInst") && top->isVisible()) {
            if (!top->grab().save(QDir(args.at(2)).filePath(QStringLiteral("help-window.png")))) {
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
