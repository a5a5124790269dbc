// Pictures of the viewer with its chart pane, as a user sees them: opens the
// viewer on the results file of a folder, shows the chart and takes each kind
// in turn, driving the window only through its object names.
//
//   viewer_shots [--size WxH] [--units N] <folder with KVORDOSE.OUT> <pictures folder> <name> <organ> [words of compared sets]
//
// <organ> is the row chosen for the time chart and compared across sets
// ("Thyroid"); the compared sets are those whose list row holds every word
// given (all sets when none is).
#include "results/ui/chartresults.h"
#include "results/ui/resultwindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstdio>

namespace {

QWidget* viewerWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmResultTables") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

template <class T> T* in(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QLatin1String(name));
    if (!w) {
        std::fprintf(stderr, "no %s\n", name);
        std::exit(2);
    }
    return w;
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

int rowLabelled(QTableView* grid, const QString& label)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        if (grid->model()->headerData(r, Qt::Vertical).toString().trimmed() == label) {
            return r;
        }
    }
    return -1;
}

void chooseRows(QTableView* grid, const QList<int>& rows)
{
    QItemSelectionModel* selection = grid->selectionModel();
    selection->clearSelection();
    for (const int r : rows) {
        if (r >= 0) {
            selection->select(grid->model()->index(r, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Settings of its own: the user's remembered viewer stays as it was.
    QCoreApplication::setApplicationName(QStringLiteral("kvordose-viewer-shots"));
    QStringList args = app.arguments();
    // The window at a size of the caller's (800x600: the smallest screen the
    // program is made for) rather than its first one.
    QSize size;
    if (const qsizetype at = args.indexOf(QStringLiteral("--size")); at > 0 && at + 1 < args.size()) {
        const QStringList wh = args.at(at + 1).split(QLatin1Char('x'));
        size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        args.remove(at, 2);
    }
    // The values in another unit (the index of the Units box: 1 is mSv/MBq).
    int unit = -1;
    if (const qsizetype at = args.indexOf(QStringLiteral("--units")); at > 0 && at + 1 < args.size()) {
        unit = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    if (args.size() < 5) {
        std::fprintf(stderr,
                     "usage: viewer_shots <results folder> <pictures folder> <name> <organ> [words]\n");
        return 2;
    }
    const QString folder = args.at(1);
    const QDir out(args.at(2));
    const QString name = args.at(3);
    const QString organ = args.at(4);
    const QStringList words = args.mid(5);
    QDir().mkpath(out.path());

    kvor::ui::ResultWindows windows;
    windows.loadViewer(folder, nullptr);
    QWidget* w = viewerWindow();
    if (!w) {
        std::fprintf(stderr, "the viewer did not open\n");
        return 1;
    }
    if (size.isValid() && !size.isEmpty()) {
        w->resize(size);
    }
    if (unit >= 0) {
        in<QComboBox>(w, "cboUnits")->setCurrentIndex(unit);
    }
    settle();
    int failures = 0;
    auto shoot = [&](const QString& what) {
        settle();
        const QString path = out.filePath(name + "-" + what + ".png");
        if (!w->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
        std::printf("%s\n", qPrintable(path));
    };
    auto* grid = in<QTableView>(w, "Grid1");
    auto* kind = in<QComboBox>(w, "cboChartKind");
    auto* order = in<QComboBox>(w, "cboChartOrder");
    shoot("table");
    if (!in<QPushButton>(w, "cmdChart")->isChecked()) {
        QTest::mouseClick(in<QPushButton>(w, "cmdChart"), Qt::LeftButton);
    }
    kind->setCurrentIndex(0);
    order->setCurrentIndex(0);
    shoot("organs");
    order->setCurrentIndex(1);
    shoot("organs-by-value");
    order->setCurrentIndex(0);

    kind->setCurrentIndex(1);
    const int organRow = rowLabelled(grid, organ);
    chooseRows(grid, {organRow, grid->model()->rowCount() - 1});
    shoot("time");

    grid->selectionModel()->clearSelection();
    kind->setCurrentIndex(2);
    QTest::mouseClick(in<QPushButton>(w, "cmdFindSet"), Qt::LeftButton);
    auto* list = in<QTableView>(w, "lstResultSets");
    QItemSelectionModel* chosen = list->selectionModel();
    chosen->clearSelection();
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        QString row;
        for (int c = 0; c < list->model()->columnCount(); ++c) {
            row += list->model()->index(r, c).data().toString() + QLatin1Char(' ');
        }
        bool all = true;
        for (const QString& word : words) {
            all = all && row.contains(word, Qt::CaseInsensitive);
        }
        if (all) {
            chosen->select(list->model()->index(r, 0),
                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    shoot("compare");
    chooseRows(grid, {rowLabelled(grid, organ)});
    shoot("compare-organ");
    // The other kinds with the list of sets open above them.
    grid->selectionModel()->clearSelection();
    kind->setCurrentIndex(0);
    shoot("organs-with-list");
    kind->setCurrentIndex(1);
    chooseRows(grid, {organRow, grid->model()->rowCount() - 1});
    shoot("time-with-list");
    w->close();
    return failures == 0 ? 0 : 1;
}
