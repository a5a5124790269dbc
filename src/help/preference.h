#pragma once

#include <QString>

namespace kvor::help {

// The per-user choice whether the instructions appear at start-up, kept in the
// platform's per-user settings store under the program's own name.
class TipPreference
{
public:
    // The executable's name without extension, as the running program knows it;
    // "KVORDOSE2" when there is no application object or it has no name.
    static QString defaultApplicationName();

    explicit TipPreference(QString applicationName = defaultApplicationName());

    const QString& applicationName() const { return m_applicationName; }

    // The stored value taken as a whole number; 1 when nothing is stored or the
    // stored text is not a whole number.
    int value() const;
    bool showAtStartup() const { return value() != 0; }

    // Stores "1" or "0" at once.
    void setShowAtStartup(bool show) const;

    static QString section();
    static QString key();

private:
    QString m_applicationName;
};

} // namespace kvor::help
