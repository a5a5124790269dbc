// Pictures for the help pages, taken from the running program: the build runs
// this on a small results file made by the engine, so that the pictures show
// the windows as they are and never go stale.
//
//   kvordose-helpshots <application folder> <folder for the pictures>
//
// Writes shot-sets.png (the list of sets), shot-chart.png (a compare chart)
// and shot-export.png (the Export dialog). Runs without a screen.
#include "common/workingfiles.h"
#include "results/ui/exportdialog.h"
#include "results/ui/resultviewerwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A worker and four ages of the public: enough sets for a list worth
// filtering and a comparison labelled by age.
constexpr char kRequest[] = "Cs-137 NINHL INGT ENVI AGE(B,I,C,A) TEN UNIT(SV) FULL\r\n"
                            "Co-60 INHL NINGT SIZE(1.0,5.0) OCCU TEN UNIT(SV) FULL\r\n";

bool fail(const QString& why)
{
    std::fprintf(stderr, "kvordose-helpshots: %s\n", qPrintable(why));
    return false;
}

// Runs the engine of the application folder on the request in `work`.
bool makeResults(const QString& appDir, const QString& work)
{
    for (const char* name : {"dose.csv", "chains.csv"}) {
        if (!QFile::copy(QDir(appDir).filePath(QLatin1String(name)),
                         QDir(work).filePath(QLatin1String(name)))) {
            return fail(QStringLiteral("no %1 in %2").arg(QLatin1String(name), appDir));
        }
    }
    QFile input(QDir(work).filePath(kvor::workingfiles::kEngineInput));
    if (!input.open(QIODevice::WriteOnly) || input.write(kRequest) < 0) {
        return fail(QStringLiteral("cannot write the engine input"));
    }
    input.close();
    QProcess engine;
    engine.start(QDir(appDir).filePath(QStringLiteral("readcd-run")), {work});
    if (!engine.waitForFinished(60000) || engine.exitCode() != 0) {
        return fail(QStringLiteral("the engine did not run: ") +
                    QString::fromLocal8Bit(engine.readAllStandardError()));
    }
    return true;
}

template <typename T> T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found) {
        fail(QStringLiteral("no %1").arg(QLatin1String(name)));
        std::exit(1);
    }
    return found;
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

bool save(QWidget* widget, const QString& folder, const char* name)
{
    settle();
    const QString path = QDir(folder).filePath(QLatin1String(name));
    return widget->grab().save(path) || fail(QStringLiteral("cannot write ") + path);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kvordose-helpshots <application folder> <folder for the pictures>\n");
        return 2;
    }
    QTemporaryDir work;
    QTemporaryDir settings;
    if (!work.isValid() || !settings.isValid()) {
        fail(QStringLiteral("no temporary folder"));
        return 1;
    }
    // The viewer remembers its size and choices; nobody's settings change here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    const QString out = args.at(2);
    QDir().mkpath(out);
    if (!makeResults(args.at(1), work.path())) {
        return 1;
    }

    kvor::ui::ResultViewerWindow viewer(work.path(), nullptr);
    viewer.load();
    settle();

    // The list of sets, filtered to the public's ingestion sets.
    viewer.findSet();
    child<QLineEdit>(&viewer, "txtFilterSets")->setText(QStringLiteral("route:ingestion subject:public"));
    auto* list = child<QAbstractItemView>(&viewer, "lstResultSets");
    list->setCurrentIndex(list->model()->index(1, 0));
    bool ok = save(&viewer, out, "shot-sets.png");

    // The four ages compared, each bar labelled by its age.
    list->selectAll();
    child<QPushButton>(&viewer, "cmdChart")->setChecked(true);
    child<QComboBox>(&viewer, "cboChartKind")->setCurrentIndex(2);
    // The chart pane alone, in a window large enough for every bar.
    viewer.resize(1180, 960);
    settle();
    ok = save(child<QWidget>(&viewer, "chartResults"), out, "shot-chart.png") && ok;

    viewer.exportSets();
    kvor::ui::ExportDialog* dialog = viewer.exportDialog();
    if (!dialog) {
        fail(QStringLiteral("no Export dialog"));
        return 1;
    }
    // A file name as a reader's own would read, not the build's folder.
    child<QLineEdit>(dialog, "txtExportFile")->setText(QStringLiteral("/home/user/Documents/results.csv"));
    ok = save(dialog, out, "shot-export.png") && ok;
    return ok ? 0 : 1;
}
