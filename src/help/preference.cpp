/*
 * Reads and writes the per-user choice whether the instructions show at start-up. The choice is
 * kept in the native per-user settings store, named by the application name, at the key
 * section()/key(). Each call opens its own QSettings, so nothing is cached between calls.
 */
#include "help/preference.h"

#include "common/usersettings.h"

#include <QCoreApplication>
#include <QSettings>

namespace kvor::help {
namespace {
QString settingsKey()
{
    return TipPreference::section() + QLatin1Char('/') + TipPreference::key();
}
} // namespace

QString TipPreference::defaultApplicationName()
{
    return userSettingsName();
}

TipPreference::TipPreference(QString applicationName) : m_applicationName(std::move(applicationName))
{
    // An empty name falls back to the same default that userSettingsName uses.
    if (m_applicationName.isEmpty()) {
        m_applicationName = QStringLiteral("KVORDOSE2");
    }
}

QString TipPreference::section()
{
    return QStringLiteral("Options");
}

QString TipPreference::key()
{
    return QStringLiteral("Show Tips at Startup");
}

int TipPreference::value() const
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, m_applicationName);
    // The text is trimmed and read in base 10. " 0 " gives 0; "yes", or nothing stored, gives 1;
    // "2" gives 2, which still counts as showing.
    const QString text = store.value(settingsKey(), QStringLiteral("1")).toString().trimmed();
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    return ok ? number : 1;
}

void TipPreference::setShowAtStartup(bool show) const
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, m_applicationName);
    store.setValue(settingsKey(), show ? QStringLiteral("1") : QStringLiteral("0"));
    // sync writes at once instead of waiting until the store is destroyed.
    store.sync();
}

} // namespace kvor::help
