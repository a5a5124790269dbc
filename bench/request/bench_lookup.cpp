// Time of one keystroke in the name box as the user sees it: the lookup, the
// catalogue's selection and scrolling, and the queued caret move.
// Usage: bench_lookup [rounds] [--brief]   (runs offscreen unless a display is given)
#include "app/ui/formmain.h"
#include "benchstats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const bool brief = takeBriefFlag(argc, argv);
    QApplication app(argc, argv);
    const int rounds = brief ? 3 : argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    QTemporaryDir dir;
    kvor::ui::MainWindow form(dir.path());
    form.load();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 1;
    }
    auto* box = form.findChild<QLineEdit*>("txtNuclideName");
    box->setFocus();

    std::vector<double> symbolC, typing, clearing, all;
    QElapsedTimer t;
    auto key = [&](auto&& action, std::vector<double>& bucket) {
        t.start();
        action();
        QCoreApplication::processEvents(); // the queued End key and the repaint requests
        const double ms = t.nsecsElapsed() / 1e6;
        bucket.push_back(ms);
        all.push_back(ms);
    };
    for (int r = 0; r < rounds; ++r) {
        key([&] { QTest::keyClick(box, 'c'); }, symbolC);
        key([&] { box->clear(); }, clearing);
        for (char c : QByteArray("co-60")) {
            key([&] { QTest::keyClick(box, c); }, typing);
        }
        key([&] { box->clear(); }, clearing);
    }
    std::printf("keystrokes: %zu\n", all.size());
    std::printf("median per keystroke: %.3f ms (\"C\" %.3f ms, co-60 typed %.3f ms, clearing %.3f ms)\n",
                median(all), median(symbolC), median(typing), median(clearing));
    std::sort(all.begin(), all.end());
    std::printf("95th percentile: %.3f ms, worst: %.3f ms\n", all[all.size() * 95 / 100], all.back());
    std::printf("box after the last round: \"%s\"\n", qPrintable(box->text()));
    // Typing a name selects its catalogue row: the lookup did its work.
    QTest::keyClicks(box, QStringLiteral("co-60"));
    QCoreApplication::processEvents();
    if (box->text() != QLatin1String("Co-60")) {
        std::fprintf(stderr, "the name box reads \"%s\", not Co-60\n", qPrintable(box->text()));
        return 1;
    }
    return 0;
}
