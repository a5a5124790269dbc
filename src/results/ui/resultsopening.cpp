/*
 * Helpers for the windows that open a results file. The file chooser remembers its last folder in
 * the user's native settings. The recent-files menu is rebuilt every time it is about to show. The
 * drop filter accepts only a single local file. The filter is parented to its window and hands the
 * path on through the event queue.
 */
#include "results/ui/resultsopening.h"

#include "common/ui/dialogs.h"
#include "common/usersettings.h"
#include "results/resultsdocument.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace kvor::ui {
namespace {
class ResultsOpening
{
    Q_DECLARE_TR_FUNCTIONS(ResultsOpening)
};

// Settings key for the last folder used; it is written only once a file has been chosen.
constexpr char kOpenFolderKey[] = "frmResultTables/openFolder";

QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, userSettingsName());
}

class DropFilter : public QObject
{
public:
    DropFilter(QWidget* window, std::function<void(const QString&)> open)
        : QObject(window), m_open(std::move(open))
    {
    }

protected:
    // DragEnter and DragMove are accepted only when the payload is exactly one local file. Other
    // events, and drags that don't qualify, go to the base filter.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!droppedFile(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedFile(drop->mimeData());
            if (!path.isEmpty()) {
                drop->acceptProposedAction();
                // Opened once the drag is over, so that a message box does not
                // come up inside the drag.
                QMetaObject::invokeMethod(
                    this, [this, path] { m_open(path); }, Qt::QueuedConnection);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QString&)> m_open;
};
} // namespace

QString chooseResultsFile(QWidget* parent)
{
    // Fallback order: the stored folder if it is still a directory, then the Documents folder,
    // then the home folder.
    QString folder = userSettings().value(QLatin1String(kOpenFolderKey)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    const QString chosen = OpenFileDialog::getFileName(
        parent, ResultsOpening::tr("Open Results File"), folder,
        {ResultsOpening::tr("Results files (*.txt *.out *.TXT *.OUT)"), ResultsOpening::tr("All files (*)")});
    if (!chosen.isEmpty()) {
        // The chosen file's folder is stored, not the file itself, so the next dialog starts in
        // that folder.
        userSettings().setValue(QLatin1String(kOpenFolderKey), QFileInfo(chosen).absolutePath());
    }
    return chosen;
}

void followRecentFiles(QMenu* menu, results::RecentResultsFiles& recent,
                       const std::function<void(const QString&)>& open)
{
    // The lambda captures `recent` by reference, so that object must outlive the menu's
    // connection.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &recent, open] {
        // Cleared first, so the actions from the previous showing, and their connections, are
        // removed before the list is rebuilt.
        menu->clear();
        const QStringList gone = recent.dropMissing();
        const QStringList files = recent.files();
        int n = 0;
        for (const QString& file : files) {
            ++n;
            // The number is the item's key; a name's own ampersands are shown as they are.
            const QString caption = (n < 10 ? QStringLiteral("&%1 ").arg(n) : QString()) +
                                    QDir::toNativeSeparators(file).replace(QLatin1Char('&'), QLatin1String("&&"));
            QAction* item = menu->addAction(caption);
            item->setObjectName(QStringLiteral("mnuRecentFile%1").arg(n));
            item->setData(file);
            QObject::connect(item, &QAction::triggered, menu, [open, file] { open(file); });
        }
        if (files.isEmpty()) {
            QAction* none = menu->addAction(ResultsOpening::tr("No results file opened yet"));
            none->setObjectName(QStringLiteral("mnuRecentNone"));
            none->setEnabled(false);
        }
        if (!gone.isEmpty()) {
            menu->addSeparator();
            for (const QString& file : gone) {
                QAction* word = menu->addAction(
                    ResultsOpening::tr("%1 is no longer there; taken off the list").arg(QFileInfo(file).fileName()));
                word->setObjectName(QStringLiteral("mnuRecentGone"));
                word->setToolTip(QDir::toNativeSeparators(file));
                word->setEnabled(false);
            }
        }
    });
}

QString droppedFile(const QMimeData* data)
{
    // Null data, no URLs or more than one URL all give an empty string, and so does a single URL
    // that is not a local file.
    if (!data || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

void acceptResultsDrops(QWidget* window, const std::function<void(const QString&)>& open)
{
    window->setAcceptDrops(true);
    // The filter is a child of the window, so it is deleted together with it.
    window->installEventFilter(new DropFilter(window, open));
}

} // namespace kvor::ui
