// Pictures of the main window and the viewer (with its chart and list of
// sets) in the desktop's light, dark or high-contrast colours, for a person
// to check that everything stays readable. Scaling comes from the desktop
// (QT_SCALE_FACTOR=2 for 200 %); the language from the locale (LANG=de_DE.UTF-8).
//
//   palette_shots <folder with KVORDOSE.OUT> <pictures folder> <light|dark|contrast>
#include "app/startup.h"
#include "app/ui/formmain.h"
#include "help/preference.h"
#include "results/ui/resultwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Each setColor call without a colour group sets the role in every group, so the three Disabled
// calls at the end must come after them or they would be overwritten; they give disabled text,
// button text and window text a colour of their own.
QPalette dark()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xd6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return p;
}

// Black ground, white text, yellow marks: a high-contrast desktop theme.
QPalette contrast()
{
    QPalette p;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                      QPalette::ToolTipBase}) {
        p.setColor(role, Qt::black);
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                      QPalette::PlaceholderText}) {
        p.setColor(role, Qt::white);
    }
    // Highlighted text is set to black so that a selected row stays readable on the highlight.
    p.setColor(QPalette::Highlight, Qt::yellow);
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0xc0, 0xc0, 0xc0));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xc0, 0xc0, 0xc0));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xc0, 0xc0, 0xc0));
    return p;
}

// Five rounds of handling events, each followed by a 30 ms wait (about 150 ms in all), so that
// layout, painting and any deferred work end before a picture is grabbed.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// Returns the first visible top-level window with that object name, or nullptr when none is shown;
// hidden windows with the same name are passed over.
QWidget* window(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name) && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // With the settings path moved to a temporary folder below, nothing this run stores touches
    // the settings of the program itself.
    QCoreApplication::setApplicationName(QStringLiteral("kvordose-palette-shots"));
    const QStringList args = app.arguments();
    // Arguments after the third are ignored.
    if (args.size() < 4) {
        std::fprintf(stderr,
                     "usage: palette_shots <results folder> <pictures folder> <light|dark|contrast>\n");
        return 2;
    }
    const QString folder = args.at(1);
    const QDir out(args.at(2));
    const QString colours = args.at(3);
    QDir().mkpath(out.path());
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    kvor::help::TipPreference().setShowAtStartup(false);
    // Fusion draws from the application palette set next, so all three colour sets go through the
    // same style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Any other word, "light" included, keeps the style's own palette.
    if (colours == QLatin1String("dark")) {
        QApplication::setPalette(dark());
    } else if (colours == QLatin1String("contrast")) {
        QApplication::setPalette(contrast());
    }
    kvor::startup::ProgramTranslator translator;
    // The translator is installed only when a translation was loaded; otherwise the texts stay as
    // they are built in.
    if (kvor::startup::loadTranslation(translator)) {
        QCoreApplication::installTranslator(&translator);
    }

    kvor::ui::MainWindow main(folder);
    main.load();
    main.show();
    settle();
    // The colours and the pixel ratio name the pictures, so runs at different scales do not
    // overwrite each other: dark at a ratio of 2 gives main-dark-2x.png, and a ratio of 1.5 gives
    // 1.5x.
    const QString suffix =
        colours + QLatin1Char('-') + QString::number(main.devicePixelRatio()) + QLatin1Char('x');
    main.grab().save(out.filePath(QStringLiteral("main-") + suffix + QStringLiteral(".png")));

    kvor::ui::ResultWindows windows;
    windows.loadViewer(folder, &main);
    // The viewer is found by its object name among the visible top-level windows.
    QWidget* viewer = window("frmResultTables");
    if (!viewer) {
        std::fprintf(stderr, "the viewer did not open\n");
        return 1;
    }
    settle();
    for (const char* button : {"cmdFindSet", "cmdChart"}) {
        // Only a button that exists and is not already checked is clicked, so a button that is
        // already on is not toggled off.
        if (auto* b = viewer->findChild<QAbstractButton*>(QLatin1String(button)); b && !b->isChecked()) {
            b->click();
        }
    }
    settle();
    viewer->grab().save(out.filePath(QStringLiteral("viewer-") + suffix + QStringLiteral(".png")));
    std::printf("%s\n", qPrintable(out.path()));
    return 0;
}
