#pragma once

#include "common/files.h"

#include <QString>

// Everything the results viewer and the save dialog tell the user, in one
// place: the models return these as the reasons of their failures, the
// windows show them.
namespace kvor::resultsmessages {

inline const QString kCannotFind = QStringLiteral("Cannot find Results file");
inline const QString kCannotRead = QStringLiteral("Error reading the results file");
// Told in a box with the program's own title and no icon, unlike the others.
inline const QString kNoResultsFile = QStringLiteral("No Results file");
inline const QString kCannotParse = QStringLiteral("Error parsing the results data");
inline const QString kNoData = QStringLiteral("Error while reading results file.") + QLatin1String(kCrLf) +
                               QStringLiteral("The data requested may not be available.");

// When the file holds more sets than the viewer's 16-bit count can step to.
inline QString setsPastViewer(int total, int viewerLimit)
{
    return kCannotRead + QLatin1String(kCrLf) +
           QStringLiteral("The file holds %1 result sets; the viewer steps to the first %2 only. The other %3 "
                          "are in the list of sets and the export.")
               .arg(total)
               .arg(viewerLimit)
               .arg(total - viewerLimit);
}

inline QString setPastViewer(int number, int viewerLimit)
{
    return QStringLiteral("Result %1 cannot be shown: the viewer steps to the first %2 result sets only.")
        .arg(number)
        .arg(viewerLimit);
}

inline QString endsInsideSet(int set)
{
    return QStringLiteral("The results file ends inside set %1; it may be incomplete.").arg(set);
}

inline const QString kTableDamaged =
    QStringLiteral("Warning: the table of this set is damaged; a cut or unreadable value is shown as it stands "
                   "and is not used as a number.");

inline const QString kChangedDuringExport =
    QStringLiteral("The results file changed or disappeared during the export.") + QLatin1String(kCrLf) +
    QStringLiteral("Nothing was written.");

inline QString driveUnavailable(const QString& drive)
{
    return QStringLiteral("Drive ") + drive + QStringLiteral(" is unavailable");
}

inline QString cannotSave(const QString& fileName)
{
    return QStringLiteral("File cannot be saved with filename ") + fileName;
}

} // namespace kvor::resultsmessages
