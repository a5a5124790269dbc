/*
 * Turns label captions into names a screen reader speaks and reports changed words through Qt's
 * accessibility events; nameAfter() and nameControls() both name a control by passing its label's
 * text through spokenCaption().
 */
#include "common/ui/accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QWidget>

namespace kvor::ui {

QString spokenCaption(const QString& caption)
{
    QString words = caption;
    // "&&" is a real ampersand; a single one marks the mnemonic.
    words.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    // Doubled ampersands were parked as \x01 just above, so only mnemonic marks go here: "Save &&
    // E&xit:" ends as "Save & Exit".
    words.remove(QLatin1Char('&'));
    words.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    words = words.trimmed();
    // Loops, trimming each time, so "Name : :" ends as "Name".
    while (words.endsWith(QLatin1Char(':'))) {
        words.chop(1);
        words = words.trimmed();
    }
    return words;
}

void nameAfter(QLabel* label, QWidget* control)
{
    label->setBuddy(control);
    control->setAccessibleName(spokenCaption(label->text()));
}

void nameControls(QWidget* window)
{
    const auto labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        QWidget* control = label->buddy();
        // Only an unnamed buddy is filled, so names given by hand stay; a label without a buddy
        // names nothing.
        if (control && control->accessibleName().isEmpty()) {
            control->setAccessibleName(spokenCaption(label->text()));
        }
    }
    // Views answer a screen reader with their accessible description only,
    // not their tool tip as other controls do.
    const auto views = window->findChildren<QAbstractItemView*>();
    for (QAbstractItemView* view : views) {
        if (view->accessibleDescription().isEmpty() && !view->toolTip().isEmpty()) {
            view->setAccessibleDescription(view->toolTip());
        }
    }
}

void announce(QWidget* widget, const QString& words)
{
    if (!widget) {
        return;
    }
    // The description is set and the change reported only when the words differ, so repeating the
    // same words sends no DescriptionChanged event.
    if (!qobject_cast<QLabel*>(widget) && widget->accessibleDescription() != words) {
        widget->setAccessibleDescription(words);
        QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    if (words.isEmpty()) {
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent said(widget, words);
    QAccessible::updateAccessibility(&said);
#endif
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace kvor::ui
