/*
 * Qt Test cases for the chart pane, driven through its named child widgets and its public calls.
 * Before each test, init builds a fresh 900 x 700 window holding one ChartResults pane, with saves
 * proposed into a temporary folder and the iodine fixture set already drawn. Saving is driven by
 * queuing the dialog's next answer with SaveFileDialog::scriptNext before clicking cmdSaveChart.
 * Error boxes are then read back with MessageBox::takeShown. Several tests also change process
 * state (environment, file-size limit, SIGXFSZ handling, a forked child) and put it back before
 * their final checks.
 */
#include "chartfixtures.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "results/ui/chartresults.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kvor;
using namespace kvor::results;
using namespace chartfixtures;
using kvor::ui::SaveFileDialog;

// One object serves every test slot, so m_dir and whatever it holds carry over from one test to
// the next unless a test removes its files.
class TestChartResults : public QObject
{
    Q_OBJECT
private:
    // Owns the whole widget tree built in init; cleanup deletes it, and the pane and its children
    // go with it.
    QWidget* m_window = nullptr;
    // Created once for the run; init points the pane's save folder here, so the proposed save path
    // is chart.png inside it.
    QTemporaryDir m_dir;

    // Finds a widget by object name anywhere under the window and logs the missing name, so a
    // renamed widget shows up in the test output by its name.
    template <class T> T* child(const char* name) const
    {
        T* w = m_window->findChild<T*>(QLatin1String(name));
        if (!w) {
            qWarning("no %s", name);
        }
        return w;
    }
    ui::ChartResults* pane() const { return child<ui::ChartResults>("chartResults"); }
    // Each call fetches the chart the view holds at that moment, so it sees the new chart after a
    // kind or set change.
    QChart* chart() const { return child<QChartView>("chartView")->chart(); }
    void chooseKind(int index) const { child<QComboBox>("cboChartKind")->setCurrentIndex(index); }
    void click(const char* name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Returns the first axis in that orientation cast to the asked type, or null when there is
    // none or it is of another type; tests use the null to check the axis kind, e.g. a log value
    // axis.
    template <class Axis> Axis* axis(Qt::Orientation o) const
    {
        const auto axes = chart()->axes(o);
        return axes.isEmpty() ? nullptr : qobject_cast<Axis*>(axes.first());
    }

private slots:
    // Runs before every test slot, so each test starts from the organs chart of the iodine set in
    // a shown window.
    void init()
    {
        // Drops any message boxes recorded earlier, so a test's takeShown sees only what that test
        // caused.
        MessageBox::takeShown();
        SaveFileDialog::reset();
        m_window = new QWidget;
        auto* layout = new QVBoxLayout(m_window);
        auto* chartPane = new ui::ChartResults(m_window);
        chartPane->setSaveFolder(m_dir.path());
        layout->addWidget(chartPane);
        // Sized so the chart view comes out larger than 500 x 400, which saveAsImage relies on.
        m_window->resize(900, 700);
        m_window->show();
        // Waits until the window is on screen, so sizes, visibility and grabs checked later are
        // real ones.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        pane()->setCurrentSet(setOf(iodineLines()));
    }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    // Organs: horizontal bars on a log axis, the effective dose at the top in
    // a set of its own, gaps drawn as nothing.
    void organsAsBars()
    {
        const auto series = chart()->series();
        QCOMPARE(series.size(), 1);
        auto* bars = qobject_cast<QHorizontalBarSeries*>(series.first());
        QVERIFY(bars);
        QCOMPARE(bars->count(), 1);
        QBarSet* set = bars->barSets().first();
        // Index 4 is the effective dose; it is the only selected bar, and the next line checks
        // that selection gives it a colour unlike the rest.
        QCOMPARE(set->selectedBars(), QList<int>{4}); // the effective dose, in a colour of its own
        QVERIFY(set->selectedColor() != set->color());
        auto* categories = axis<QBarCategoryAxis>(Qt::Vertical);
        QVERIFY(categories);
        // On a vertical category axis the last category is drawn at the top; each label carries
        // its value after a non-breaking space.
        QCOMPARE(categories->categories().last(), QStringLiteral("Effective dose &nbsp;7.4E-09")); // the top
        QCOMPARE(categories->categories().first(), QStringLiteral("Lungs &nbsp;3.9E-10"));
        QCOMPARE(set->at(1), 1.5e-7);
        QCOMPARE(set->at(4), 7.4e-9);
        auto* values = axis<QLogValueAxis>(Qt::Horizontal);
        QVERIFY(values);
        // ET1 is n/a in the fixture, so its bar equals the axis minimum and has no visible length.
        QCOMPARE(set->at(2), values->min()); // ET1: n/a, a bar of no length at the axis's end

        // Checked as a ratio within one part in a million rather than with an exact compare, since
        // the axis bound is a floating-point result.
        QVERIFY(std::abs(values->min() / 1e-10 - 1) < 1e-6);
        QVERIFY(values->titleText().contains(QLatin1String("(Sv/Bq)")));
        QVERIFY(chart()->title().contains(QLatin1String("I-131")));
        QVERIFY(child<QComboBox>("cboChartOrder")->isEnabled());

        // A second order moves Thyroid to the fourth category from the bottom, index 3.
        child<QComboBox>("cboChartOrder")->setCurrentIndex(1);
        QCOMPARE(axis<QBarCategoryAxis>(Qt::Vertical)->categories().at(3),
                 QStringLiteral("Thyroid &nbsp;1.5E-07"));
    }

    // Time: one line per chosen row, broken at the gaps.
    void timeAsLines()
    {
        // Index 1 of the kind box is the time chart; ordering applies only to organ bars, so the
        // order box is disabled.
        chooseKind(1);
        QVERIFY(!child<QComboBox>("cboChartOrder")->isEnabled());
        // Chooses rows 2 and 3, whose series are named Thyroid and Lungs below.
        pane()->setSelection(-1, {2, 3});
        auto* categories = axis<QBarCategoryAxis>(Qt::Horizontal);
        QVERIFY(categories);
        QCOMPARE(categories->categories(), (QStringList{"1 day", "1 year", "To age 70"}));
        QVERIFY(axis<QLogValueAxis>(Qt::Vertical));
        QList<QLineSeries*> thyroid;
        QList<QLineSeries*> lungs;
        for (QAbstractSeries* s : chart()->series()) {
            auto* line = qobject_cast<QLineSeries*>(s);
            QVERIFY(line);
            (line->name() == QLatin1String("Thyroid") ? thyroid : lungs) << line;
        }
        // Thyroid's 1-year value is a gap, so its points at x 0 and x 2 come as two one-point
        // series rather than a line drawn across the gap.
        QCOMPARE(thyroid.size(), 2); // 1 day | gap | to age 70
        QCOMPARE(thyroid.at(0)->points(), (QList<QPointF>{{0, 2e-9}}));
        QCOMPARE(thyroid.at(1)->points(), (QList<QPointF>{{2, 1.5e-7}}));
        // Both pieces share a colour so they read as one row.
        QCOMPARE(thyroid.at(0)->color(), thyroid.at(1)->color());
        QCOMPARE(lungs.size(), 1);
        QCOMPARE(lungs.at(0)->count(), 3);
    }

    // Compare: the sets of the list, labelled by what tells them apart.
    void compareSets()
    {
        // Index 2 is the compare kind; with no compared sets yet, only the message shows and
        // saving stays off.
        chooseKind(2);
        QCOMPARE(child<QLabel>("lblChartMessage")->text(),
                 QStringLiteral("Choose two or more sets in the list of sets to compare them."));
        QVERIFY(!child<QPushButton>("cmdSaveChart")->isEnabled());
        pane()->setComparedSets({setOf(iodineLines("1 year old")), setOf(iodineLines("Adult"))});
        QVERIFY(child<QChartView>("chartView")->isVisible());
        auto* categories = axis<QBarCategoryAxis>(Qt::Vertical);
        QVERIFY(categories);
        // The first category is drawn at the bottom, so the 1-year-old set sits on top; the two
        // labels differ only in age, which also becomes the axis title.
        QCOMPARE(categories->categories(), (QStringList{"Adult &nbsp;7.4E-09", "1 year old &nbsp;7.4E-09"}));
        QCOMPARE(categories->titleText(), QStringLiteral("Age at intake"));
    }

    // The chart shows its texts as rich text: the file's own are never markup.
    void textsAreNotMarkup()
    {
        QByteArrayList lines = iodineLines();
        // Markup and a bare ampersand in the file's own text, which the chart must show literally.
        lines[0] = "Nuclide: <i>X</i> & Y   Element: -";
        lines[6] = fixtures::tableLine(" <b>Bone</b>", {"1.0E-11", "n/a", "2.6E-10"});
        pane()->setCurrentSet(setOf(lines));
        // Escaped in the title, with the three spaces kept as one space and two non-breaking
        // spaces.
        QVERIFY(chart()->title().contains(
            QLatin1String("Nuclide: &lt;i&gt;X&lt;/i&gt; &amp; Y &nbsp;&nbsp;Element")));
        QVERIFY(axis<QBarCategoryAxis>(Qt::Vertical)
                    ->categories()
                    .contains("&lt;b&gt;Bone&lt;/b&gt; &nbsp;2.6E-10"));
    }

    // A set with nothing to draw says so in words, and nothing can be saved.
    void nothingToDraw()
    {
        // A single period whose only rows are n/a, so there is no value to draw.
        QByteArrayList lines = head("Subject: Adult Worker", "Route: Ingestion", "", {"To age 70"});
        lines << fixtures::tableLine(" Liver", {"n/a"}) << fixtures::effectiveDose({"n/a"});
        pane()->setCurrentSet(setOf(lines));
        QVERIFY(child<QLabel>("lblChartMessage")->isVisible());
        QVERIFY(!child<QChartView>("chartView")->isVisible());
        QCOMPARE(child<QLabel>("lblChartMessage")->text(),
                 QStringLiteral("This set holds no values, so there is nothing to draw."));
        QVERIFY(!child<QPushButton>("cmdCopyChart")->isEnabled());
        QVERIFY(!child<QPushButton>("cmdSaveChart")->isEnabled());
        // With nothing drawn the pane yields a null image, which is what copy and save would get.
        QVERIFY(pane()->image().isNull());

        // A drawable set afterwards brings the chart back and enables saving again.
        pane()->setCurrentSet(setOf(iodineLines()));
        QVERIFY(child<QChartView>("chartView")->isVisible());
        QVERIFY(child<QPushButton>("cmdSaveChart")->isEnabled());
    }

    // Values left out are named under the chart.
    void noteOfValuesLeftOut()
    {
        QByteArrayList lines = head("Subject: Adult Worker", "Route: Ingestion", "", {"To age 70"});
        // A negative liver value beside a positive effective dose: one value is left out and the
        // rest is still drawn.
        lines << fixtures::tableLine(" Liver", {"-1.0E-09"}) << fixtures::effectiveDose({"2.0E-09"});
        pane()->setCurrentSet(setOf(lines));
        // Under the chart, inside it, so that every picture of it says so too.
        QCOMPARE(child<QLabel>("lblChartNote")->text(),
                 QStringLiteral("1 zero or negative value cannot be shown on the logarithmic axis."));
        // The footer text matches the label, which the image taken next contains as well.
        QCOMPARE(pane()->footerText(), child<QLabel>("lblChartNote")->text());
        const QImage picture = pane()->image();
        QVERIFY(!picture.isNull());
    }

    // Rows: an explicit .png or .svg name keeps its type; a bare name takes the SVG filter's type
    // when it is chosen, else PNG.
    void saveAsImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("png") << "organs.png"
                             << ""
                             << "organs.png";
        QTest::newRow("svg") << "organs.svg"
                             << ""
                             << "organs.svg";
        QTest::newRow("svg chosen by filter") << "organs"
                                              << "SVG drawing (*.svg)"
                                              << "organs.svg";
        QTest::newRow("png by default") << "organs"
                                        << ""
                                        << "organs.png";
    }
    void saveAsImage()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        // The picture is expected at the view's own size, so the size is taken before saving.
        const QSize size = child<QChartView>("chartView")->size();
        QVERIFY(size.width() > 500 && size.height() > 400);
        // Queues the dialog's answer: accepted, the chosen path and the chosen filter; the click
        // below consumes it.
        SaveFileDialog::scriptNext({true, m_dir.filePath(name), filter});
        click("cmdSaveChart");
        QCOMPARE(SaveFileDialog::timesShown(), 1);
        QCOMPARE(SaveFileDialog::lastCaption(), QStringLiteral("Save Chart"));
        QCOMPARE(SaveFileDialog::lastFilters(), (QStringList{"PNG image (*.png)", "SVG drawing (*.svg)"}));
        QCOMPARE(SaveFileDialog::lastSuggestedPath(), m_dir.filePath("chart.png"));
        QVERIFY(MessageBox::takeShown().isEmpty());
        QFile file(m_dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // More than 1000 bytes, so more than an empty image was written.
        QVERIFY(bytes.size() > 1000);
        if (written.endsWith(QLatin1String(".png"))) {
            QImage image;
            QVERIFY(image.loadFromData(bytes, "PNG"));
            // The PNG has the exact pixel size of the view on screen.
            QCOMPARE(image.size(), size);
            // Not one colour: something was drawn.
            QVERIFY(image.pixel(size.width() / 2, size.height() / 2) != image.pixel(2, 2) ||
                    image.pixel(size.width() / 3, size.height() / 3) != image.pixel(2, 2));
        } else {
            // The SVG's viewBox carries the view's width and height, and the drawing holds the
            // Thyroid label and at least one shape.
            QVERIFY(bytes.contains(
                QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(size.width()).arg(size.height()).toLatin1()));
            QVERIFY(bytes.contains("Thyroid"));
            QVERIFY(bytes.contains("<path") || bytes.contains("<rect"));
        }
        // Removed so the next row and later tests find m_dir without it.
        file.remove();
    }

