// The result viewer's bar of values: the unit the coefficients are shown in,
// an intake whose committed doses stand beside them, and a worker's ALI and
// DAC. What it shows is made by the ValueDisplay; the table model keeps the
// engine's text.
#include "common/ui/accessible.h"
#include "common/ui/windows.h"
#include "results/doseunits.h"
#include "results/ui/chartresults.h"
#include "results/ui/resultviewerstyle.h"
#include "results/ui/resultviewerwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace kvor::ui {
namespace {

namespace units = results::units;
using viewerstyle::px;
using viewerstyle::sized;

constexpr char kUnitsKey[] = "frmResultTables/units";
constexpr char kIntakeUnitKey[] = "frmResultTables/intakeUnit";
constexpr char kDoseUnitKey[] = "frmResultTables/doseUnit";

QLabel* barLabel(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

} // namespace

// A toolbar under the menus, outside the layout rule of the set's table:
// Units, then Intake with its unit and the unit of the doses, why an intake
// is refused, and the ALI and DAC of a worker's set.
void ResultViewerWindow::buildValueBar()
{
    auto* toolBar = new QToolBar(tr("Values"), this);
    toolBar->setObjectName(QStringLiteral("tbValues"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, toolBar);
    m_valueBar = toolBar;
    const QFont small = sized(font(), 8.25);
    const auto gap = [toolBar](int width) {
        auto* blank = new QWidget(toolBar);
        blank->setFixedWidth(width);
        toolBar->addWidget(blank);
    };

    auto* unitsLabel = barLabel(toolBar, "lblUnits", tr("&Units:"), small);
    m_units = new QComboBox(toolBar);
    m_units->setObjectName(QStringLiteral("cboUnits"));
    m_units->setFont(small);
    for (int s = 0; s < units::kCoefficientScaleCount; ++s) {
        m_units->addItem(QString(), s);
    }
    m_units->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_units->setToolTip(tr("The unit the coefficients of every set are shown, copied and exported in; "
                           "the first is the results file's own, whose values it keeps as the engine "
                           "wrote them"));
    unitsLabel->setBuddy(m_units);

    auto* intakeLabel = barLabel(toolBar, "lblIntake", tr("&Intake:"), small);
    m_intake = new QLineEdit(toolBar);
    m_intake->setObjectName(QStringLiteral("txtIntake"));
    m_intake->setFont(small);
    m_intake->setPlaceholderText(tr("activity"));
    m_intake->setClearButtonEnabled(true);
    m_intake->setMaximumWidth(px(1100));
    m_intakeTip = tr("An intake (for example 10 kBq): its committed dose per organ and effective "
                     "stands in a column beside the coefficients; empty: no column");
    m_intake->setToolTip(m_intakeTip);
    intakeLabel->setBuddy(m_intake);
    m_intakeUnit = new QComboBox(toolBar);
    m_intakeUnit->setObjectName(QStringLiteral("cboIntakeUnit"));
    m_intakeUnit->setFont(small);
    for (const units::ActivityUnit u : units::kActivityUnitOrder) {
        m_intakeUnit->addItem(units::activityUnitName(u), static_cast<int>(u));
    }
    m_intakeUnit->setToolTip(tr("The unit of the intake's activity"));
    auto* doseLabel = barLabel(toolBar, "lblDoseUnit", tr("&Dose in:"), small);
    m_doseUnit = new QComboBox(toolBar);
    m_doseUnit->setObjectName(QStringLiteral("cboDoseUnit"));
    m_doseUnit->setFont(small);
    for (int u = 0; u < units::kDoseUnitCount; ++u) {
        m_doseUnit->addItem(QString(), u);
    }
    m_doseUnit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_doseUnit->setToolTip(tr("The unit of the committed doses of the intake"));
    doseLabel->setBuddy(m_doseUnit);

    m_intakeReason = barLabel(toolBar, "lblIntakeReason", QString(), small);
    QPalette warning = m_intakeReason->palette();
    // Red that stands out on a light window and on a dark one; the words say it too.
    const bool dark = warning.color(QPalette::Window).lightness() < 128;
    warning.setColor(QPalette::WindowText, dark ? QColor(255, 150, 150) : QColor(Qt::darkRed));
    m_intakeReason->setPalette(warning);
    // Wrapped beside the box when long, and whole in the tool tips.
    m_intakeReason->setMaximumWidth(px(3000));
    m_intakeReason->setWordWrap(true);

    m_limitLabel = barLabel(toolBar, "lblAnnualLimit", tr("&Limit:"), small);
    m_limit = new QLineEdit(toolBar);
    m_limit->setObjectName(QStringLiteral("txtAnnualLimit"));
    m_limit->setFont(small);
    m_limit->setMaximumWidth(px(700));
    m_limit->setToolTip(tr("The annual dose limit of a worker in Sv, from which the ALI and DAC are "
                           "worked out (0.02 for 20 mSv); kept for the next time"));
    m_limitLabel->setBuddy(m_limit);
    m_limitUnit = barLabel(toolBar, "lblAnnualLimitUnit", tr("Sv"), small);

    m_ali = barLabel(toolBar, "lblAli", QString(), small);
    m_ali->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_dac = barLabel(toolBar, "lblDac", QString(), small);
    m_dac->setTextInteractionFlags(Qt::TextSelectableByMouse);

    gap(px(240));
    toolBar->addWidget(unitsLabel);
    gap(px(90));
    toolBar->addWidget(m_units);
    gap(px(360));
    toolBar->addWidget(intakeLabel);
    gap(px(90));
    toolBar->addWidget(m_intake);
    toolBar->addWidget(m_intakeUnit);
    gap(px(240));
    toolBar->addWidget(doseLabel);
    gap(px(90));
    toolBar->addWidget(m_doseUnit);
    gap(px(240));
    m_intakeReasonAction = toolBar->addWidget(m_intakeReason);
    m_intakeReasonAction->setVisible(false);
    auto* stretch = new QWidget(toolBar);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(stretch);
    m_limitActions = {toolBar->addWidget(m_limitLabel), toolBar->addWidget(m_limit),
                      toolBar->addWidget(m_limitUnit)};
    gap(px(240));
    m_aliAction = toolBar->addWidget(m_ali);
    gap(px(240));
    m_dacAction = toolBar->addWidget(m_dac);
    gap(px(240));

    connect(m_units, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_display.setScale(units::CoefficientScale(std::clamp(index, 0, units::kCoefficientScaleCount - 1)));
    });
    connect(m_doseUnit, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_display.setDoseUnit(units::DoseUnit(std::clamp(index, 0, units::kDoseUnitCount - 1)));
    });
    connect(m_intake, &QLineEdit::textChanged, this, &ResultViewerWindow::applyIntake);
    connect(m_limit, &QLineEdit::textEdited, this, &ResultViewerWindow::applyLimit);
    connect(m_intakeUnit, &QComboBox::currentIndexChanged, this, &ResultViewerWindow::applyIntake);
    connect(&m_display, &results::ValueDisplay::changed, this, &ResultViewerWindow::followDisplay);
    refreshValueBar();
}

