// A picture of the list of sets as a user first sees it: opens the viewer on
// the results file of a folder at its first size, opens Find Set, types the
// filter given (if any) and saves the window.
//
//   list_shot <folder with KVORDOSE.OUT> <picture.png> [filter]
#include "results/ui/resultwindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Settings of its own, cleared: the window at its first size, the user's
    // remembered viewer left as it was.
    QCoreApplication::setApplicationName(QStringLiteral("kvordose-list-shot"));
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName()).clear();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: list_shot <results folder> <picture.png> [filter]\n");
        return 2;
    }
    kvor::ui::ResultWindows windows;
    windows.loadViewer(args.at(1), nullptr);
    QWidget* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("frmResultTables") && top->isVisible()) {
            w = top;
        }
    }
    auto* find = w ? w->findChild<QPushButton*>(QStringLiteral("cmdFindSet")) : nullptr;
    if (!find) {
        std::fprintf(stderr, "the viewer did not open\n");
        return 1;
    }
    QTest::mouseClick(find, Qt::LeftButton);
    if (args.size() > 3) {
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtFilterSets")), args.at(3));
    }
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
    if (!w->grab().save(args.at(2))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    std::printf("%s (%dx%d)\n", qPrintable(args.at(2)), w->width(), w->height());
    w->close();
    return 0;
}
