#pragma once

#include "common/result.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kvor {

class BatchModel;

// One batch kept in the settings file under an identifying comment. Both blocks
// hold, for every line of the batch in order, "#" + the line + CR.
struct StoredBatch
{
    QString comment;
    QString commands;
    QString viewers;
};

// The settings file KVORDOSE.INI of the application folder and the batches
// stored in it, held in memory between a read of the file and the next one.
// It shows nothing: every operation returns its outcome, a failure with the
// messages (storemessages.h) for the dialog to show in order.
class SettingsStore
{
public:
    // Counters and character positions of the file format are 16-bit.
    static constexpr int kMaxCount = 32767;
    static constexpr int kMaxBlockLength = 32767;
    // What the instructions tell the user: all stored batches together hold
    // at most this many lines (pairs of a command line and its viewer line).
    static constexpr int kMaxStoredLines = 255;

    explicit SettingsStore(const QString& appDir);

    const QString& appDir() const { return m_appDir; }
    // The settings file in any letter case; KVORDOSE.INI when there is none.
    QString settingsPath() const;

    // Reads the header and as many records as the header's count gives. A
    // failure without a message when the file is missing; with "Could not read
    // the KVORDOSE.INI file" when it cannot be read completely, and a second
    // line when it is no settings file at all (binary data, no count line).
    Status readSettingsFile();

    // Rewrites the file from memory (header and every stored batch). A failure
    // names the file's trouble; without a message when records were left
    // unread or a block is too long to be written back.
    Status writeSettingsFile();

    // Whether `comment` and `batch` may be stored as a new batch: a comment is
    // given, the file can hold it and no stored batch has it yet, and the batch
    // holds at least one pair. A failure has the one message that says why.
    Status checkNewBatch(const QString& comment, const BatchModel& batch) const;

    // Appends the batch of the main window under `comment` and rewrites the
    // file. The count grows only when the file was written. A batch that a
    // later read could not give back as it is (a block longer than the reader
    // walks, a line holding the separator) or that breaks a limit of the file
    // is refused before anything is written, the saving-failure message
    // followed by a line saying why. A failure ends with that message.
    Status saveCurrentBatch(const QString& comment, const BatchModel& batch);

    // The characters of `text` that the file cannot hold (it is Latin-1),
    // each once, in order; empty when it can be stored as it is.
    static QString unstorableCharacters(const QString& text);

    // The last read left records unread (more than the count line gives, or a
    // count that could not be read before records). No writer then touches
    // the file: a rewrite from memory would lose them.
    bool recordsUnread() const { return m_recordsUnread; }

    // Puts stored batch n (1-based) back into the main window's lists,
    // replacing what they held. Nothing changes when it fails (without a
    // message: the dialog has its own).
    Status loadStoredBatch(int n, BatchModel& batch) const;

    // Removes stored batch n (1-based) and rewrites the file. Memory changes
    // only when the file was written. A failure to write ends with the
    // saving-failure message; a block too long to be written back fails
    // without one.
    Status deleteStoredBatch(int n);

    int count() const { return m_count; }
    int loadSplashScreen() const { return m_loadSplashScreen; }
    // Stored batch n, 1-based; an empty record outside 1..count.
    StoredBatch batch(int n) const;
    QString comment(int n) const { return batch(n).comment; }
    QStringList comments() const;

    // Splits a block at every "#" and drops CR and LF, as the lists receive it.
    static QStringList splitBlock(const QString& block);

private:
    // A batch being saved: its comment and its record body as written.
    struct NewRecord
    {
        QString comment;
        QString body;
    };

    // Why the batch, stored under `comment`, could not be loaded again as it
    // is or would break a limit of the file; empty when it can be stored.
    QString whyUnstorable(const QString& comment, const BatchModel& batch, const StoredBatch& kept) const;
    QByteArray header(int count) const;
    static bool appendRecord(QByteArray& out, const StoredBatch& record);
    bool buildText(QByteArray& out, const QVector<StoredBatch>& rows, const NewRecord* added) const;
    Status replaceFile(const QByteArray& text) const;
    // The second line of a saving failure when the text could not be built.
    QString whyNotBuilt() const;

    QString m_appDir;
    int m_count = 0;
    int m_loadSplashScreen = 0;
    bool m_recordsUnread = false;
    // Row i holds stored batch i + 1.
    QVector<StoredBatch> m_rows;
};

} // namespace kvor
