#pragma once

#include "common/files.h"

#include <QCoreApplication>
#include <QString>

// Everything the results viewer and the save dialog tell the user, in one
// place: the models return these as the reasons of their failures, the
// windows show them.
namespace kvor::resultsmessages {

// The context of these texts for translators.
class ResultsText
{
    Q_DECLARE_TR_FUNCTIONS(ResultsText)
};

inline QString cannotFind()
{
    return ResultsText::tr("Cannot find Results file");
}
inline QString cannotRead()
{
    return ResultsText::tr("Error reading the results file");
}
// Told in a box with the program's own title and no icon, unlike the others.
inline QString noResultsFile()
{
    return ResultsText::tr("No Results file");
}
inline QString cannotParse()
{
    return ResultsText::tr("Error parsing the results data");
}
inline QString noData()
{
    return ResultsText::tr("Error while reading results file.") + QLatin1String(kCrLf) +
           ResultsText::tr("The data requested may not be available.");
}

// When the file holds more sets than the viewer's 16-bit count can step to.
inline QString setsPastViewer(int total, int viewerLimit)
{
    return cannotRead() + QLatin1String(kCrLf) +
           ResultsText::tr(
               "The file holds %1 result sets; the viewer steps to the first %2 only. The other %3 "
               "are in the list of sets and the export.")
               .arg(total)
               .arg(viewerLimit)
               .arg(total - viewerLimit);
}

inline QString setPastViewer(int number, int viewerLimit)
{
    return ResultsText::tr("Result %1 cannot be shown: the viewer steps to the first %2 result sets only.")
        .arg(number)
        .arg(viewerLimit);
}

inline QString endsInsideSet(int set)
{
    return ResultsText::tr("The results file ends inside set %1; it may be incomplete.").arg(set);
}

inline QString tableDamaged()
{
    return ResultsText::tr(
        "Warning: the table of this set is damaged; a cut or unreadable value is shown as it stands "
        "and is not used as a number.");
}

inline QString changedDuringExport()
{
    return ResultsText::tr("The results file changed or disappeared during the export.") +
           QLatin1String(kCrLf) + ResultsText::tr("Nothing was written.");
}

inline QString driveUnavailable(const QString& drive)
{
    return ResultsText::tr("Drive %1 is unavailable").arg(drive);
}

inline QString cannotSave(const QString& fileName)
{
    return ResultsText::tr("File cannot be saved with filename %1").arg(fileName);
}
// With the file and the system's reason on a line of its own.
inline QString cannotSave(const QString& fileName, const QString& reason)
{
    if (reason.isEmpty()) {
        return cannotSave(fileName);
    }
    return cannotSave(fileName) + QLatin1String(kCrLf) +
           (fileName.isEmpty() ? reason : files::problemLine(fileName, reason));
}

} // namespace kvor::resultsmessages
