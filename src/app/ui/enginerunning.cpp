/*
 * A modal busy dialog driven entirely by the run cycle's signals: it shows itself when the engine
 * starts and hides when the engine stops, and its Cancel button follows whether the cycle offers
 * cancelling. Escape and the window's close never hide it; they only ask the cycle to cancel.
 */
#include "app/ui/enginerunning.h"

#include "run/runcycle.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvor::ui {

EngineRunningDialog::EngineRunningDialog(RunCycle& run, QWidget* parent) : QDialog(parent), m_run(run)
{
    setObjectName(QStringLiteral("engineRunning"));
    setWindowTitle(tr("Running the Dose Engine"));
    setWindowModality(Qt::ApplicationModal);
    // Without a close button the title bar offers no way out; closeEvent still catches a close
    // that comes from the system.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* text = new QLabel(tr("The dose engine is running..."), this);
    text->setObjectName(QStringLiteral("engineRunningText"));
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("engineRunningBar"));
    bar->setRange(0, 0); // busy, no end known
    bar->setTextVisible(false);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelEngine"));
    m_cancel->setAutoDefault(false);
    // Keeps its place in the layout while hidden, so the dialog does not jump.
    QSizePolicy keep = m_cancel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_cancel->setSizePolicy(keep);
    m_cancel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(m_cancel, &QPushButton::clicked, this, [this] { m_run.cancelEngine(); });
    connect(&m_run, &RunCycle::cancelAvailableChanged, m_cancel, &QWidget::setVisible);
    connect(&m_run, &RunCycle::engineRunningChanged, this, [this](bool running) {
        if (running) {
            // Cancel is hidden again at each start, as a previous run may have left it showing;
            // the cycle shows it again once cancelling is offered.
            m_cancel->hide();
            show();
            raise();
        } else {
            hide();
        }
    });
}

// Escape and the window's close cancel only once Cancel is offered.
void EngineRunningDialog::reject()
{
    if (m_run.cancelAvailable()) {
        m_run.cancelEngine();
    }
}

void EngineRunningDialog::closeEvent(QCloseEvent* event)
{
    // Ignored so the dialog stays open; only engineRunningChanged hides it.
    event->ignore();
    reject();
}

} // namespace kvor::ui
