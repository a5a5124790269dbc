#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace kvor {

// Every message box of the program goes through here. Models call it without
// knowing whether a window system exists: the running program installs a
// presenter that shows a real modal box, tests read what was shown and script
// the answers.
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
    };

    using Presenter = std::function<Button(const Shown&)>;

    static Button show(const QString& text, const QString& title, Icon icon,
                       const QList<Button>& buttons = {Ok}, Button defaultButton = Ok);
    // The common form: a fixed text, title "Error", exclamation icon, OK.
    static void error(const QString& text);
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
