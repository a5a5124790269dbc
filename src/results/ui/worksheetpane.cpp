/*
 * A tool window over the result viewer holding an amount line, the worksheet table bound to the
 * IntakeWorksheet member, a totals table rebuilt from the worksheet's totals, and file buttons.
 * Adding reads each set's captions and grid from the viewer's results file through readSet and
 * hands them to the worksheet with the amount. Loading passes readSet to the worksheet as a
 * callback so it can re-read the sets it names. The viewer is held by a QPointer, so actions that
 * need it stop when it is gone. The two table views are deleted before the member models they
 * display.
 */
#include "results/ui/worksheetpane.h"

#include "common/files.h"
#include "common/messagebox.h"
#include "common/programfiles.h"
#include "common/ui/dialogs.h"
#include "results/ui/resultviewerwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace kvor::ui {
namespace units = results::units;

WorksheetPane::WorksheetPane(ResultViewerWindow* viewer) : QWidget(viewer, Qt::Tool), m_viewer(viewer)
{
    setObjectName(QStringLiteral("frmWorksheet"));
    setWindowTitle(tr("Intake Worksheet"));
    // Closing deletes the pane; the viewer, as its parent, would otherwise delete it only with
    // itself.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    auto* amountLabel = new QLabel(tr("&Amount:"), this);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("txtWorksheetAmount"));
    m_amount->setPlaceholderText(tr("1 kBq"));
    m_amount->setToolTip(tr("The intake of the set shown (or of each set chosen in the list), with its unit: "
                            "Bq, kBq, MBq, GBq, pCi, nCi, uCi or mCi"));
    amountLabel->setBuddy(m_amount);
    auto* add = new QPushButton(tr("A&dd Set"), this);
    add->setObjectName(QStringLiteral("cmdWorksheetAdd"));
    auto* remove = new QPushButton(tr("&Remove"), this);
    remove->setObjectName(QStringLiteral("cmdWorksheetRemove"));
    auto* unitLabel = new QLabel(tr("Dose &in:"), this);
    m_doseUnit = new QComboBox(this);
    m_doseUnit->setObjectName(QStringLiteral("cboWorksheetDoseUnit"));
    // Items are added in DoseUnit order with the unit as data, so a combo index is also a DoseUnit
    // value, which the handler at currentIndexChanged casts back.
    for (int u = 0; u < units::kDoseUnitCount; ++u) {
        m_doseUnit->addItem(units::doseUnitName(units::DoseUnit(u), units::DoseQuantity::Sievert), u);
    }
    m_doseUnit->setCurrentIndex(static_cast<int>(m_sheet.doseUnit()));
    unitLabel->setBuddy(m_doseUnit);
    bar->addWidget(amountLabel);
    bar->addWidget(m_amount);
    bar->addWidget(add);
    bar->addWidget(remove);
    bar->addSpacing(12);
    bar->addWidget(unitLabel);
    bar->addWidget(m_doseUnit);
    bar->addStretch(1);
    column->addLayout(bar);

    m_rows = new QTableView(this);
    m_rows->setObjectName(QStringLiteral("tblWorksheet"));
    m_rows->setModel(&m_sheet);
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only the request column stretches; the other columns keep their widths.
    m_rows->horizontalHeader()->setSectionResizeMode(results::IntakeWorksheet::RequestColumn, QHeaderView::Stretch);
    m_rows->verticalHeader()->hide();
    column->addWidget(m_rows, 2);

    column->addWidget(new QLabel(tr("Totals of the committed doses:"), this));
    m_totalsView = new QTableView(this);
    m_totalsView->setObjectName(QStringLiteral("tblWorksheetTotals"));
    m_totalsView->setModel(&m_totals);
    m_totalsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totalsView->horizontalHeader()->setStretchLastSection(true);
    m_totalsView->verticalHeader()->hide();
    column->addWidget(m_totalsView, 3);

    auto* files = new QHBoxLayout;
    // Each button is parented to the pane and added to the file row in call order.
    const auto fileButton = [this, files](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        files->addWidget(b);
        return b;
    };
    QPushButton* save = fileButton("cmdWorksheetSave", tr("&Save\u2026"));
    QPushButton* load = fileButton("cmdWorksheetLoad", tr("&Load\u2026"));
    QPushButton* csv = fileButton("cmdWorksheetExport", tr("&Export CSV\u2026"));
    files->addStretch(1);
    column->addLayout(files);

    connect(add, &QPushButton::clicked, this, &WorksheetPane::addSets);
    connect(m_amount, &QLineEdit::returnPressed, this, &WorksheetPane::addSets);
    connect(remove, &QPushButton::clicked, this, &WorksheetPane::removeChosen);
    connect(save, &QPushButton::clicked, this, &WorksheetPane::save);
    connect(load, &QPushButton::clicked, this, &WorksheetPane::load);
    connect(csv, &QPushButton::clicked, this, &WorksheetPane::exportCsv);
    connect(m_doseUnit, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_sheet.setDoseUnit(units::DoseUnit(index)); });
    connect(&m_sheet, &results::IntakeWorksheet::totalsChanged, this, &WorksheetPane::showTotals);
    // Filled once now so that the totals table has its headings before any row is added.
    showTotals();
    resize(720, 520);
}

