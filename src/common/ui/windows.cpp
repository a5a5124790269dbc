#include "common/ui/windows.h"

#include <QApplication>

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

QStringList windowsInShutdownOrder()
{
    return {"FormMain",         "FormRename",         "frmAbout",        "frmDelBatchFile", "frmResultTables",
            "frmSaveBatchFile", "frmSelectBatchFile", "frmSplash",       "frmTip",          "frmTipContact",
            "frmTipInside",     "frmTipLicence",      "frmTipPrintInst", "frmWhatIsNew"};
}

} // namespace kvor::ui
