/*
 * Builds the frameless splash window with a drawn logo, title text and version, prepares the
 * application folder, then emits elapsed after one second or when the window is closed early. The
 * constructor lays out the widgets, wires the single-shot timer's timeout straight to elapsed, and
 * calls prepareFolder last, which starts the timer only after the folder work. So the second is
 * counted from the end of that work. closeEvent emits elapsed itself only while the timer is still
 * running, so an early close does not lose the signal.
 */
#include "app/ui/splash.h"

#include "app/startup.h"
#include "kvor/version.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kvor::ui {

// Paints a 32×32 pixmap on a transparent background: a full disc, then three dark pie-slice
// blades, then a two-colour hub over their meeting point.
QPixmap SplashWindow::logo()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 204, 21));
    // The 0.5 offset keeps the 31-pixel disc, with its antialiased edge, inside the 32-pixel
    // pixmap.
    p.drawEllipse(QRectF(0.5, 0.5, 31, 31));
    p.setBrush(QColor(20, 20, 20));
    const QPointF c(16, 16);
    for (int i = 0; i < 3; ++i) {
        QPainterPath blade;
        // Start angles are 60°, 180° and 300° (counter-clockwise from three o'clock). Each blade
        // spans 60°, so the blades and the gaps between them alternate evenly.
        const double start = 90.0 + i * 120.0 - 30.0;
        blade.moveTo(c);
        // The 26-pixel arc square (3 to 29) lies inside the disc (0.5 to 31.5), so a rim of the
        // disc colour rings the blades.
        blade.arcTo(QRectF(3, 3, 26, 26), start, 60.0);
        blade.closeSubpath();
        p.drawPath(blade);
    }
    // A 4.5-radius disc in the background colour, then a 3-radius dark one, cut a ring that
    // separates the blade tips from the centre dot.
    p.setBrush(QColor(250, 204, 21));
    p.drawEllipse(c, 4.5, 4.5);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(c, 3.0, 3.0);
    return pixmap;
}

SplashWindow::SplashWindow(const QString& appDir, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_appDir(appDir)
{
    setObjectName(QStringLiteral("frmSplash"));
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);

    const QFont arial(QStringLiteral("Arial"));
    // Each label gets its own copy of the Arial font at the given size and weight. A null name
    // leaves the object name unset. Word wrap lets the long 16-point title break within the fixed
    // width.
    auto label = [&](const char* name, const QString& text, int points, bool bold) {
        auto* l = new QLabel(text, frame);
        if (name) {
            l->setObjectName(QString::fromLatin1(name));
        }
        QFont f = arial;
        f.setPointSize(points);
        f.setBold(bold);
        l->setFont(f);
        l->setWordWrap(true);
        return l;
    };
    auto* top = new QHBoxLayout;
    auto* image = new QLabel(frame);
    image->setObjectName(QStringLiteral("imgLogo"));
    image->setPixmap(logo());
    image->setFixedSize(32, 32);
    top->addWidget(image, 0, Qt::AlignTop);
    top->addWidget(label("lblCompanyProduct",
                         tr("The KVOR  Database of Dose Coefficients Workers and Members of the Public"), 16,
                         true),
                   1);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addWidget(label("lblVersion", tr("Version: ") + QLatin1String(kVersion), 10, false), 0,
                      Qt::AlignRight);
    layout->addStretch(1);
    layout->addWidget(label("lblCopyright",
                            tr("Copyright \u00a9 the KVOR Dosimetry Group. All rights reserved."), 8, false));
    layout->addWidget(label("lblCompany", tr("KVOR Dosimetry Group"), 8, false));
    // The window is a fixed 520×260 pixels, so the wrapped title and the footer lines must fit
    // that size.
    setFixedSize(520, 260);

    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setParent(this);
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    // Not before the second is up: a coarse timer may end up to 5 % early.
    m_timer.setTimerType(Qt::PreciseTimer);
    // Signal-to-signal: a timeout is re-emitted as elapsed with no slot in between.
    connect(&m_timer, &QTimer::timeout, this, &SplashWindow::elapsed);
    prepareFolder();
}

void SplashWindow::closeEvent(QCloseEvent* event)
{
    // Closed before its second (by the user or the window system): the
    // program comes at once instead of running on without any window.
    if (m_timer.isActive()) {
        m_timer.stop();
        emit elapsed();
    }
    QWidget::closeEvent(event);
}

void SplashWindow::prepareFolder()
{
    // A folder that cannot be written leaves both files missing; the program
    // still starts and the store reports its own read error when used.
    startup::ensureSettingsFile(m_appDir);
    startup::writeDataPath(m_appDir);
    startup::removeStaleEngineOutput(m_appDir);
    m_timer.start();
}

} // namespace kvor::ui
