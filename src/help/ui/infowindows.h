#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QTimer;

namespace kvor::ui {

// frmTip: shown while the main window loads. A moment after it appears it
// reads the preference and either closes itself at once or shows the
// instructions with the main window disabled until it closes.
class StartupTipWindow : public QDialog
{
    Q_OBJECT
public:
    explicit StartupTipWindow(QWidget* mainWindow);

    void done(int result) override;

private:
    // A moment after the window appears (Timer1): closes it, or fills it in.
    void showOrClose();

    QPointer<QWidget> m_mainWindow;
    QLabel* m_text = nullptr;
    QCheckBox* m_check = nullptr;
    QTimer* m_timer = nullptr;
};

// The other windows: frmTipInside, frmTipPrintInst, frmTipLicence,
// frmTipContact, frmWhatIsNew and frmAbout, by objectName. Null for another name.
// About reads the engine's description from `appDir` (the program's folder
// when empty).
QDialog* createInfoWindow(const QString& objectName, QWidget* parent, const QString& appDir = QString());

} // namespace kvor::ui
