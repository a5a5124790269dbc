#pragma once

#include "common/files.h"

#include <QCoreApplication>
#include <QString>

// Everything the stored-batch store and its dialogs tell the user, in one
// place: the store returns these as the reasons of its failures, the dialogs
// show them.
namespace kvor::storemessages {

// The context of these texts for translators.
class StoreText
{
    Q_DECLARE_TR_FUNCTIONS(StoreText)
};

inline QString cannotRead()
{
    return StoreText::tr("Could not read the KVORDOSE.INI file");
}
inline QString cannotOverwrite()
{
    return StoreText::tr("Could not overwrite the KVORDOSE.INI file");
}
inline QString cannotCreate()
{
    return StoreText::tr("Could not create the KVORDOSE.INI file");
}
inline QString savingFailed()
{
    return StoreText::tr("Error during saving of batch file information");
}

// The saving failure with its second line, when records were left unread.
inline QString savingFailedWithUnreadRecords()
{
    return savingFailed() + QLatin1String(kCrLf) +
           StoreText::tr("The KVORDOSE.INI file holds batches that could not be read and was left as it is.");
}

// A message of the store with a second line saying why.
inline QString because(const QString& message, const QString& why)
{
    return message + QLatin1String(kCrLf) + why;
}

inline QString binarySettingsFile()
{
    return StoreText::tr("It is not a settings file: it holds binary data (zero bytes).");
}
inline QString noCountLine()
{
    return StoreText::tr(
        "It is not a settings file: its third line does not begin with NumStoredBatchFiles.");
}

// Second lines of the saving failure: why the batch is refused before the
// file is touched.
inline QString tooManyBatches(int limit)
{
    return StoreText::tr("KVORDOSE.INI already holds %1 stored batches, as many as it can hold.").arg(limit);
}
inline QString tooManyLines(int lines, int limit)
{
    return StoreText::tr(
               "The stored batches would hold %1 lines; the total number of lines in all batch files "
               "is limited to %2.")
        .arg(lines)
        .arg(limit);
}
// `what`: "command lines" or "viewer lines".
inline QString blockTooLong(const QString& what, qsizetype length, int limit)
{
    return StoreText::tr(
               "The batch could not be loaded again: its %1 come to %2 characters, more than the %3 a "
               "stored batch can hold.")
        .arg(what)
        .arg(length)
        .arg(limit);
}
inline QString lineWithSeparator(int line)
{
    return StoreText::tr("The batch could not be loaded again: line %1 holds \"#\" or a line break, which "
                         "KVORDOSE.INI reads as the end of a line.")
        .arg(line);
}
inline QString commentWithLineBreak()
{
    return StoreText::tr("The batch could not be loaded again: its identifying comment holds a line break.");
}
inline QString storedBatchTooLong(int n, const QString& comment, int limit)
{
    return StoreText::tr(
               "Stored batch %1 (%2) is longer than the %3 characters KVORDOSE.INI can hold and cannot "
               "be written back; delete it to save again.")
        .arg(n)
        .arg(comment)
        .arg(limit);
}

inline QString batchesUnreadable()
{
    return StoreText::tr("Error during read of stored Batch file data in KVORDOSE.INI file");
}
inline QString deletionFailed()
{
    return StoreText::tr("Error during deletion of stored Batch file data in KVORDOSE.INI file");
}
inline QString commentMissing()
{
    return StoreText::tr("You must enter an identifying comment for the batch");
}

// `unstorable`: the comment's characters outside Latin-1, each once.
inline QString commentUnstorable(const QString& unstorable)
{
    return StoreText::tr("The identifying comment cannot be stored: %1 is not in the Latin-1 character set "
                         "of KVORDOSE.INI.")
        .arg(unstorable);
}

inline QString commentTaken(const QString& comment)
{
    return StoreText::tr("The filename %1 already exists").arg(comment);
}

inline QString batchEmpty()
{
    return StoreText::tr("The Batch File is Empty !");
}
inline QString confirmDeletion()
{
    return StoreText::tr("Are you sure ?");
}
inline QString confirmDeletionTitle()
{
    return StoreText::tr("Confirm Delete");
}

} // namespace kvor::storemessages
