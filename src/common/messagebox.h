#pragma once

#include "common/result.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace kvor {

// Every message box of the program goes through here. A window passes itself
// as the parent; the running program installs a presenter that shows a real
// modal box over it, tests read what was shown and script the answers.
class MessageBox
{
public:
    enum Icon
    {
        NoIcon,
        Information,
        Exclamation,
        Critical,
        Question
    };
    enum Button
    {
        NoButton = 0,
        Ok = 1,
        Yes = 2,
        No = 4,
        Cancel = 8
    };

    struct Shown
    {
        QString text;
        QString title;
        Icon icon = NoIcon;
        QList<Button> buttons;
        Button defaultButton = Ok;
        Button answer = NoButton;
        // The window the box belongs to; none for a box of the whole program.
        QPointer<QObject> parent;
    };

    using Presenter = std::function<Button(const Shown&)>;

    static Button show(const QString& text, const QString& title, Icon icon,
                       const QList<Button>& buttons = {Ok}, Button defaultButton = Ok,
                       QObject* parent = nullptr);
    // The common form: a fixed text, title "Error", exclamation icon, OK.
    static void error(const QString& text, QObject* parent = nullptr);
    // Each reason of a failure in that form, in order.
    static void error(const Status& failure, QObject* parent);
    // A box that carries the application's own title.
    static Button untitled(const QString& text, Icon icon);

    static QString applicationTitle();

    static void setPresenter(Presenter presenter);
    static bool hasPresenter();

    // Test support: what was shown since the last take, and answers to give
    // (in order) instead of the box's default button.
    static QList<Shown> takeShown();
    static const QList<Shown>& shown();
    static void queueAnswer(Button answer);
    static void reset();
};

} // namespace kvor
