#pragma once

#include <QTimer>
#include <QWidget>

namespace kvor::ui {

// The start-up window: makes sure the settings file exists, writes
// datapath.dat, and tells after one second that the main window may come.
class FrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSplash(const QString& appDir, QWidget* parent = nullptr);

    void frmSplash_Form_Load();
    QTimer* timer() { return &m_timer; }

    static QPixmap logo();

signals:
    void elapsed();

private:
    QString m_appDir;
    QTimer m_timer;
};

} // namespace kvor::ui