// Members are destroyed before the QWidget base deletes its children, so without these deletes the
// views would outlive the models they point at.
WorksheetPane::~WorksheetPane()
{
    // The views go before the models they show, which are members.
    delete m_rows;
    delete m_totalsView;
}

void WorksheetPane::showTotals()
{
    // clear() also drops the headings, so they are set again; the total heading carries the
    // current dose unit name.
    m_totals.clear();
    m_totals.setHorizontalHeaderLabels(
        {tr("Organ / tissue"),
         tr("Total (%1)").arg(units::doseUnitName(m_sheet.doseUnit(), units::DoseQuantity::Sievert))});
    for (const auto& total : m_sheet.totals()) {
        auto* organ = new QStandardItem(total.organ);
        // A total without a value shows its missing text in place of a number.
        auto* value = new QStandardItem(total.value.value_or(total.missing));
        if (!total.value) {
            // Marked, never a number: the term that is missing is named.
            value->setForeground(Qt::darkRed);
            value->setToolTip(total.missing);
        }
        m_totals.appendRow({organ, value});
    }
}

// Gives false when the viewer is gone, it has no set index, the results file cannot be opened, the
// read fails or the set has no grid. Captions and grid are assigned only on success. The file is
// opened again on each call.
bool WorksheetPane::readSet(int number, std::array<QString, 4>& captions, results::GridData& grid) const
{
    if (!m_viewer) {
        return false;
    }
    const results::SetIndex* index = m_viewer->model().setIndex();
    QFile file(m_viewer->model().resultsPath());
    if (!index || !files::openForReading(file, QIODevice::Unbuffered)) {
        return false;
    }
    results::SetReader reader(file, *index);
    results::SetBuffer buffer;
    if (reader.read(number, buffer) != results::ReadOutcome::Ok) {
        return false;
    }
    const results::ShownSet shown = results::showSet(buffer);
    if (!shown.grid) {
        return false;
    }
    captions = shown.captions;
    grid = *shown.grid;
    return true;
}

void WorksheetPane::addSets()
{
    if (!m_viewer || m_viewer->model().setCount() < 1) {
        return;
    }
    QList<int> numbers = m_viewer->selectedSets();
    // The list's choice counts only while the list is visible; otherwise only the set currently
    // shown is added.
    if (numbers.isEmpty() || !m_viewer->findChild<QWidget*>(QStringLiteral("lstResultSets"))->isVisible()) {
        numbers = {m_viewer->model().currentSet()};
    }
    QString amount = m_amount->text().trimmed();
    // A bare number is taken in kBq, as the placeholder shows.
    if (units::parseDecimal(amount)) {
        // "2" becomes "2 kBq", while "2 MBq" is not a bare number and is left as typed.
        amount += QStringLiteral(" kBq");
    }
    for (const int number : numbers) {
        std::array<QString, 4> captions;
        results::GridData grid;
        // A set that cannot be read is skipped without a message.
        if (!readSet(number, captions, grid)) {
            continue;
        }
        if (const Status added = m_sheet.addRow(number, captions, grid, amount); !added) {
            // The first refusal stops the loop: rows already added stay, and later sets are not
            // tried.
            MessageBox::error(added.reasons().join(QLatin1String(kCrLf)), this);
            return;
        }
    }
}