void ResultViewerWindow::applyIntake()
{
    const auto boxUnit = units::ActivityUnit(m_intakeUnit->currentData().toInt());
    const results::ValueDisplay::TypedIntake read = m_display.setTypedIntake(m_intake->text(), boxUnit, locale());
    // A unit typed in the box wins, and the unit box shows it.
    if (read.unit && *read.unit != boxUnit) {
        const QSignalBlocker quiet(m_intakeUnit);
        m_intakeUnit->setCurrentIndex(m_intakeUnit->findData(int(*read.unit)));
    }
    m_intakeText = read.status ? QString() : read.status.reasons().join(QLatin1Char(' '));
    showReasons();
}

void ResultViewerWindow::applyLimit()
{
    const Result<QString> limit = units::parseAnnualLimit(m_limit->text());
    // Refused: the reason beside the intake's, and the ALI stays that of the
    // limit before.
    m_limitReason = limit ? QString() : limit.status().reasons().join(QLatin1Char(' '));
    showReasons();
    if (limit) {
        m_display.setLimitSv(limit.value());
        settings().setValue(QLatin1String(units::kAnnualLimitSetting), limit.value());
    }
}

void ResultViewerWindow::showReasons()
{
    QStringList reasons{m_intakeText, m_limitReason};
    reasons.removeAll(QString());
    const QString reason = reasons.join(QLatin1Char(' '));
    // Wrapped beside the box, and whole in the tool tips.
    m_intakeReason->setText(reason);
    m_intakeReason->setToolTip(reason);
    m_intake->setToolTip(m_intakeText.isEmpty() ? m_intakeTip : m_intakeText);
    m_intakeReasonAction->setVisible(!reasons.isEmpty());
    announce(m_intake, reason);
}

