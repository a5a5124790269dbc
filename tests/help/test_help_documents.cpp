/*
 * Checks the compiled help documents in the application folder named by KVOR_APP_DIR.
 * documentIsBuilt runs once per row of its data table: it looks the name up in the folder listing,
 * so letter case must match, and checks the ITSF signature and a minimum size. When the chmls tool
 * is on the path, it also lists the document and requires each topic and a contents file.
 * generalHelpPagesAndTheirLinks unpacks the general document into a temporary folder and follows
 * every href, src and contents entry to a file in it. It also checks pictures for real content.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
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
        // Each row pairs a document name, spelled with its exact letter case, with topic paths as
        // chmls prints them, with a leading slash.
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
        // KVOR_APP_DIR must expand to a string literal, since QStringLiteral wraps it.
        const QDir appDir(QStringLiteral(KVOR_APP_DIR));
        // Exactly this name: the file system tells letter case apart.
        QVERIFY2(appDir.entryList(QDir::Files).contains(name), qPrintable(name));
        QFile file(appDir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Compiled help files begin with the four bytes ITSF; the 8000-byte floor rejects a file
        // that holds little more than a header.
        QVERIFY(bytes.startsWith("ITSF"));
        QVERIFY(bytes.size() > 8000);

        const QString chmls = QStandardPaths::findExecutable("chmls");
        // The byte checks above still run without chmls; only the listing of contents is skipped.
        if (chmls.isEmpty()) {
            QSKIP("chmls is not installed: contents not listed");
        }
        QProcess list;
        list.start(chmls, {"list", file.fileName()});
        // Waits up to 30 seconds; the exit code is not checked, so a failed listing shows up as
        // missing topics.
        QVERIFY(list.waitForFinished(30000));
        const QString listing = QString::fromLocal8Bit(list.readAllStandardOutput());
        for (const QString& topic : topics) {
            // A plain substring test, so a topic also matches any longer path that contains it.
            QVERIFY2(listing.contains(topic), qPrintable(name + " lacks " + topic));
        }
        // Every document must carry a contents file, whose name ends in .hhc.
        QVERIFY(listing.contains(".hhc"));
    }

    // The general help as built: every page the viewer's Help menu opens is
    // there, listed in the contents and linked from the first page and the
    // viewer's page; every link and picture of every page leads to a file of
    // the document.
    void generalHelpPagesAndTheirLinks()
    {
        // Without chmls the document cannot be unpacked, so the whole test is skipped.
        const QString chmls = QStandardPaths::findExecutable("chmls");
        if (chmls.isEmpty()) {
            QSKIP("chmls is not installed: the document cannot be opened");
        }
        // The temporary folder and everything extracted into it are removed when tmp goes out of
        // scope.
        QTemporaryDir tmp;
        QProcess extract;
        extract.start(chmls,
                      {"extractall", QDir(QStringLiteral(KVOR_APP_DIR)).filePath("VERAVO.chm"), tmp.path()});
        QVERIFY(extract.waitForFinished(30000));
        // A nonzero exit code means extraction failed, and every page below would be missing.
        QCOMPARE(extract.exitCode(), 0);
        const QDir pages(tmp.path());
        // Returns the page as Latin-1 text, or an empty string when the file cannot be opened, so
        // a missing page fails the contains checks rather than stopping the test.
        const auto read = [&pages](const QString& name) {
            QFile f(pages.filePath(name));
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        };

        const QStringList viewerPages{"viewer.html", "findsets.html", "charts.html",
                                      "export.html", "printing.html", "keys.html"};
        const QString toc = read("toc.hhc");
        for (const QString& page : viewerPages) {
            QVERIFY2(pages.exists(page), qPrintable(page));
            QVERIFY2(toc.contains("value=\"" + page + "\""), qPrintable(page + " is not in the contents"));
            // viewer.html is the page the others are linked from, so it is only required on disk
            // and in the contents.
            if (page != "viewer.html") {
                QVERIFY2(read("index.html").contains("href=\"" + page + "\""), qPrintable(page));
                QVERIFY2(read("viewer.html").contains("href=\"" + page + "\""), qPrintable(page));
            }
        }

        // Captures the quoted value of any href or src attribute in either letter case; the Local
        // parameter below is how a contents entry names its page.
        static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]*)\""),
                                                  QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression local(QStringLiteral("<param name=\"Local\" value=\"([^\"]*)\""));
        int links = 0;
        int pictures = 0;
        QStringList broken;
        const QStringList files = pages.entryList({"*.html", "*.hhc"}, QDir::Files);
        // A floor of 17 pages and contents files keeps a nearly empty extraction from passing with
        // nothing to check.
        QVERIFY(files.size() >= 17);
        for (const QString& file : files) {
            const QString text = read(file);
            for (const auto& re : {reference, local}) {
                for (auto it = re.globalMatch(text); it.hasNext();) {
                    QString target = it.next().captured(1);
                    // Outside addresses, mail links and links within the same page are not
                    // followed.
                    if (target.startsWith("http:") || target.startsWith("https:") ||
                        target.startsWith("mailto:") || target.startsWith('#')) {
                        continue;
                    }
                    // Drops an anchor, so charts.html#top is checked as charts.html.
                    target = target.section('#', 0, 0);
                    ++links;
                    // A picture counts as a link as well and also gets a content check.
                    if (target.endsWith(".png")) {
                        ++pictures;
                        QFile picture(pages.filePath(target));
                        // A picture must open, start with the PNG signature and hold at least 2000
                        // bytes.
                        if (!picture.open(QIODevice::ReadOnly) || !picture.read(8).startsWith("\x89PNG") ||
                            picture.size() < 2000) {
                            broken << file + " -> " + target + " (no picture)";
                        }
                    }
                    // Exactly this name: letter case counts.
                    if (!pages.entryList(QDir::Files).contains(target)) {
                        broken << file + " -> " + target;
                    }
                }
            }
        }
        // Comparing with an empty list prints every broken link at once when the test fails.
        QCOMPARE(broken, QStringList{});
        // These floors prove the expressions found something: more than 50 local links and at
        // least three pictures.
        QVERIFY(links > 50);
        QVERIFY(pictures >= 3);
    }
};

QTEST_GUILESS_MAIN(TestHelpDocuments)
#include "test_help_documents.moc"