    void saveCancelledOrFailing()
    {
        // A cancelled dialog: no file appears and no message is shown.
        SaveFileDialog::scriptNext({false, m_dir.filePath("x.png"), {}});
        click("cmdSaveChart");
        QVERIFY(!QFile::exists(m_dir.filePath("x.png")));
        QVERIFY(MessageBox::takeShown().isEmpty());

        // A folder that does not exist, so the write itself fails.
        const QString nowhere = m_dir.filePath("no such folder/x.png");
        SaveFileDialog::scriptNext({true, nowhere, {}});
        click("cmdSaveChart");
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // The message is two lines joined by CR LF: the path sentence, then the system's reason.
        const QStringList lines = shown.first().text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QStringLiteral("The chart could not be saved to %1.").arg(nowhere));
        QVERIFY(!lines.last().isEmpty()); // the system's reason
        QCOMPARE(shown.first().title, QStringLiteral("Error"));
    }

    // Save Chart proposes a folder that is there: the last one saved into,
    // else the documents folder, else home; a missing folder is never taken
    // as relative to another, so the proposal never grows.
    void proposesAFolderThatIsThere()
    {
        // HOME is pointed at an empty temporary folder and the XDG variables are removed, so the
        // documents folder resolves inside it.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldDocuments = qgetenv("XDG_DOCUMENTS_DIR");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
        // Each call cancels the dialog and returns the path it proposed, so nothing is written.
        const auto proposed = [this] {
            SaveFileDialog::scriptNext({false, {}, {}});
            click("cmdSaveChart");
            return SaveFileDialog::lastSuggestedPath();
        };
        // Clears the folder init set, so the pane has to find its own.
        pane()->setSaveFolder(QString());
        const QString atHome = proposed();
        const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkdir(documents));
        // Once Documents exists under the home folder it is proposed instead of home.
        const QString inDocuments = proposed();
        const QString chosen = QDir(home.path()).filePath(QStringLiteral("charts"));
        QVERIFY(QDir().mkdir(chosen));
        // A save that is accepted into charts makes that folder the last one used.
        SaveFileDialog::scriptNext({true, QDir(chosen).filePath(QStringLiteral("a.png")), {}});
        click("cmdSaveChart");
        const QString lastUsed = proposed();
        QVERIFY(QDir(chosen).removeRecursively());
        // With charts removed, the proposal goes back to Documents, not a path inside the missing
        // folder.
        const QString lastUsedGone = proposed();
        // The environment is restored before the compares below, since a failing QCOMPARE returns
        // from the test at once.
        qputenv("HOME", oldHome);
        // XDG_CONFIG_HOME is set back only if it was set before, else left unset;
        // XDG_DOCUMENTS_DIR likewise.
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
        if (!oldDocuments.isNull()) {
            qputenv("XDG_DOCUMENTS_DIR", oldDocuments);
        }

        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(atHome, QDir(home.path()).filePath(QStringLiteral("chart.png")));
        QCOMPARE(inDocuments, QDir(documents).filePath(QStringLiteral("chart.png")));
        QCOMPARE(lastUsed, QDir(chosen).filePath(QStringLiteral("chart.png")));
        QCOMPARE(lastUsedGone, inDocuments);
    }

    // Save Chart never lands on one of the program's own files, in any letter
    // case or through a link: it says which file and why, and writes nothing.
    void refusesTheProgramsFiles_data()
    {
        // A picture's name always ends in .png or .svg, so only a link leads
        // from it to one of the program's files.
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("link");
        // Each row pairs one of the program's files with a picture name that links to it; the case
        // differs between the two in several rows.
        QTest::newRow("engine") << "libreadcd.so"
                                << "chart.png" << true;
        QTest::newRow("table") << "dose.csv"
                               << "Dose.SVG" << true;
        QTest::newRow("settings in other case") << "kvordose.ini"
                                                << "picture.png" << true;
        QTest::newRow("results") << "KVORDOSE.OUT"
                                 << "chart.png" << true;
    }
    void refusesTheProgramsFiles()
    {
        QFETCH(QString, own);
        QFETCH(QString, chosen);
        QFETCH(bool, link);
        // Fresh folders for each row: one made the pane's program folder, one to hold the link.
        QTemporaryDir app;
        QTemporaryDir elsewhere;
        pane()->setAppFolder(app.path());
        // Known content, checked afterwards to prove nothing was written through the link.
        fixtures::write(app.filePath(own), "OLD CONTENT");
        const QString target = link ? elsewhere.filePath(chosen) : app.filePath(chosen);
        if (link) {
            QVERIFY(QFile::link(app.filePath(own), target));
        }
        SaveFileDialog::scriptNext({true, target, {}});
        click("cmdSaveChart");
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // The message names the program's file, in whatever case, and the text is printed when the
        // check fails.
        QVERIFY2(shown.first().text.contains(own, Qt::CaseInsensitive), qPrintable(shown.first().text));
        QVERIFY(shown.first().text.contains(QLatin1String("nothing was written")));
        QFile file(app.filePath(own));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("OLD CONTENT"));
        // The program folder still holds exactly one file, so no temporary or extra file was left
        // there.
        QCOMPARE(QDir(app.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A write that fails (a full disk, here a file-size limit) or is killed
    // half-way leaves the old picture whole and nothing beside it.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("disk full") << false;
        QTest::newRow("killed while writing") << true;
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, killed);
        const QString path = m_dir.filePath("old.png");
        // 3000 bytes of a known value, so survival of the old file can be compared byte for byte.
        const QByteArray old(3000, 'o');
        fixtures::write(path, old);
        const QByteArray picture = pane()->encodedImage(path);
        // The encoded picture is more than twice the 4096-byte limit set below, so the write must
        // cross it.
        QVERIFY(picture.size() > 2 * 4096);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const rlimit small{4096, saved.rlim_max}; // the soft limit alone, so that it can be lifted again
        if (killed) {
            // A child dies of the limit in the middle of the write, as a
            // program killed there would.
            const pid_t child = fork();
            // In the child only: the default SIGXFSZ action kills the process once the write
            // passes the limit, and the test process keeps its own limit.
            if (child == 0) {
                signal(SIGXFSZ, SIG_DFL);
                setrlimit(RLIMIT_FSIZE, &small);
                (void)ui::ChartResults::writeWhole(path, picture);
                // _exit is reached only if the write ends without crossing the limit, and then the
                // signal check below fails.
                _exit(0);
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            // The child must have died of SIGXFSZ, i.e. mid-write.
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        } else {
            // SIGXFSZ is ignored here so that passing the limit makes the write fail with an error
            // instead of killing the test process.
            const auto previous = signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &small);
            SaveFileDialog::scriptNext({true, path, {}});
            click("cmdSaveChart");
            // Limit and handler are restored straight after the click, before any check that could
            // return early.
            setrlimit(RLIMIT_FSIZE, &saved);
            signal(SIGXFSZ, previous);
            const auto shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            QVERIFY(shown.first().text.startsWith(
                QStringLiteral("The chart could not be saved to %1.\r\n").arg(path)));
            // The fixed part with CR LF is 35 characters plus the path, so more than path + 40
            // means a reason of at least six characters follows.
            QVERIFY(shown.first().text.size() > path.size() + 40); // the system's reason follows
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // In both rows the old 3000 bytes are intact.
        QCOMPARE(file.readAll(), old);
        if (!killed) {
            // Only in the disk-full row is the folder checked for exactly the one old file.
            QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.png"});
        }
        // With the limit lifted, writeWhole succeeds and the path then holds the new picture.
        QVERIFY(ui::ChartResults::writeWhole(path, picture));
        QVERIFY(file.seek(0));
        file.close();
        // Reopened so the read goes through the path again.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), picture);
    }

    // The set's warning is drawn with the titles, so that the chart on
    // screen, the copied and the saved picture carry it.
    void warningTravelsWithThePicture()
    {
        QByteArrayList lines = iodineLines();
        lines[3] += "   Warning: dose.csv changed or damaged";
        pane()->setCurrentSet(setOf(lines));
        QVERIFY(chart()->title().contains(QLatin1String("Warning: dose.csv changed or damaged")));
        const QString path = m_dir.filePath("warned.svg");
        // Saves directly, without the dialog, to check the warning reaches the SVG too.
        QVERIFY(pane()->saveImage(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QVERIFY(svg.contains("dose.csv changed or damaged"));
        file.remove();
        // Compared, the sets it concerns are named.
        chooseKind(2);
        // The second argument numbers the set; the warning names set 8, the one it came from.
        pane()->setComparedSets({setOf(iodineLines("1 year old"), 3), setOf(lines, 8)});
        QVERIFY(chart()->title().contains(QLatin1String("Warning: dose.csv changed or damaged (set 8)")));
    }

    // Every bar and period keeps its label: the chart grows and the pane
    // scrolls; periods that do not fit side by side are slanted.
    void everyLabelHasRoom()
    {
        chooseKind(2);
        QList<ChartSet> many;
        // Sixty sets, so their labels cannot fit the pane's height unless the chart grows.
        for (int i = 0; i < 60; ++i) {
            many << setOf(iodineLines(QByteArray::number(i + 1) + " year old"), i + 1);
        }
        pane()->setComparedSets(many);
        auto* view = child<QChartView>("chartView");
        const int line = QFontMetrics(axis<QBarCategoryAxis>(Qt::Vertical)->labelsFont()).lineSpacing();
        // The view is at least 60 label line spacings tall and taller than the scroll area, so the
        // pane scrolls.
        QVERIFY(view->height() >= 60 * line);
        QVERIFY(view->height() > child<QWidget>("chartScroll")->height());

        chooseKind(1);
        // Ten periods, with values only at the first and last, for the effective dose.
        QByteArrayList ten = head("Subject: Adult Worker", "Route: Ingestion", "",
                                  {"1 day", "7 days", "30 days", "1 year", "5 years", "10 years", "20 years",
                                   "30 years", "45 years", "To age 70"});
        ten << fixtures::effectiveDose(
            {"1.0E-09", "n/a", "n/a", "n/a", "n/a", "n/a", "n/a", "n/a", "n/a", "2.0E-09"});
        pane()->setCurrentSet(setOf(ten));
        // At 500 wide the ten period labels do not fit side by side, so they are slanted.
        m_window->resize(500, 500);
        // Short waits let the resize take effect before the chart is drawn again.
        QTest::qWait(50);
        pane()->setKind(ChartKind::Time);
        auto* periods = axis<QBarCategoryAxis>(Qt::Horizontal);
        QCOMPARE(periods->count(), 10);
        QVERIFY(periods->categories().contains(QStringLiteral("To age 70")));
        QVERIFY(periods->labelsAngle() != 0);
        m_window->resize(1600, 700);
        QTest::qWait(50);
        // Switching away and back redraws the time chart at the new 1600 width, where the labels
        // lie flat.
        pane()->setKind(ChartKind::Organs);
        pane()->setKind(ChartKind::Time);
        QCOMPARE(axis<QBarCategoryAxis>(Qt::Horizontal)->labelsAngle(), 0);
    }

    // Sets that differ in several fields, at the pane's size beside the grid
    // and at the narrow one an 800 x 600 screen leaves it: no text of the
    // chart is cut (the charts cut with "..."), the value axis names its unit
    // whole, and the legend names every set, in the saved picture too.
    void wordsAreWholeInTheChart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("beside the grid") << QSize(900, 700);
        QTest::newRow("800 x 600 screen") << QSize(480, 420);
    }
    void wordsAreWholeInTheChart()
    {
        QFETCH(QSize, size);
        // Builds a set from the iodine lines with nuclide, subject, AMAD and absorption type
        // replaced, numbered for the legend.
        auto set = [](const QByteArray& nuclide, const QByteArray& who, const QByteArray& amad,
                      const QByteArray& type, int number) {
            QByteArrayList l = iodineLines();
            l[0] = "Nuclide: " + nuclide + "   Element: -   Half-life: -";
            l[1] = who + "   Route: Inhalation   AMAD: " + amad + " microns";
            l[2] = "Absorption type: " + type + "   Chemical form: -   Gut transfer factor f1: 1.0";
            return setOf(l, number);
        };
        const QByteArray worker = "Subject: Adult Worker";
        const QByteArray adult = "Subject: Public   Age at intake: Adult";
        // Six sets differing in several fields at once, so each legend entry has to name more than
        // one difference.
        pane()->setComparedSets({set("Cs-137", worker, "1.0", "F", 1), set("Cs-137", adult, "1.0", "M", 2),
                                 set("Cs-137", worker, "5.0", "S", 3), set("Pu-239", worker, "5.0", "M", 4),
                                 set("Pu-239", adult, "5.0", "S", 5), set("Pu-239", adult, "1.0", "F", 6)});
        chooseKind(2);
        m_window->resize(size);
        QTest::qWait(50);
        QCOMPARE(pane()->shownData().legend.size(), 6);
        QStringList texts;
        // Gathers the plain text of every visible text item in the scene, i.e. all words the chart
        // shows.
        for (QGraphicsItem* item : child<QChartView>("chartView")->scene()->items()) {
            if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
                texts << text->toPlainText();
            }
        }
        const QString all = texts.join(QLatin1Char('\n'));
        // Neither three dots nor the single ellipsis character may appear, so no text was cut.
        QVERIFY2(!all.contains(QLatin1String("...")) && !all.contains(QChar(0x2026)), qPrintable(all));
        QVERIFY2(all.contains(QLatin1String("(Sv/Bq)")), qPrintable(all));
        QVERIFY2(all.contains(QLatin1String("Set 4: Pu-239")), qPrintable(all));
        SaveFileDialog::scriptNext({true, m_dir.filePath("words.svg"), {}});
        click("cmdSaveChart");
        QFile svg(m_dir.filePath("words.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray drawing = svg.readAll();
        // The saved SVG carries the sixth legend entry and the unit too.
        QVERIFY(drawing.contains("Set 6: Pu-239") && drawing.contains("Sv/Bq"));
    }

    void copyToClipboard()
    {
        QApplication::clipboard()->clear();
        click("cmdCopyChart");
        const QImage copied = QApplication::clipboard()->image();
        // The copied image has the chart view's size.
        QCOMPARE(copied.size(), child<QChartView>("chartView")->size());
    }

    // A hidden pane draws when it is shown, what was set last.
    void drawsWhenShown()
    {
        // While hidden, changing the kind updates the kind box but leaves the bar chart in place.
        pane()->hide();
        pane()->setKind(ChartKind::Time);
        QCOMPARE(child<QComboBox>("cboChartKind")->currentIndex(), 1);
        QVERIFY(qobject_cast<QHorizontalBarSeries*>(chart()->series().value(0)));
        pane()->show();
        // Showing the pane draws the kind set last, the line chart.
        QVERIFY(qobject_cast<QLineSeries*>(chart()->series().value(0)));
    }

    // Whatever the set holds, the pane draws or says why not.
    void badSets()
    {
        QByteArrayList huge = head("Subject: Adult Worker", "Route: Ingestion", "", {"1 day", "To age 70"});
        // A 10000-character first line, 43 organ rows at 1E-300 and 1E+300, and an effective dose
        // of 0 and -1, to stress titles, axis range and the log axis.
        huge[0] = QByteArray(10000, 'T');
        for (int r = 0; r < 43; ++r) {
            huge << fixtures::tableLine(" Organ", {"1E-300", "1E+300"});
        }
        huge << fixtures::effectiveDose({"0", "-1"});
        for (int kind = 0; kind < 3; ++kind) {
            chooseKind(kind);
            pane()->setCurrentSet(setOf(huge));
            // Rows 0, 42 and 43 are chosen against this 43-organ set.
            pane()->setSelection(1, {0, 42, 43});
            // An empty set among the compared ones.
            pane()->setComparedSets({setOf(huge), setOf({}), setOf(huge)});
            // For each of the three kinds, either the chart shows or a message says why not, and
            // the view can still be grabbed.
            QVERIFY(child<QChartView>("chartView")->isVisible() ||
                    !child<QLabel>("lblChartMessage")->text().isEmpty());
            QVERIFY(!child<QChartView>("chartView")->grab().isNull());
        }
    }
};

// Creates the application object and runs every private slot, with init before each and cleanup
// after.
QTEST_MAIN(TestChartResults)
#include "test_chartresults.moc"
