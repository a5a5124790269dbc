#pragma once

#include "common/result.h"

#include <QList>
#include <QString>

namespace kvor::help {

// One help document offered on the main window's menu bar.
struct HelpDocument
{
    QString menuName; // objectName of the menu item
    QString caption;
    QString fileName; // in the application folder
};

// The four documents in menu-bar order.
const QList<HelpDocument>& helpDocuments();

// Starts the viewer for compiled HTML help on a document of the application
// folder, as a separate process that the program neither waits for nor watches.
class HelpLauncher
{
public:
    // The viewer program (a name looked up on the search path, or a full path).
    static QString viewer();
    static void setViewer(const QString& program);
    static QString defaultViewer();

    // Full path of the document: the application folder, "/", the name (matched
    // without regard to letter case when such a file exists).
    static QString documentPath(const QString& appDir, const QString& documentName);

    // The one argument the viewer is started with: the document's path, or,
    // for a page of it, the path and the page in the viewer's own form
    // ("file:" path "#xchm:/" page, a "%", "#" or "?" of the path escaped).
    static QString viewerArgument(const QString& appDir, const QString& documentName,
                                  const QString& page = QString());

    // Starts the viewer on the document, at `page` (a page inside it such as
    // "charts.html") when one is given. The document need not exist: the
    // viewer reports that itself. The failure when the viewer cannot be
    // started.
    static Status open(const QString& appDir, const QString& documentName, const QString& page = QString());
};

} // namespace kvor::help
