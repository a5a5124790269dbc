// Pictures of where the values are, for a person to look at: the main window with a
// nuclide typed and both subjects ticked (the marks of the lists), a batch line's tool
// tip with its count of cells, and the viewer opening on a set with values in one period.
//
//   marks_shots <application folder> <pictures folder>
//
// Needs a display (the tool tip is a window of its own): DISPLAY=:N marks_shots ...
#include "app/ui/formmain.h"
#include "help/preference.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/resultwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <cstdio>

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

void save(const QPixmap& picture, const QString& folder, const char* name)
{
    const QString path = QDir(folder).filePath(QLatin1String(name));
    picture.save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: marks_shots <application folder> <pictures folder>\n");
        return 2;
    }
    QTemporaryDir work;
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    kvor::help::TipPreference().setShowAtStartup(false);
    const QDir appDir(args.at(1));
    for (const char* name : {"libreadcd.so", "dose.csv", "chains.csv", "dosedata.txt"}) {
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
    QWidget* name = form.findChild<QWidget*>(QStringLiteral("txtNuclideName"));
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, QStringLiteral("cs-137"));
    form.findChild<QAbstractButton*>(QStringLiteral("chkOccupational"))->click();
    // Organs and periods as a list to choose from, so that every entry shows.
    for (const char* custom : {"radTimeCust", "radOrgansCust"}) {
        form.findChild<QAbstractButton*>(QLatin1String(custom))->click();
    }
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdAdd")), Qt::LeftButton);
    settle();
    save(form.grab(), args.at(2), "main-marks.png");

    // The tool tip of a size that holds values, then of the batch line.
    auto* sizes = form.findChild<QListView*>(QStringLiteral("lstParticleSizes"));
    const QModelIndex oneMicron = sizes->model()->index(6, 0);
    QToolTip::showText(sizes->viewport()->mapToGlobal(sizes->visualRect(oneMicron).center()),
                       oneMicron.data(Qt::ToolTipRole).toString(), sizes);
    settle();
    save(form.screen()->grabWindow(0), args.at(2), "size-tooltip.png");
    auto* batch = form.findChild<QListView*>(QStringLiteral("lstBatchFileViewer"));
    const QModelIndex line = batch->model()->index(0, 0);
    QToolTip::showText(batch->viewport()->mapToGlobal(batch->visualRect(line).center()),
                       line.data(Qt::ToolTipRole).toString(), batch);
    settle();
    save(form.screen()->grabWindow(0), args.at(2), "batch-tooltip.png");
    QToolTip::hideText();

    // The viewer on workers at 1 micron: the effective dose alone, in the last period.
    QFile input(QDir(work.path()).filePath(QStringLiteral("KVORDOSE.IN")));
    input.open(QIODevice::WriteOnly);
    input.write("Cs-137 INHL NINGT SIZE(1.0) OCCU TEN UNIT(SV) FULL\r\n");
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
    viewer->resize(900, 700);
    settle();
    save(viewer->grab(), args.at(2), "viewer-sparse.png");
    return 0;
}
