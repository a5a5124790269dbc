#pragma once

#include <QTimer>
#include <QWidget>

namespace kvor::ui {

// The start-up window (objectName frmSplash): makes sure the settings file exists, writes
// datapath.dat, and tells after one second that the main window may come.
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SplashWindow(const QString& appDir, QWidget* parent = nullptr);

    // Makes sure the settings file exists, writes datapath.dat and starts the
    // one-second timer (Timer1); run by the constructor.
    void prepareFolder();
    QTimer* timer() { return &m_timer; }

    static QPixmap logo();

signals:
    // The second is over, or the splash was closed before it: the main window
    // may come.
    void elapsed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_appDir;
    QTimer m_timer;
};

} // namespace kvor::ui
