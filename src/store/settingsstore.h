#pragma once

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
// Every procedure answers true or false; the messages about the file itself
// are shown here, those about the user's action by the dialogs.
class SettingsStore
{
public:
    // Counters and character positions of the file format are 16-bit.
    static constexpr int kMaxCount = 32767;
    static constexpr int kMaxBlockLength = 32767;

    static const char* const kFileName;

    explicit SettingsStore(const QString& appDir);

    const QString& appDir() const { return m_appDir; }
    // The settings file in any letter case; KVORDOSE.INI when there is none.
    QString settingsPath() const;

    // The file can be opened for reading.
    static bool FileExists(const QString& path);

    // Reads the header and as many records as the header's count gives. False
    // without a message when the file is missing; false after "Could not read
    // the KVORDOSE.INI file" when it cannot be read completely.
    bool ReadSettingsFile();

    // Rewrites the file from memory (header and every stored batch).
    bool WriteSettingsFile();

    // Appends the batch of the main window under `comment` and rewrites the
    // file. The count grows only when the file was written. A comment with
    // unstorable characters is refused before anything is written.
    bool SaveCurrentBatch(const QString& comment, const BatchModel& batch);

    // The characters of `text` that the file cannot hold (it is Latin-1),
    // each once, in order; empty when it can be stored as it is.
    static QString unstorableCharacters(const QString& text);

    // The last read left records unread (more than the count line gives, or a
    // count that could not be read before records). No writer then touches
    // the file: a rewrite from memory would lose them.
    bool recordsUnread() const { return m_recordsUnread; }
    // The save-failure message with its second line for that case.
    static QString savingErrorWithUnreadRecords();

    // Puts stored batch n (1-based) back into the main window's lists,
    // replacing what they held. Nothing changes when it fails.
    bool LoadStoredBatch(int n, BatchModel& batch) const;

    // Removes stored batch n (1-based) and rewrites the file. Memory changes
    // only when the file was written.
    bool DeleteStoredBatch(int n);

    int count() const { return m_count; }
    int loadSplashScreen() const { return m_loadSplashScreen; }
    // Stored batch n, 1-based; an empty record outside 1..count.
    StoredBatch batch(int n) const;
    QString comment(int n) const { return batch(n).comment; }
    QStringList comments() const;

    // Splits a block at every "#" and drops CR and LF, as the lists receive it.
    static QStringList splitBlock(const QString& block);

private:
    enum class WriteResult
    {
        Written,
        TooLong,
        Failed,
        RecordsUnread
    };

    // A batch being saved: its comment and its record body as written.
    struct NewRecord
    {
        QString comment;
        QString body;
    };

    QByteArray header(int count) const;
    static bool appendRecord(QByteArray& out, const StoredBatch& record);
    bool buildText(QByteArray& out, const QVector<StoredBatch>& rows, const NewRecord* added) const;
    bool replaceFile(const QByteArray& text) const;
    WriteResult writeRows(const QVector<StoredBatch>& rows, const NewRecord* added) const;

    QString m_appDir;
    int m_count = 0;
    int m_loadSplashScreen = 0;
    bool m_recordsUnread = false;
    // Row i holds stored batch i + 1.
    QVector<StoredBatch> m_rows;
};

} // namespace kvor
