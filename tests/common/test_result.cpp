#include "common/result.h"

#include <QTest>

using kvor::Result;
using kvor::Status;

class TestResult : public QObject
{
    Q_OBJECT
private slots:
    void statusKeepsItsReasonsInOrder()
    {
        QVERIFY(Status().ok());
        QVERIFY(Status().reasons().isEmpty());
        Status failure = Status::failure("first");
        failure.addReason("second");
        QVERIFY(!failure);
        QCOMPARE(failure.reasons(), QStringList({"first", "second"}));
        // A reason added to a success makes it a failure.
        Status late;
        late.addReason("why");
        QVERIFY(!late.ok());
        QVERIFY(!Status::failure().ok());
    }

    void errorsKeepTheirKindAndTheSystemsReason()
    {
        Status failure = Status::failure(kvor::ErrorKind::NotFound, "Cannot find it", "No such file");
        failure.add({kvor::ErrorKind::Malformed, "Cannot parse it", {}});
        QCOMPARE(failure.kind(), kvor::ErrorKind::NotFound);
        QCOMPARE(failure.errors().size(), 2);
        QCOMPARE(failure.errors().at(1).kind, kvor::ErrorKind::Malformed);
        // The system's words stay out of what the user is told.
        QCOMPARE(failure.reasons(), QStringList({"Cannot find it", "Cannot parse it"}));
        QCOMPARE(failure.errors().at(0).systemReason, QString("No such file"));
        // A failure without errors has the plain kind.
        QCOMPARE(Status::failure().kind(), kvor::ErrorKind::Failed);

        // Appending keeps the order and fails the whole when either part failed.
        Status first;
        QVERIFY(first.append(Status()).ok());
        first.append(failure);
        QVERIFY(!first);
        QCOMPARE(first.reasons(), failure.reasons());
        Status second = Status::failure(kvor::ErrorKind::Vanished, "gone");
        second.append(Status());
        QVERIFY(!second);
        QCOMPARE(second.kind(), kvor::ErrorKind::Vanished);

        const Result<int> result(
            Status::failure(kvor::ErrorKind::CannotRead, "unreadable", "Permission denied"));
        QCOMPARE(result.kind(), kvor::ErrorKind::CannotRead);
    }

    void resultHoldsAValueOrItsFailure()
    {
        const Result<int> value(7);
        QVERIFY(value);
        QCOMPARE(value.value(), 7);
        QVERIFY(value.reasons().isEmpty());

        const Result<int> failed(Status::failure("no number"));
        QVERIFY(!failed);
        QCOMPARE(failed.reasons(), QStringList{"no number"});
        QCOMPARE(failed.valueOr(-1), -1);

        // Made from a success it still has no value, so it is a failure.
        const Result<int> empty{Status()};
        QVERIFY(!empty);
        QVERIFY(!empty.status().ok());
    }
};

QTEST_GUILESS_MAIN(TestResult)
#include "test_result.moc"
