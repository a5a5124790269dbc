/*
 * Routes every message box through one process-wide State. show() answers from the queue of
 * scripted answers first, then from an installed presenter, and otherwise with the box's default
 * button. Each box is recorded with its answer, which takeShown() hands over and empties and
 * shown() only reads.
 */
#include "common/messagebox.h"

#include <QCoreApplication>

namespace kvor {
namespace {
struct State
{
    MessageBox::Presenter presenter;
    QList<MessageBox::Shown> shown;
    QList<MessageBox::Button> answers;
};

State& state()
{
    static State s;
    return s;
}
} // namespace

MessageBox::Button MessageBox::show(const QString& text, const QString& title, Icon icon,
                                    const QList<Button>& buttons, Button defaultButton, QObject* parent)
{
    Shown box{text, title, icon, buttons, defaultButton, NoButton, parent};
    State& s = state();
    // A queued answer wins even when a presenter is installed, so a scripted answer never reaches
    // a real box.
    if (!s.answers.isEmpty()) {
        box.answer = s.answers.takeFirst();
    } else if (s.presenter) {
        box.answer = s.presenter(box);
    } else {
        box.answer = defaultButton;
    }
    // Recorded after the answer is known, so each Shown in the record carries the button that was
    // chosen.
    s.shown.append(box);
    return box.answer;
}

void MessageBox::error(const QString& text, QObject* parent)
{
    show(text, QCoreApplication::translate("MessageBox", "Error"), Exclamation, {Ok}, Ok, parent);
}

void MessageBox::error(const Status& failure, QObject* parent)
{
    for (const QString& reason : failure.reasons()) {
        error(reason, parent);
    }
}

MessageBox::Button MessageBox::untitled(const QString& text, Icon icon)
{
    return show(text, applicationTitle(), icon);
}

QString MessageBox::applicationTitle()
{
    return QStringLiteral("KVORDOSE");
}

void MessageBox::setPresenter(Presenter presenter)
{
    state().presenter = std::move(presenter);
}

bool MessageBox::hasPresenter()
{
    return static_cast<bool>(state().presenter);
}

QList<MessageBox::Shown> MessageBox::takeShown()
{
    QList<Shown> out;
    out.swap(state().shown);
    return out;
}

const QList<MessageBox::Shown>& MessageBox::shown()
{
    return state().shown;
}

void MessageBox::queueAnswer(Button answer)
{
    state().answers.append(answer);
}

void MessageBox::reset()
{
    // The presenter stays installed; only the record and the queued answers clear.
    state().shown.clear();
    state().answers.clear();
}

} // namespace kvor
