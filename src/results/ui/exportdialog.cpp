/*
 * Builds the Export dialog, which gathers three choices: the range of sets, the shape of the table
 * and the target file. The radio buttons start from the request passed in, and the dialog keeps
 * that request by reference. Export copies the current choices into it and emits exportRequested
 * without closing the dialog. Cancel rejects the dialog. Both the Help button and F1 emit
 * helpRequested.
 */
#include "results/ui/exportdialog.h"

#include "common/ui/dialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kvor::ui {

using results::ExportRequest;
using results::ExportShape;

namespace {
// Makes one radio button inside `parent` with an object name, so findChild can reach it, and a
// tool tip; the caller places it in a layout and a button group.
QRadioButton* option(const char* name, const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    return button;
}
} // namespace

ExportDialog::ExportDialog(ExportRequest& request, const QString& startPath, QWidget* parent)
    : QDialog(parent), m_request(request)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(tr("Export"));
    auto* column = new QVBoxLayout(this);

    auto* sets = new QGroupBox(tr("Sets"), this);
    sets->setObjectName(QStringLiteral("frameExportSets"));
    auto* setsLayout = new QVBoxLayout(sets);
    m_current = option("optCurrentSet", tr("&Current set"), tr("Only the set the viewer shows"), sets);
    m_all = option("optAllSets", tr("&All sets"), tr("Every set of the results file"), sets);
    setsLayout->addWidget(m_current);
    setsLayout->addWidget(m_all);
    column->addWidget(sets);

    auto* shape = new QGroupBox(tr("Shape"), this);
    shape->setObjectName(QStringLiteral("frameExportShape"));
    auto* shapeLayout = new QVBoxLayout(shape);
    m_wide = option("optOneRowPerOrgan", tr("One &row per organ"),
                    tr("A row for each organ of each set, a column for each period, as the viewer shows it"),
                    shape);
    m_long = option("optOneValuePerRow", tr("One &value per row"),
                    tr("Set, the set's fields, Organ, Period, Value, Unit, Source: the long form that pivot "
                       "tables, pandas and R take"),
                    shape);
    shapeLayout->addWidget(m_wide);
    shapeLayout->addWidget(m_long);
    column->addWidget(shape);
    // Two groups of their own, so that one choice in each stays made.
    auto* setsGroup = new QButtonGroup(this);
    setsGroup->addButton(m_current);
    setsGroup->addButton(m_all);
    auto* shapeGroup = new QButtonGroup(this);
    shapeGroup->addButton(m_wide);
    shapeGroup->addButton(m_long);
    (request.range() == ExportRequest::Range::CurrentSet ? m_current : m_all)->setChecked(true);
    (request.shape() == ExportShape::Long ? m_long : m_wide)->setChecked(true);

    auto* fileRow = new QHBoxLayout;
    auto* label = new QLabel(tr("&File:"), this);
    m_file = new QLineEdit(startPath, this);
    m_file->setObjectName(QStringLiteral("txtExportFile"));
    // About fifty average characters of the dialog's font, so most of a long path stays visible.
    m_file->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    label->setBuddy(m_file);
    auto* browse = new QPushButton(tr("&Browse…"), this);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    // Not auto-default, so focusing Browse never takes Enter away from the Export button.
    browse->setAutoDefault(false);
    fileRow->addWidget(label);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    column->addLayout(fileRow);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* run = buttons->addButton(tr("Export"), QDialogButtonBox::AcceptRole);
    run->setObjectName(QStringLiteral("cmdExport"));
    // Export is the default button: Enter anywhere in the dialog, including the file field,
    // presses it.
    run->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName(QStringLiteral("cmdHelp"));
    help->setAutoDefault(false);
    column->addWidget(buttons);
    connect(help, &QPushButton::clicked, this, &ExportDialog::helpRequested);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &ExportDialog::helpRequested);

    connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
    // The choices are written into the request before the signal goes out, so receivers read the
    // updated request; accepting or closing is left to them.
    connect(run, &QPushButton::clicked, this, [this] {
        takeChoices();
        emit exportRequested();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ExportDialog::takeChoices()
{
    m_request.setRange(m_current->isChecked() ? ExportRequest::Range::CurrentSet
                                              : ExportRequest::Range::AllSets);
    m_request.setShape(m_long->isChecked() ? ExportShape::Long : ExportShape::Wide);
    // The field is then set from target(), so it shows whatever form of the path the request
    // stored, even where that differs from what was typed.
    m_request.setTarget(m_file->text());
    m_file->setText(m_request.target());
}

void ExportDialog::browse()
{
    // The current text is the suggested start, and only CSV files are offered.
    const QString chosen =
        SaveFileDialog::getFileName(this, tr("Export"), m_file->text(), {tr("CSV files (*.csv)")});
    // An empty result leaves the typed path as it was.
    if (!chosen.isEmpty()) {
        m_file->setText(chosen);
    }
}

} // namespace kvor::ui