void WorksheetPane::removeChosen()
{
    const QModelIndexList chosen = m_rows->selectionModel()->selectedRows();
    QList<int> rows;
    for (const QModelIndex& index : chosen) {
        rows << index.row();
    }
    // Removing from the highest row down keeps the lower indices valid. With rows 1 and 3 chosen,
    // removing 1 first would move the old row 3 to 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        m_sheet.removeRow(row);
    }
}

QString WorksheetPane::suggested(const QString& suffix) const
{
    // Beside the opened file, named after it: /data/run.out with ".intakes.txt" gives
    // /data/run.intakes.txt. Without an opened file, "intakes" plus the suffix in the Documents
    // folder is used.
    const QString opened = m_viewer ? m_viewer->model().openedFile() : QString();
    if (!opened.isEmpty()) {
        const QFileInfo info(opened);
        return info.dir().filePath(info.completeBaseName() + suffix);
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("intakes") + suffix);
}

namespace {
Status writeTo(const QString& path, const QByteArray& bytes, const QString& appDir, const QString& results)
{
    // A path inside the program's own folders is refused before anything is written.
    if (const auto own = programfiles::ownFileAt(path, programfiles::folders(appDir))) {
        return Status::failure(programfiles::refusalMessage(path, *own));
    }
    // Canonical paths make two spellings of the same file match. A missing target cannot be the
    // results file, and its canonical path would be empty, hence the exists check.
    if (QFileInfo::exists(path) && QFileInfo(path).canonicalFilePath() == QFileInfo(results).canonicalFilePath()) {
        return Status::failure(files::problemLine(path, WorksheetPane::tr("this is the results file shown")));
    }
    return files::replaceFile(path, bytes);
}
} // namespace

void WorksheetPane::save()
{
    if (!m_viewer) {
        return;
    }
    const QString path = SaveFileDialog::getFileName(this, tr("Save Worksheet"), suggested(QStringLiteral(".intakes.txt")),
                                                     {tr("Intake worksheets (*.intakes.txt)"), tr("All files (*)")});
    if (path.isEmpty()) {
        return;
    }
    const Status written = writeTo(path, m_sheet.saved(), m_viewer->appDir(), m_viewer->model().resultsPath());
    if (!written) {
        MessageBox::error(written.reasons().join(QLatin1String(kCrLf)), this);
    }
}

void WorksheetPane::load()
{
    // Only the folder of the suggested path is offered, as a load has no name to suggest.
    const QString path = OpenFileDialog::getFileName(this, tr("Load Worksheet"), QFileInfo(suggested({})).absolutePath(),
                                                     {tr("Intake worksheets (*.intakes.txt)"), tr("All files (*)")});
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    // Files over 1 MiB (1 << 20 = 1,048,576 bytes) get the same message as an unreadable file.
    if (file.size() > (1 << 20) || !files::openForReading(file)) {
        MessageBox::error(files::problemLine(path, tr("the worksheet cannot be read")), this);
        return;
    }
    // The worksheet calls readSet for each set number it loads, to fetch its captions and grid
    // from the viewer's results file.
    const Status loaded = m_sheet.load(file.readAll(), [this](int n, std::array<QString, 4>& c, results::GridData& g) {
        return readSet(n, c, g);
    });
    if (!loaded) {
        MessageBox::error(loaded.reasons().join(QLatin1String(kCrLf)), this);
    }
}

void WorksheetPane::exportCsv()
{
    if (!m_viewer) {
        return;
    }
    const QString path = SaveFileDialog::getFileName(this, tr("Export Worksheet"), suggested(QStringLiteral(".intakes.csv")),
                                                     {tr("CSV file (*.csv)")});
    if (path.isEmpty()) {
        return;
    }
    // The same checks as a save: never the program's files or the results file shown.
    const Status written = writeTo(path, m_sheet.csv(), m_viewer->appDir(), m_viewer->model().resultsPath());
    if (!written) {
        MessageBox::error(written.reasons().join(QLatin1String(kCrLf)), this);
    }
}

} // namespace kvor::ui
