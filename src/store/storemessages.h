#pragma once

#include "common/files.h"

#include <QString>

// Everything the stored-batch store and its dialogs tell the user, in one
// place: the store returns these as the reasons of its failures, the dialogs
// show them.
namespace kvor::storemessages {

inline const QString kCannotRead = QStringLiteral("Could not read the KVORDOSE.INI file");
inline const QString kCannotOverwrite = QStringLiteral("Could not overwrite the KVORDOSE.INI file");
inline const QString kCannotCreate = QStringLiteral("Could not create the KVORDOSE.INI file");
inline const QString kSavingFailed = QStringLiteral("Error during saving of batch file information");

// The saving failure with its second line, when records were left unread.
inline QString savingFailedWithUnreadRecords()
{
    return kSavingFailed + QLatin1String(kCrLf) +
           QStringLiteral(
               "The KVORDOSE.INI file holds batches that could not be read and was left as it is.");
}

// A message of the store with a second line saying why.
inline QString because(const QString& message, const QString& why)
{
    return message + QLatin1String(kCrLf) + why;
}

inline const QString kBinarySettingsFile =
    QStringLiteral("It is not a settings file: it holds binary data (zero bytes).");
inline const QString kNoCountLine =
    QStringLiteral("It is not a settings file: its third line does not begin with NumStoredBatchFiles.");

// Second lines of the saving failure: why the batch is refused before the
// file is touched.
inline QString tooManyBatches(int limit)
{
    return QStringLiteral("KVORDOSE.INI already holds %1 stored batches, as many as it can hold.").arg(limit);
}
inline QString tooManyLines(int lines, int limit)
{
    return QStringLiteral("The stored batches would hold %1 lines; the total number of lines in all batch files "
                          "is limited to %2.")
        .arg(lines)
        .arg(limit);
}
// `what`: "command lines" or "viewer lines".
inline QString blockTooLong(const QString& what, qsizetype length, int limit)
{
    return QStringLiteral("The batch could not be loaded again: its %1 come to %2 characters, more than the %3 a "
                          "stored batch can hold.")
        .arg(what)
        .arg(length)
        .arg(limit);
}
inline QString lineWithSeparator(int line)
{
    return QStringLiteral("The batch could not be loaded again: line %1 holds \"#\" or a line break, which "
                          "KVORDOSE.INI reads as the end of a line.")
        .arg(line);
}
inline const QString kCommentWithLineBreak =
    QStringLiteral("The batch could not be loaded again: its identifying comment holds a line break.");
inline QString storedBatchTooLong(int n, const QString& comment, int limit)
{
    return QStringLiteral("Stored batch %1 (%2) is longer than the %3 characters KVORDOSE.INI can hold and cannot "
                          "be written back; delete it to save again.")
        .arg(n)
        .arg(comment)
        .arg(limit);
}

inline const QString kBatchesUnreadable =
    QStringLiteral("Error during read of stored Batch file data in KVORDOSE.INI file");
inline const QString kDeletionFailed =
    QStringLiteral("Error during deletion of stored Batch file data in KVORDOSE.INI file");
inline const QString kCommentMissing = QStringLiteral("You must enter an identifying comment for the batch");

// `unstorable`: the comment's characters outside Latin-1, each once.
inline QString commentUnstorable(const QString& unstorable)
{
    return QStringLiteral("The identifying comment cannot be stored: ") + unstorable +
           QStringLiteral(" is not in the Latin-1 character set of KVORDOSE.INI.");
}

inline QString commentTaken(const QString& comment)
{
    return QStringLiteral("The filename ") + comment + QStringLiteral(" already exists");
}

inline const QString kBatchEmpty = QStringLiteral("The Batch File is Empty !");
inline const QString kConfirmDeletion = QStringLiteral("Are you sure ?");
inline const QString kConfirmDeletionTitle = QStringLiteral("Confirm Delete");

} // namespace kvor::storemessages
