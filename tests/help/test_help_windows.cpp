/*
 * Drives the help windows as real widgets: the start-up tip, the instruction, licence, contact and
 * about windows, their printing, and the help menus added to a menu bar. Windows are found by
 * object name through kvor::test::findWindow and controls through child. After every test,
 * closeAll closes each top-level window whose name starts with frm. init clears the stored
 * preference, the recorded message boxes and the scripted print dialog, so tests do not see each
 * other's state. Printing is scripted with scriptNext, so it writes a PDF file instead of asking.
 */
#include "../testwindows.h"
#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"
#include "help/launcher.h"
#include "help/preference.h"
#include "help/texts.h"
#include "help/ui/helpwindows.h"
#include "help/ui/infowindows.h"
#include "helptestsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using kvor::MessageBox;
using kvor::help::TipPreference;
using kvor::ui::InfoWindow;

// Lets InfoWindow values serve as data-table columns and be read with QFETCH.
Q_DECLARE_METATYPE(InfoWindow)

namespace {
// Reads the preference as text under the name the code under test uses; empty when nothing is
// stored.
QString storedPreference()
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, TipPreference().applicationName());
    return store.value("Options/Show Tips at Startup").toString();
}

// A null string removes the key; an empty but non-null string would be stored as it is.
void storePreference(const QString& value)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, TipPreference().applicationName());
    if (value.isNull()) {
        store.remove("Options/Show Tips at Startup");
    } else {
        store.setValue("Options/Show Tips at Startup", value);
    }
}

