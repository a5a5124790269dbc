/*
 * Puts the help documents and information windows within reach of the main window. addHelpMenus
 * adds one menu bar item per help document, plus a Help menu whose items call openInfoWindow.
 * openInfoWindow builds each window through createInfoWindow, by the objectName that
 * infoWindowName gives. It keeps one window per kind in a static table of guarded pointers, so a
 * second request raises the window already open. Help documents open through HelpLauncher, which
 * reports failures as reasons; printWindowImage draws a window onto printer pages.
 */
#include "help/ui/helpwindows.h"

#include "common/messagebox.h"
#include "common/ui/dialogs.h"
#include "common/ui/windows.h"
#include "help/launcher.h"
#include "help/ui/infowindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

namespace kvor::ui {

// The context of this file's texts for translators.
class HelpWindowText
{
    Q_DECLARE_TR_FUNCTIONS(HelpWindowText)
};

void showStartupTip(QWidget* mainWindow)
{
    // On the stack, so the window is destroyed when exec returns; whether anything shows is
    // decided by the window itself once its event loop runs.
    StartupTipWindow window(mainWindow);
    fitOnScreen(&window);
    window.exec();
}

// These names are the ones createInfoWindow compares against; a value outside the cases gives an
// empty name, which matches none of them.
QString infoWindowName(InfoWindow which)
{
    switch (which) {
    case InfoWindow::Instructions:
        return QStringLiteral("frmTipInside");
    case InfoWindow::WhatIsNew:
        return QStringLiteral("frmWhatIsNew");
    case InfoWindow::Licence:
        return QStringLiteral("frmTipLicence");
    case InfoWindow::Contact:
        return QStringLiteral("frmTipContact");
    case InfoWindow::About:
        return QStringLiteral("frmAbout");
    case InfoWindow::PrintInstructions:
        return QStringLiteral("frmTipPrintInst");
    }
    return {};
}

void openInfoWindow(InfoWindow which, QWidget* parent, const QString& appDir)
{
    // Each information window exists at most once; opening it again brings it forward.
    static QHash<int, QPointer<QDialog>> openWindows;
    // operator[] inserts a null guarded pointer the first time a kind is asked for; the reference
    // lets the assignment below record the new window for the next call.
    QPointer<QDialog>& open = openWindows[static_cast<int>(which)];
    // A QPointer turns null once its window has been deleted, so this is true only for a window
    // still alive.
    if (open) {
        if (open->isVisible()) {
            raiseWindow(open);
            return;
        }
        // Closed and waiting to be deleted.
        delete open.data();
    }
    QDialog* window = createInfoWindow(infoWindowName(which), parent, appDir);
    open = window;
    // Closing deletes the window, which nulls the table entry through the QPointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(which == InfoWindow::Contact ? Qt::NonModal : Qt::ApplicationModal);
    fitOnScreen(window);
    window->show();
}

void openHelpDocument(const QString& appDir, const QString& documentName, const QString& page)
{
    // Every reason the launcher gives gets a box of its own, one after another; a success with no
    // reasons shows nothing.
    const Status opened = help::HelpLauncher::open(appDir, documentName, page);
    for (const QString& reason : opened.reasons()) {
        // Told in a box with the program's own title, unlike the common error.
        MessageBox::untitled(reason, MessageBox::Critical);
    }
}

void openGeneralHelpPage(const QString& appDir, const QString& page)
{
    // The general help is the first entry of help::helpDocuments().
    openHelpDocument(appDir, help::helpDocuments().first().fileName, page);
}

void addHelpMenus(QMenuBar* menuBar, QWidget* mainWindow, const QString& appDir)
{
    for (const help::HelpDocument& document : help::helpDocuments()) {
        // The caption is translated at run time in the HelpWindowText context, so the translations
        // must be filed under that context.
        QAction* item = menuBar->addAction(HelpWindowText::tr(document.caption.toLatin1().constData()));
        item->setObjectName(document.menuName);
        // Copied out so that the lambda holds its own name and not a reference into the document
        // list.
        const QString fileName = document.fileName;
        QObject::connect(item, &QAction::triggered, menuBar,
                         [appDir, fileName] { openHelpDocument(appDir, fileName); });
    }

    QMenu* help = menuBar->addMenu(HelpWindowText::tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // Both the menu and its action carry the name, so either can be found by it.
    help->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    const struct
    {
        const char* name;
        const char* caption;
        InfoWindow window;
    } items[] = {
        {"mnuInstructions", QT_TRANSLATE_NOOP("HelpWindowText", "&Instructions"), InfoWindow::Instructions},
        {"mnuWhatIsNew", QT_TRANSLATE_NOOP("HelpWindowText", "&What is new"), InfoWindow::WhatIsNew},
        {"mnuLicence", QT_TRANSLATE_NOOP("HelpWindowText", "&Licence"), InfoWindow::Licence},
        {"mnuContact", QT_TRANSLATE_NOOP("HelpWindowText", "&Contact information"), InfoWindow::Contact},
        {"mnuAbout", QT_TRANSLATE_NOOP("HelpWindowText", "&About"), InfoWindow::About},
    };
    for (const auto& entry : items) {
        QAction* item = help->addAction(HelpWindowText::tr(entry.caption));
        item->setObjectName(QString::fromLatin1(entry.name));
        const InfoWindow which = entry.window;
        QObject::connect(item, &QAction::triggered, help,
                         [which, mainWindow, appDir] { openInfoWindow(which, mainWindow, appDir); });
    }
}

bool printWindowImage(QWidget* window)
{
    QPrinter printer(QPrinter::HighResolution);
    int copies = 1;
    // A cancelled dialog prints nothing and counts as success.
    if (!PrintDialog::exec(printer, copies, window)) {
        return true;
    }
    QPainter painter;
    bool ok = painter.begin(&printer);
    if (ok) {
        // The window at its size on screen, made smaller only when it does not fit the page.
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        const QSize size = window->size();
        // The printer's dots per screen pixel, e.g. 1200 / 96 = 12.5. For an 800×600 window on a
        // 9600×12000 page, the fit is min(12, 20) = 12, so the scale drops from 12.5 to 12. qMax
        // keeps a zero DPI from dividing by zero.
        double scale = double(printer.resolution()) / double(qMax(1, window->logicalDpiX()));
        if (size.width() > 0 && size.height() > 0) {
            scale =
                qMin(scale, qMin(double(page.width()) / size.width(), double(page.height()) / size.height()));
        }
        // Each copy goes on its own page; a failed newPage stops the loop.
        for (int copy = 1; copy <= copies && ok; ++copy) {
            if (copy > 1) {
                ok = printer.newPage();
            }
            // save and restore keep the scale from compounding from one copy to the next.
            painter.save();
            painter.scale(scale, scale);
            window->render(&painter, QPoint(), QRegion(),
                           QWidget::DrawWindowBackground | QWidget::DrawChildren);
            painter.restore();
        }
        // end() is called even after a failure, so the painter is always finished; either failure
        // makes the result false.
        ok = painter.end() && ok;
    }
    if (!ok) {
        MessageBox::untitled(HelpWindowText::tr("There was a problem printing to your printer."),
                             MessageBox::NoIcon);
    }
    return ok;
}

} // namespace kvor::ui
