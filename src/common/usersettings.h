#pragma once

#include <QCoreApplication>
#include <QString>

namespace kvor {

// The name the program's per-user settings are kept under in the platform's
// store: the executable's name without extension, as the running program
// knows it; "KVORDOSE2" when there is no application object or it has no name.
inline QString userSettingsName()
{
    const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return name.isEmpty() ? QStringLiteral("KVORDOSE2") : name;
}

} // namespace kvor
