// Start-up time from process start until the main window is shown, less the
// one-second splash, beside an empty Qt window holding a 738-row list, each
// started as a fresh process and timed from outside. Two ways for the program:
// as it starts for the user, the splash on screen for its second while the
// main window waits, that second then taken off; and the splash shown and
// closed at once with the main window straight after, which also counts what
// the splash costs while it is up. Also, as the program starts, the time from
// the end of the splash's second until the main window is on screen, which is
// the wait a user sees.
// Usage: bench_startup [runs] [--brief]
#include "app/ui/formmain.h"
#include "app/ui/shell.h"
#include "app/ui/splash.h"
#include "benchstats.h"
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
constexpr double kSplashMs = 1000;

enum class Mode
{
    Program,
    SplashAtOnce,
    Empty
};

int program(int argc, char* argv[], Mode mode)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QWidget* shown = nullptr;
    // A user who has turned the start-up instructions off: the main window
    // then follows the splash without waiting for anyone.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    if (mode != Mode::Empty) {
        kvor::help::TipPreference().setShowAtStartup(false);
    }
    if (mode == Mode::Program) {
        int status = 1;
        QElapsedTimer sinceSplash;
        int splashLeft = 0;
        auto* splash = kvor::ui::startWindows(dir.path(), QString(), [&](kvor::ui::MainWindow* main) {
            status = QTest::qWaitForWindowExposed(main) ? 0 : 1;
            std::printf("shown %.1f\n", sinceSplash.nsecsElapsed() / 1e6 - splashLeft);
            std::fflush(stdout);
            QCoreApplication::exit(status);
        });
        splashLeft = splash->timer()->remainingTime();
        sinceSplash.start();
        app.exec();
        return status;
    }
    if (mode == Mode::SplashAtOnce) {
        // The start-up as the program does it, without waiting out the splash.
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
        // The empty window.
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

// `after`: what the child measured itself, when it says.
double timeChild(const QString& self, const QString& mode, double less = 0, double* after = nullptr)
{
    QProcess child;
    QElapsedTimer t;
    t.start();
    child.start(self, {mode});
    child.waitForReadyRead(30000);
    const double ms = t.nsecsElapsed() / 1e6;
    child.waitForFinished(30000);
    if (after) {
        const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
        *after = words.size() > 1 ? words.at(1).toDouble() : -1;
    }
    return child.exitCode() == 0 ? ms - less : -1;
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc > 1 && QByteArray(argv[1]) == "--program") {
        return program(argc, argv, Mode::Program);
    }
    if (argc > 1 && QByteArray(argv[1]) == "--splash-at-once") {
        return program(argc, argv, Mode::SplashAtOnce);
    }
    if (argc > 1 && QByteArray(argv[1]) == "--empty") {
        return program(argc, argv, Mode::Empty);
    }
    const bool brief = takeBriefFlag(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = brief ? 1 : argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> started, afterSplash, atOnce, empty;
    for (int i = 0; i < runs; ++i) { // interleaved, so that all see the same machine
        double after = 0;
        started.push_back(timeChild(self, "--program", kSplashMs, &after));
        afterSplash.push_back(after);
        atOnce.push_back(timeChild(self, "--splash-at-once"));
        empty.push_back(timeChild(self, "--empty"));
    }
    const double s = median(started);
    const double a = median(atOnce);
    const double e = median(empty);
    std::printf("runs: %d\n", runs);
    std::printf("main window shown, as the program starts, less the splash's second: median %.1f ms\n", s);
    std::sort(afterSplash.begin(), afterSplash.end());
    std::printf("main window shown after the splash's second ended:          median %.1f ms, worst %.1f ms\n",
                median(afterSplash), afterSplash.back());
    std::printf("main window shown, the splash shown and closed at once:             median %.1f ms\n", a);
    std::printf("empty window with a 738-row list:                                   median %.1f ms\n", e);
    std::printf("ratio, as the program starts: %.2f\n", s / e);
    std::printf("ratio, splash closed at once: %.2f\n", a / e);
    // A start that showed no window is a failure, whatever the times.
    const auto failed = [](const std::vector<double>& times) {
        return std::any_of(times.begin(), times.end(), [](double ms) { return ms < 0; });
    };
    if (failed(started) || failed(atOnce) || failed(empty)) {
        std::fprintf(stderr, "a start showed no window\n");
        return 1;
    }
    return 0;
}
