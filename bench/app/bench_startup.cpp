// Start-up time from process start until the main window is shown, less the
// one-second splash, beside an empty Qt window holding a 738-row list, each
// started as a fresh process and timed from outside.
// Usage: bench_startup [runs]
#include "app/ui/formmain.h"
#include "app/ui/shell.h"
#include "app/ui/splash.h"
#include "help/preference.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

namespace {
int program(int argc, char* argv[], bool kvor)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QWidget* shown = nullptr;
    if (kvor) {
        // The start-up as the program does it, without waiting out the splash.
        // A user who has turned the start-up instructions off: the main window
        // then follows the splash without waiting for anyone.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        kvor::help::TipPreference().setShowAtStartup(false);
        auto* splash = new kvor::ui::SplashWindow(dir.path());
        splash->show();
        splash->timer()->stop();
        splash->close();
        auto* main = new kvor::ui::MainWindow(dir.path());
        new kvor::ui::Shell(*main);
        main->load();
        main->show();
        shown = main;
    } else {
        auto* window = new QWidget;
        auto* list = new QListWidget(window);
        (new QVBoxLayout(window))->addWidget(list);
        for (int i = 1; i <= 738; ++i) {
            list->addItem(QStringLiteral("Row %1").arg(i));
        }
        window->show();
        shown = window;
    }
    if (!QTest::qWaitForWindowExposed(shown)) {
        return 1;
    }
    std::printf("shown\n");
    std::fflush(stdout);
    return 0;
}

double timeChild(const QString& self, const QString& mode)
{
    QProcess child;
    QElapsedTimer t;
    t.start();
    child.start(self, {mode});
    child.waitForReadyRead(30000);
    const double ms = t.nsecsElapsed() / 1e6;
    child.waitForFinished(30000);
    return child.exitCode() == 0 ? ms : -1;
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc > 1 && QByteArray(argv[1]) == "--kvor") {
        return program(argc, argv, true);
    }
    if (argc > 1 && QByteArray(argv[1]) == "--empty") {
        return program(argc, argv, false);
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> kvor, empty;
    for (int i = 0; i < runs; ++i) { // interleaved, so that both see the same machine
        kvor.push_back(timeChild(self, "--kvor"));
        empty.push_back(timeChild(self, "--empty"));
    }
    std::sort(kvor.begin(), kvor.end());
    std::sort(empty.begin(), empty.end());
    const double k = kvor[kvor.size() / 2];
    const double e = empty[empty.size() / 2];
    std::printf("runs: %d\n", runs);
    std::printf("main window shown (less the splash): median %.1f ms\n", k);
    std::printf("empty window with a 738-row list:    median %.1f ms\n", e);
    std::printf("ratio: %.2f\n", k / e);
    return 0;
}
