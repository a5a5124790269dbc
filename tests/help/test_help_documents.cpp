#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The compiled help documents are built into the application folder with the
// names the menu bar opens.
class TestHelpDocuments : public QObject
{
    Q_OBJECT
private slots:
    void documentIsBuilt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("topics");
        QTest::newRow("general info")
            << "VERAVO.chm" << QStringList{"/index.html", "/request.html", "/amad.html", "/data.html"};
        QTest::newRow("engine input")
            << "KVOR31.CHM" << QStringList{"/index.html", "/keywords.html", "/examples.html"};
        QTest::newRow("results file") << "KVOR47.CHM" << QStringList{"/index.html", "/layout.html"};
        QTest::newRow("biokinetics") << "BIO.chm"
                                     << QStringList{"/index.html", "/respiratory.html", "/alimentary.html"};
    }

    void documentIsBuilt()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, topics);
        const QDir appDir(QStringLiteral(KVOR_APP_DIR));
        // Exactly this name: the file system tells letter case apart.
        QVERIFY2(appDir.entryList(QDir::Files).contains(name), qPrintable(name));
        QFile file(appDir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("ITSF"));
        QVERIFY(bytes.size() > 8000);

        const QString chmls = QStandardPaths::findExecutable("chmls");
        if (chmls.isEmpty()) {
            QSKIP("chmls is not installed: contents not listed");
        }
        QProcess list;
        list.start(chmls, {"list", file.fileName()});
        QVERIFY(list.waitForFinished(30000));
        const QString listing = QString::fromLocal8Bit(list.readAllStandardOutput());
        for (const QString& topic : topics) {
            QVERIFY2(listing.contains(topic), qPrintable(name + " lacks " + topic));
        }
        QVERIFY(listing.contains(".hhc"));
    }
};

QTEST_GUILESS_MAIN(TestHelpDocuments)
#include "test_help_documents.moc"
