/*
 * Tests MessageBox through its recording side: each box shown is kept as an entry with its text,
 * title, icon, buttons, default button and parent. Answers queued with queueAnswer are returned in
 * order, and after that a box falls back to its default button. init resets MessageBox before
 * every test, so records and queued answers do not carry over from one test to the next. takeShown
 * returns the record and empties it, while shown only reads it.
 */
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
        // takeShown emptied the record, so a second take finds nothing.
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void scriptedAnswersComeInOrderThenTheDefault()
    {
        MessageBox::queueAnswer(MessageBox::Yes);
        const QList<MessageBox::Button> yesNo{MessageBox::Yes, MessageBox::No};
        QCOMPARE(
            MessageBox::show("Are you sure ?", "Confirm Delete", MessageBox::Question, yesNo, MessageBox::No),
            MessageBox::Yes);
        // The queued Yes was used up by the first box, so this one returns its default, No.
        QCOMPARE(
            MessageBox::show("Are you sure ?", "Confirm Delete", MessageBox::Question, yesNo, MessageBox::No),
            MessageBox::No);
        // shown leaves the record in place, so both boxes are still there.
        QCOMPARE(MessageBox::shown().size(), 2);
        QCOMPARE(MessageBox::shown()[1].defaultButton, MessageBox::No);
    }

    void untitledBoxesCarryTheApplicationTitle()
    {
        MessageBox::untitled("No Results file", MessageBox::NoIcon);
        QCOMPARE(MessageBox::shown().at(0).title, MessageBox::applicationTitle());
        QCOMPARE(MessageBox::shown().at(0).icon, MessageBox::NoIcon);
    }

    // A failure is told reason by reason, each an error box over its window;
    // a failure without reasons shows nothing.
    void failuresAreShownReasonByReason()
    {
        QObject window;
        kvor::Status failure = kvor::Status::failure("Could not create the KVORDOSE.INI file");
        failure.addReason("Error during saving of batch file information");
        MessageBox::error(failure, &window);
        // A failure with no reasons adds no box, so only the two reasons of the first failure
        // appear, in order.
        MessageBox::error(kvor::Status::failure(), &window);
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, QString("Could not create the KVORDOSE.INI file"));
        QCOMPARE(shown[1].text, QString("Error during saving of batch file information"));
        for (const auto& box : shown) {
            QCOMPARE(box.title, QString("Error"));
            QCOMPARE(box.icon, MessageBox::Exclamation);
            QCOMPARE(box.parent.data(), &window);
        }
    }
};

QTEST_GUILESS_MAIN(TestMessageBox)
#include "test_messagebox.moc"
