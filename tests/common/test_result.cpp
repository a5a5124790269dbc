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
