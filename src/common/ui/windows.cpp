#include "common/ui/windows.h"

#include <QApplication>
#include <QScreen>

namespace kvor::ui {

QWidget* findWindow(const QString& objectName)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->objectName() == objectName && !w->testAttribute(Qt::WA_DontShowOnScreen)) {
            return w;
        }
    }
    return nullptr;
}

void raiseWindow(QWidget* window)
{
    if (!window) {
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void fitOnScreen(QWidget* window, bool toContents)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    if (toContents) {
        window->adjustSize();
    }
    const QRect area = screen->availableGeometry();
    // The frame the window system adds is not known before showing; leave room for it.
    const QSize room(area.width() - 16, area.height() - 40);
    window->resize(window->size().boundedTo(room));
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft().x() < area.left() ? area.left() : frame.topLeft().x(),
                 frame.topLeft().y() < area.top() ? area.top() : frame.topLeft().y());
}

QStringList windowsInShutdownOrder()
{
    return {"FormMain",         "FormRename",         "frmAbout",        "frmDelBatchFile", "frmResultTables",
            "frmSaveBatchFile", "frmSelectBatchFile", "frmSplash",       "frmTip",          "frmTipContact",
            "frmTipInside",     "frmTipLicence",      "frmTipPrintInst", "frmWhatIsNew"};
}

} // namespace kvor::ui
