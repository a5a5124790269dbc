#include "help/launcher.h"

#include "common/files.h"

#include <QCoreApplication>
#include <QProcess>

namespace kvor::help {

// The context of this file's texts for translators.
class LauncherText
{
    Q_DECLARE_TR_FUNCTIONS(LauncherText)
};

namespace {
QString& viewerProgram()
{
    static QString program = HelpLauncher::defaultViewer();
    return program;
}
} // namespace

const QList<HelpDocument>& helpDocuments()
{
    static const QList<HelpDocument> documents{
        {QStringLiteral("mnuImportant"),
         QString::fromLatin1(QT_TRANSLATE_NOOP("HelpWindowText", "&General Info")),
         QStringLiteral("VERAVO.chm")},
        {QStringLiteral("cmdKVOR31"), QString::fromLatin1(QT_TRANSLATE_NOOP("HelpWindowText", "&KVOR 31")),
         QStringLiteral("KVOR31.CHM")},
        {QStringLiteral("mnu47"), QString::fromLatin1(QT_TRANSLATE_NOOP("HelpWindowText", "K&VOR 47")),
         QStringLiteral("KVOR47.CHM")},
        {QStringLiteral("mnuBiokinetics"),
         QString::fromLatin1(QT_TRANSLATE_NOOP("HelpWindowText", "&Biokinetics")), QStringLiteral("BIO.chm")},
    };
    return documents;
}

QString HelpLauncher::viewer()
{
    return viewerProgram();
}

void HelpLauncher::setViewer(const QString& program)
{
    viewerProgram() = program.isEmpty() ? defaultViewer() : program;
}

QString HelpLauncher::defaultViewer()
{
    return QStringLiteral("xchm");
}

QString HelpLauncher::documentPath(const QString& appDir, const QString& documentName)
{
    QString name = documentName;
    // Document names are sometimes written with a leading separator.
    while (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/'))) {
        name.remove(0, 1);
    }
    return files::resolve(appDir, name);
}

QString HelpLauncher::viewerArgument(const QString& appDir, const QString& documentName, const QString& page)
{
    const QString path = documentPath(appDir, documentName);
    if (page.isEmpty()) {
        return path;
    }
    // The viewer opens a page of a document only when both are written as
    // one address; without the page it opens the document's first page.
    QString topic = page;
    while (topic.startsWith(QLatin1Char('/'))) {
        topic.remove(0, 1);
    }
    // An address: a "%", "#" or "?" of the path is written as its escape, or
    // a folder named "%41" or "a#b" would name another file. Blanks stay as
    // they are, as the viewer takes them.
    QString address;
    for (const QChar c : path) {
        if (c == u'%' || c == u'#' || c == u'?') {
            address += QStringLiteral("%%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            address += c;
        }
    }
    return QStringLiteral("file:") + address + QStringLiteral("#xchm:/") + topic;
}

Status HelpLauncher::open(const QString& appDir, const QString& documentName, const QString& page)
{
    // The path goes over as one argument, so that a folder with blanks in its
    // name reaches the viewer whole.
    QProcess viewerProcess;
    viewerProcess.setProgram(viewer());
    viewerProcess.setArguments({viewerArgument(appDir, documentName, page)});
    if (viewerProcess.startDetached()) {
        return {};
    }
    return Status::failure(ErrorKind::CannotStart, LauncherText::tr("Error opening help file."),
                           viewerProcess.errorString());
}

} // namespace kvor::help
