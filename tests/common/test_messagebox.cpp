#include "common/messagebox.h"

#include <QTest>

using kvor::MessageBox;

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void init() { MessageBox::reset(); }

    void recordsWhatWasShown()
    {
        MessageBox::error("The Batch File is Empty !");
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("The Batch File is Empty !"));
        QCOMPARE(shown[0].title, QString("Error"));
        QCOMPARE(shown[0].icon, MessageBox::Exclamation);
        QCOMPARE(shown[0].buttons, QList<MessageBox::Button>{MessageBox::Ok});
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void scriptedAnswersComeInOrderThenTheDefault()
    {
        MessageBox::queueAnswer(MessageBox::Yes);
        const QList<MessageBox::Button> yesNo{MessageBox::Yes, MessageBox::No};
        QCOMPARE(
            MessageBox::show("Are you sure ?", "Confirm Delete", MessageBox::Question, yesNo, MessageBox::No),
            MessageBox::Yes);
        QCOMPARE(
            MessageBox::show("Are you sure ?", "Confirm Delete", MessageBox::Question, yesNo, MessageBox::No),
            MessageBox::No);
        QCOMPARE(MessageBox::shown().size(), 2);
        QCOMPARE(MessageBox::shown()[1].defaultButton, MessageBox::No);
    }

    void untitledBoxesCarryTheApplicationTitle()
    {
        MessageBox::untitled("No Results file", MessageBox::NoIcon);
        QCOMPARE(MessageBox::shown().at(0).title, MessageBox::applicationTitle());
        QCOMPARE(MessageBox::shown().at(0).icon, MessageBox::NoIcon);
    }
};

QTEST_GUILESS_MAIN(TestMessageBox)
#include "test_messagebox.moc"
