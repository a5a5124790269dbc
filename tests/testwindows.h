#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

namespace kvor::test {

// The open top-level window of this object name, found as a user's test finds
// it: through Qt, by name.
inline QWidget* findWindow(const QString& objectName)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->objectName() == objectName && !w->testAttribute(Qt::WA_DontShowOnScreen)) {
            return w;
        }
    }
    return nullptr;
}

} // namespace kvor::test
