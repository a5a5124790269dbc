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