void ResultViewerWindow::followDisplay()
{
    if (m_model.grid()) {
        showGrid();
    }
    showCaptions();
    refreshValueBar();
    // The charts draw the coefficients in the unit shown and nothing of the
    // intake: only a change of unit redraws them, once. The grid lost its
    // selection to its new columns; the chart follows that alone.
    if (m_chartScale == m_display.scale()) {
        chartSelection();
        return;
    }
    m_chartScale = m_display.scale();
    m_chart->holdRedraw();
    if (m_setShown) {
        chartCurrentSet();
    }
    chartSelection();
    chartComparedSets();
    m_chart->releaseRedraw();
}

void ResultViewerWindow::showGrid()
{
    applyGrid();
    applyHiding();
    offerHidingEmpty();
    showDoses();
}

void ResultViewerWindow::showDoses()
{
    const auto scroll = [this] {
        const int dose = m_shown.doseColumn();
        // The doses are the last column: as far right as the grid goes,
        // beside the committed period they come from.
        if (dose >= 0 && !m_grid->isColumnHidden(dose)) {
            m_grid->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->maximum());
        } else {
            // A set with values in some periods only opens on the last of them.
            showLastValues();
        }
    };
    // Now, and again once the grid has laid out its new column.
    scroll();
    QTimer::singleShot(0, this, scroll);
}

void ResultViewerWindow::refreshValueBar()
{
    const auto& captions = m_model.captions();
    const units::DoseQuantity quantity = results::ValueDisplay::quantityOf(captions);
    for (int s = 0; s < units::kCoefficientScaleCount; ++s) {
        const QString name = units::coefficientUnitName(units::CoefficientScale(s), quantity);
        m_units->setItemText(s, name);
    }
    for (int u = 0; u < units::kDoseUnitCount; ++u) {
        m_doseUnit->setItemText(u, units::doseUnitName(units::DoseUnit(u), quantity));
    }
    setWindowTitle(withFileName(tr("%1 - Viewer").arg(m_display.title(quantity))));

    // After a set that could not be shown the table is the set before's.
    const auto ali = m_setShown ? m_display.annualLimit(captions, m_model.table().grid()) : std::nullopt;
    m_aliAction->setVisible(ali.has_value());
    for (QAction* limit : m_limitActions) {
        limit->setVisible(ali.has_value());
    }
    m_dacAction->setVisible(ali.has_value() && !ali->dacBqPerM3.isEmpty());
    if (ali) {
        m_ali->setText(
            tr("ALI %1 Bq (%2 %3)")
                .arg(ali->aliBq, ali->aliMicroCurie, units::activityUnitName(units::ActivityUnit::uCi)));
        m_ali->setToolTip(units::aliDefinition(m_display.limitSv()));
        m_dac->setText(tr("DAC %1 Bq/m\u00B3").arg(ali->dacBqPerM3));
        m_dac->setToolTip(units::dacDefinition());
    }
}

void ResultViewerWindow::restoreUnits()
{
    const QSettings kept = settings();
    m_display.setLimitSv(kept.value(QLatin1String(units::kAnnualLimitSetting)).toString());
    m_limit->setText(m_display.limitSv());
    const QSignalBlocker quietUnits(m_units);
    const QSignalBlocker quietIntake(m_intakeUnit);
    const QSignalBlocker quietDose(m_doseUnit);
    const int scale =
        std::clamp(kept.value(QLatin1String(kUnitsKey), 0).toInt(), 0, units::kCoefficientScaleCount - 1);
    const int dose =
        std::clamp(kept.value(QLatin1String(kDoseUnitKey), 0).toInt(), 0, units::kDoseUnitCount - 1);
    const int intake =
        std::clamp(kept.value(QLatin1String(kIntakeUnitKey), 0).toInt(), 0, units::kActivityUnitCount - 1);
    m_units->setCurrentIndex(scale);
    m_doseUnit->setCurrentIndex(dose);
    m_intakeUnit->setCurrentIndex(std::max(0, m_intakeUnit->findData(intake)));
    const QSignalBlocker quietDisplay(m_display);
    m_display.setScale(units::CoefficientScale(scale));
    m_display.setDoseUnit(units::DoseUnit(dose));
}

void ResultViewerWindow::keepUnits(QSettings& kept) const
{
    kept.setValue(QLatin1String(kUnitsKey), m_units->currentIndex());
    kept.setValue(QLatin1String(kDoseUnitKey), m_doseUnit->currentIndex());
    kept.setValue(QLatin1String(kIntakeUnitKey), m_intakeUnit->currentData().toInt());
}

} // namespace kvor::ui