// A null window gives null, so polling code can call this before the window exists.
template <typename T> T* child(QWidget* window, const char* name)
{
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// Closes every window the test left open and lets deferred deletions happen.
void closeAll()
{
    // Only windows named frm... are closed; a test's own main window is left to its scope.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName().startsWith("frm")) {
            w->close();
        }
    }
    // Carries out pending deleteLater calls now, so a closed window is gone before the next test
    // looks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TestHelpWindows : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_settings;
    // Holds the PDF files written by the printing tests.
    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        useTemporarySettings(m_settings);
    }

    void init()
    {
        MessageBox::reset();
        kvor::ui::PrintDialog::reset();
        // Removes the stored preference so each test starts from nothing stored.
        storePreference(QString());
    }

    void cleanup() { closeAll(); }

    void startupTipClosesAtOnceWhenTurnedOff()
    {
        // With 0 stored, the tip closes by itself inside exec before filling its label.
        storePreference("0");
        QWidget main;
        main.setObjectName("FormMain");
        main.show();
        kvor::ui::StartupTipWindow tip(&main);
        QString textWhenClosed = "not closed";
        bool tickedWhenClosed = true;
        // Sampled on every turn of the event loop while exec runs, to catch even a brief disabling
        // of the main window.
        bool mainDisabledMeanwhile = false;
        connect(&tip, &QDialog::finished, [&] {
            textWhenClosed = child<QLabel>(&tip, "lblTipText")->text();
            tickedWhenClosed = child<QCheckBox>(&tip, "chkLoadTipsAtStartup")->isChecked();
        });
        // Parented to tip, so the timer is deleted with it.
        auto* watch = new QTimer(&tip);
        connect(watch, &QTimer::timeout, [&] { mainDisabledMeanwhile |= !main.isEnabled(); });
        watch->start(0);
        tip.exec();
        // Closed with its text never filled, the box unticked, and the stored 0 left as it was.
        QCOMPARE(textWhenClosed, QString());
        QVERIFY(!tickedWhenClosed);
        QVERIFY(!mainDisabledMeanwhile);
        QVERIFY(main.isEnabled());
        QCOMPARE(storedPreference(), QString("0"));
    }

    void startupTipShownDisablesThenReEnablesTheMainWindow_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("closeByOk");
        // Nothing stored, 1 and unparseable text all mean show; the rows differ in how the tip is
        // closed.
        QTest::newRow("nothing stored, OK") << QString() << true;
        QTest::newRow("1, window closed") << "1" << false;
        QTest::newRow("not a number, OK") << "abc" << true;
    }

    void startupTipShownDisablesThenReEnablesTheMainWindow()
    {
        QFETCH(QString, stored);
        QFETCH(bool, closeByOk);
        storePreference(stored);
        QWidget main;
        main.setObjectName("FormMain");
        main.show();

        bool seen = false;
        bool mainEnabled = true;
        bool ticked = false;
        bool modal = false;
        QString caption;
        QString heading;
        QString text;
        // showStartupTip blocks until the tip closes, so the checks run from a timer every 5 ms.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* tip = kvor::test::findWindow("frmTip");
            auto* label = child<QLabel>(tip, "lblTipText");
            // Waits for filled text rather than just the window, so the checks see the finished
            // window.
            if (!label || label->text().isEmpty()) {
                return;
            }
            poll.stop();
            seen = true;
            mainEnabled = main.isEnabled();
            ticked = child<QCheckBox>(tip, "chkLoadTipsAtStartup")->isChecked();
            modal = tip->isModal();
            caption = tip->windowTitle();
            heading = child<QLabel>(tip, "Label1")->text();
            text = label->text();
            QVERIFY(child<QLabel>(tip, "Picture1"));
            // Timer1 exists on the tip but is not running while it is shown.
            QCOMPARE(child<QTimer>(tip, "Timer1")->isActive(), false);
            if (closeByOk) {
                QTest::mouseClick(child<QPushButton>(tip, "cmdOK"), Qt::LeftButton);
            } else {
                tip->close();
            }
        });
        poll.start(5);
        kvor::ui::showStartupTip(&main);

        // These values were sampled while the tip showed: the main window was disabled then and
        // must be enabled again now.
        QVERIFY(seen);
        QVERIFY(!mainEnabled);
        QVERIFY(ticked);
        QVERIFY(modal);
        QCOMPARE(caption, QString("Instructions"));
        QCOMPARE(heading, QString("How to use KVORDOSE"));
        QCOMPARE(text, kvor::help::startupInstructionText());
        QVERIFY(main.isEnabled());
        // The tip is deleted after closing, not just hidden.
        QVERIFY(!kvor::test::findWindow("frmTip"));
    }

    void untickingTheStartupBoxStoresZero()
    {
        QWidget main;
        kvor::ui::StartupTipWindow tip(&main);
        // The clicks run inside exec. Each one lands at x=5 on the box and writes the preference
        // at once: off gives 0, on gives 1, off gives 0.
        QTimer::singleShot(50, &tip, [&] {
            auto* box = child<QCheckBox>(&tip, "chkLoadTipsAtStartup");
            QVERIFY(box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            QCOMPARE(storedPreference(), QString("0"));
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            QCOMPARE(storedPreference(), QString("1"));
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            tip.accept();
        });
        tip.exec();
        // The last click left the box unticked, so 0 remains after accept.
        QCOMPARE(storedPreference(), QString("0"));
    }

    void menuInstructionsFollowAndWriteThePreference_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("nothing stored") << QString() << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("not a number") << "x1" << true;
    }

    void menuInstructionsFollowAndWriteThePreference()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        storePreference(stored);
        // Opened with no parent, so the window is top-level and found by its name.
        kvor::ui::openInfoWindow(InfoWindow::Instructions, nullptr);
        QWidget* w = kvor::test::findWindow("frmTipInside");
        QVERIFY(w);
        auto* box = child<QCheckBox>(w, "chkLoadTipsAtStartup");
        QCOMPARE(box->isChecked(), ticked);
        QCOMPARE(child<QLabel>(w, "lblTipText")->text(), kvor::help::menuInstructionText());
        QCOMPARE(storedPreference(), stored); // opening writes nothing
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        // A click flips the box and stores the opposite state: ticked gives 0, unticked gives 1.
        QCOMPARE(storedPreference(), ticked ? QString("0") : QString("1"));
    }

    void windowsModalityCaptionAndControls_data()
    {
        QTest::addColumn<InfoWindow>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QStringList>("controls"); // objectName=text, text "*" for any non-empty text
        // An empty text after the = means a label that must show a picture instead of text.
        QTest::newRow("instructions") << InfoWindow::Instructions << "frmTipInside"
                                      << "Instructions" << true
                                      << QStringList{"Label1=How to use KVORDOSE",
                                                     "lblTipText=*",
                                                     "chkLoadTipsAtStartup=&Show information at start up",
                                                     "Command1=Print",
                                                     "Picture1=",
                                                     "cmdOK=OK"};
        QTest::newRow("print/save") << InfoWindow::PrintInstructions << "frmTipPrintInst"
                                    << "Print/Save Coefficients" << true
                                    << QStringList{"lblTipText=*", "lblKeys=*", "Command1=Print",
                                                   "Picture1=", "cmdOK=OK"};
        QTest::newRow("licence") << InfoWindow::Licence << "frmTipLicence"
                                 << "Licence Agreement" << true << QStringList{"Text1=*", "cmdOK=OK"};
        // Contact is the one modeless window in this table.
        QTest::newRow("contact") << InfoWindow::Contact << "frmTipContact"
                                 << "Contact Information" << false
                                 << QStringList{"Label1=Enquiries should be sent to:", "lblTipText=*",
                                                "Picture1=", "cmdOK=OK"};
        QTest::newRow("what is new") << InfoWindow::WhatIsNew << "frmWhatIsNew"
                                     << "What is New" << true
                                     << QStringList{"Label1=The KVOR Database of Dose Coefficients",
                                                    "Label2=Version 3.0", "lblPelvaro=*",
                                                    "picIcon=", "cmdOK=OK"};
        QTest::newRow("about") << InfoWindow::About << "frmAbout"
                               << "About this database" << true
                               << QStringList{
                                      "lblTitle=KVOR Database of Dose Coefficients: Workers and Members "
                                      "of the Public",
                                      "lblVersion=Version 3.0",
                                      "lblPelvaro=*",
                                      "lblDisclaimer=*",
                                      "picIcon=",
                                      "cmdOK=OK"};
    }

    void windowsModalityCaptionAndControls()
    {
        QFETCH(InfoWindow, which);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, modal);
        QFETCH(QStringList, controls);

        QMainWindow main;
        main.setObjectName("FormMain");
        main.show();
        QCOMPARE(kvor::ui::infoWindowName(which), name);
        kvor::ui::openInfoWindow(which, &main);
        QWidget* w = kvor::test::findWindow(name);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->isModal(), modal);
        QCOMPARE(w->windowModality(), modal ? Qt::ApplicationModal : Qt::NonModal);
        // Only a modeless window leaves the main window reachable.
        QCOMPARE(QApplication::activeModalWidget() == nullptr, !modal);

        for (const QString& control : controls) {
            // section('=', 1) keeps everything after the first =, so an expected text containing =
            // stays whole.
            const QString objectName = control.section('=', 0, 0);
            const QString text = control.section('=', 1);
            QWidget* c = w->findChild<QWidget*>(objectName);
            QVERIFY2(c, qPrintable(objectName));
            QString shown;
            if (auto* label = qobject_cast<QLabel*>(c)) {
                // A label showing a pixmap counts as having no text.
                shown = label->pixmap().isNull() ? label->text() : QString();
                if (text.isEmpty()) {
                    QVERIFY2(!label->pixmap().isNull(), qPrintable(objectName));
                }
            } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
                shown = button->text();
            } else if (auto* edit = qobject_cast<QPlainTextEdit*>(c)) {
                shown = edit->toPlainText();
                QVERIFY(edit->isReadOnly());
            }
            if (text == "*") {
                QVERIFY2(!shown.trimmed().isEmpty(), qPrintable(objectName));
            } else {
                QCOMPARE(shown, text);
            }
        }

        // Opening it again brings the same window forward.
        kvor::ui::openInfoWindow(which, &main);
        // Counting top-level widgets by name proves no second copy was made.
        int count = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            count += top->objectName() == name ? 1 : 0;
        }
        QCOMPARE(count, 1);
        QCOMPARE(kvor::test::findWindow(name), w);

        // QPointer turns null when the window is deleted, proving OK deletes it rather than hiding
        // it.
        QPointer<QWidget> gone = w;
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QTRY_VERIFY(gone.isNull());
        QVERIFY(!kvor::test::findWindow(name));
        // Closing a modal window must leave the main window enabled.
        QVERIFY(main.isEnabled());
    }

    void infoTextsNameNoOneButTheMaker()
    {
        // Joins every info text so that one check can find the maker's name anywhere in them.
        const QString all = kvor::help::licenceLines().join('\n') + kvor::help::contactLines().join('\n') +
                            kvor::help::whatIsNewNote() + kvor::help::taskGroupNote() +
                            kvor::help::rightsNotice();
        QVERIFY(all.contains(kvor::help::makerName()));
        // The contact block has exactly four lines; the last two must carry the placeholder domain
        // checked below.
        QVERIFY(kvor::help::contactLines().size() == 4);
        QVERIFY(kvor::help::contactLines().at(2).endsWith("@example.org"));
        QVERIFY(kvor::help::contactLines().at(3).contains("example.org"));
        const QString licence = kvor::help::licenceLines().join('\n');
        // Each key phrase of the licence terms must be present.
        for (const char* part :
             {"KVORDOSE", "educational, research and not-for-profit", "liable", "warranty"}) {
            QVERIFY2(licence.contains(part), part);
        }
    }

    void printingAWindowToPdf_data()
    {
        QTest::addColumn<InfoWindow>("which");
        QTest::addColumn<int>("copies");
        QTest::newRow("instructions") << InfoWindow::Instructions << 1;
        // Two copies must produce two pages in the PDF.
        QTest::newRow("print/save, two copies") << InfoWindow::PrintInstructions << 2;
    }

    void printingAWindowToPdf()
    {
        QFETCH(InfoWindow, which);
        QFETCH(int, copies);
        QVERIFY(m_files.isValid());
        const QString pdf = m_files.filePath(QString("window-%1.pdf").arg(copies));
        kvor::ui::openInfoWindow(which, nullptr);
        QWidget* w = kvor::test::findWindow(kvor::ui::infoWindowName(which));
        QVERIFY(w);
        // Answers the next print dialog as accepted, with this copy count and output file.
        kvor::ui::PrintDialog::scriptNext({true, copies, pdf});
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        QCOMPARE(kvor::ui::PrintDialog::timesShown(), 1);
        QVERIFY(MessageBox::takeShown().isEmpty());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // Counts page objects as /Type /Page followed by a newline, carriage return or blank; the
        // /Pages tree does not match because of the s.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
                 qsizetype(copies));
        // Printing leaves the window open.
        QVERIFY(w->isVisible());
    }

    void printingFailureAndCancel()
    {
        kvor::ui::openInfoWindow(InfoWindow::PrintInstructions, nullptr);
        QWidget* w = kvor::test::findWindow("frmTipPrintInst");
        QVERIFY(w);
        // A file inside a folder that does not exist makes printing fail.
        kvor::ui::PrintDialog::scriptNext({true, 1, m_files.filePath("no/such/folder/out.pdf")});
        // Accepts any warning the print engine emits for the failed file.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // The failure shows one message, with no icon and the application title.
        QCOMPARE(shown[0].text, QString("There was a problem printing to your printer."));
        QCOMPARE(shown[0].icon, MessageBox::NoIcon);
        QCOMPARE(shown[0].title, MessageBox::applicationTitle());

        // A cancelled dialog writes no file and shows no message.
        kvor::ui::PrintDialog::scriptNext({false, 1, m_files.filePath("cancelled.pdf")});
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(!QFile::exists(m_files.filePath("cancelled.pdf")));
    }

    void menuBarOpensDocumentsAndWindows()
    {
        QTemporaryDir tmp;
        const QString appDir = tmp.filePath("app folder");
        QVERIFY(QDir().mkpath(appDir));
        StandInViewer viewer(tmp.path());
        kvor::help::HelpLauncher::setViewer(viewer.program());

        QMainWindow main;
        main.setObjectName("FormMain");
        // addHelpMenus puts the four document entries directly on the bar, followed by the Help
        // menu; appDir is the folder documents are opened from.
        kvor::ui::addHelpMenus(main.menuBar(), &main, appDir);
        QStringList bar;
        for (QAction* a : main.menuBar()->actions()) {
            bar << a->objectName() + "|" + a->text();
        }
        QCOMPARE(bar, QStringList({"mnuImportant|&General Info", "cmdKVOR31|&KVOR 31", "mnu47|K&VOR 47",
                                   "mnuBiokinetics|&Biokinetics", "mnuHelp|&Help"}));
        auto* help = main.menuBar()->findChild<QMenu*>("mnuHelp");
        QVERIFY(help);
        QStringList items;
        for (QAction* a : help->actions()) {
            items << a->objectName() + "|" + a->text();
        }
        QCOMPARE(items,
                 QStringList({"mnuInstructions|&Instructions", "mnuWhatIsNew|&What is new",
                              "mnuLicence|&Licence", "mnuContact|&Contact information", "mnuAbout|&About"}));

        // Triggering a document entry starts the viewer with the folder and file name joined by a
        // slash.
        main.menuBar()->findChild<QAction*>("mnu47")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(viewer.called(), 10000);
        QCOMPARE(viewer.arguments(), QStringList{appDir + "/KVOR47.CHM"});

        help->findChild<QAction*>("mnuContact")->trigger();
        QWidget* contact = kvor::test::findWindow("frmTipContact");
        QVERIFY(contact);
        // The contact window is parented to the main window passed to addHelpMenus.
        QCOMPARE(contact->parentWidget(), &main);

        kvor::help::HelpLauncher::setViewer(tmp.filePath("missing-viewer"));
        // Unlike HelpLauncher::open, openHelpDocument shows the failure message itself.
        kvor::ui::openHelpDocument(appDir, "BIO.chm");
        QCOMPARE(MessageBox::takeShown().value(0).text, QString("Error opening help file."));
        kvor::help::HelpLauncher::setViewer(QString());
    }
};

// QTEST_MAIN, not the GUI-less form, because these tests create widgets.
QTEST_MAIN(TestHelpWindows)
#include "test_help_windows.moc"
