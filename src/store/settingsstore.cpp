#include "store/settingsstore.h"

#include "common/files.h"
#include "common/folderlock.h"
#include "common/workingfiles.h"
#include "request/batch.h"
#include "store/storemessages.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace kvor {

namespace {

const char kCr = '\r';
const char kLf = '\n';

// Reads the file the way it was always read: header lines as fields, the
// records one character at a time. Running out of characters anywhere is a
// failure.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    bool getChar(char& c)
    {
        if (m_pos >= m_size) {
            return false;
        }
        c = m_data[m_pos++];
        return true;
    }

    // A field: leading blanks skipped, then everything up to a comma or the
    // end of the line; the comma or the line end (CR LF, CR or LF) is consumed.
    bool readField(QString& field)
    {
        if (m_pos >= m_size) {
            return false;
        }
        while (m_pos < m_size && m_data[m_pos] == ' ') {
            ++m_pos;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_size && m_data[m_pos] != ',' && m_data[m_pos] != kCr && m_data[m_pos] != kLf) {
            ++m_pos;
        }
        field = QString::fromLatin1(m_data + start, m_pos - start);
        if (m_pos < m_size) {
            const char end = m_data[m_pos++];
            if (end == kCr && m_pos < m_size && m_data[m_pos] == kLf) {
                ++m_pos;
            }
        }
        return true;
    }

    // `first` and the characters after it up to and including the next CR.
    bool readThroughCr(char first, QString& out)
    {
        if (first == kCr) {
            out.append(QLatin1Char(kCr));
            return true;
        }
        const qsizetype start = m_pos;
        const void* cr = memchr(m_data + m_pos, kCr, static_cast<size_t>(m_size - m_pos));
        if (!cr) {
            m_pos = m_size;
            return false;
        }
        m_pos = static_cast<const char*>(cr) - m_data + 1;
        out.append(QLatin1Char(first));
        out.append(QLatin1StringView(m_data + start, m_pos - start));
        return true;
    }

    // The characters up to the next CR, which is consumed but not returned.
    bool readUpToCr(QString& out)
    {
        const void* cr = memchr(m_data + m_pos, kCr, static_cast<size_t>(m_size - m_pos));
        if (!cr) {
            m_pos = m_size;
            return false;
        }
        const qsizetype end = static_cast<const char*>(cr) - m_data;
        out = QString::fromLatin1(m_data + m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }

    // Nothing but line ends and blanks is left: the closing empty line of a
    // file as it is written, or no more at all.
    bool restIsBlank() const
    {
        for (qsizetype i = m_pos; i < m_size; ++i) {
            if (m_data[i] != kCr && m_data[i] != kLf && m_data[i] != ' ' && m_data[i] != '\t') {
                return false;
            }
        }
        return true;
    }

private:
    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

// The power of ten of the first significant digit of a number such as
// "-0.0012e5" (here 2), for numbers too large or too small for a double.
long long decimalMagnitude(const QByteArray& number)
{
    const qsizetype e = number.indexOf('e');
    const QByteArray mantissa = e < 0 ? number : number.left(e);
    long long exponent = 0;
    if (e >= 0) {
        exponent =
            std::clamp(std::strtoll(number.constData() + e + 1, nullptr, 10), -1000000000LL, 1000000000LL);
    }
    const qsizetype point = mantissa.indexOf('.');
    const QByteArray whole = point < 0 ? mantissa : mantissa.left(point);
    const QByteArray fraction = point < 0 ? QByteArray() : mantissa.mid(point + 1);
    qsizetype wholeDigits = 0;
    for (char c : whole) {
        if (c >= '1' && c <= '9') {
            wholeDigits = whole.size() - whole.indexOf(c);
            break;
        }
    }
    if (wholeDigits > 0) {
        return exponent + wholeDigits - 1;
    }
    qsizetype zeros = 0;
    while (zeros < fraction.size() && fraction[zeros] == '0') {
        ++zeros;
    }
    return exponent - zeros - 1;
}

// The numeric value of a text: a decimal number with blanks ignored, stopped at
// the first character that cannot belong to it; 0 when there is no number.
double numericValue(const QString& text)
{
    QByteArray number;
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n')) {
            ++i;
        }
    };
    auto digits = [&] {
        int found = 0;
        for (skipBlanks(); i < n && text[i] >= u'0' && text[i] <= u'9'; skipBlanks()) {
            number.append(static_cast<char>(text[i].unicode()));
            ++i;
            ++found;
        }
        return found;
    };
    skipBlanks();
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        number.append(static_cast<char>(text[i].unicode()));
        ++i;
    }
    int mantissa = digits();
    if (i < n && text[i] == u'.') {
        number.append('.');
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return 0.0;
    }
    if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        const QByteArray mantissaText = number;
        const int save = i;
        number.append('e');
        ++i;
        skipBlanks();
        if (i < n && (text[i] == u'-' || text[i] == u'+')) {
            number.append(static_cast<char>(text[i].unicode()));
            ++i;
        }
        if (digits() == 0) {
            number = mantissaText;
            i = save;
        }
    }
    double value = 0.0;
    const char* begin = number.constData();
    if (*begin == '+') {
        ++begin; // not accepted by from_chars
    }
    const auto [end, error] = std::from_chars(begin, number.constData() + number.size(), value);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        return decimalMagnitude(number) > 0 ? HUGE_VAL : 0.0;
    }
    return value;
}

// Rounds to the nearest 16-bit integer, ties to even; nothing when it does not fit.
std::optional<int> toInt16(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::nearbyint(value);
    if (rounded < -32768.0 || rounded > 32767.0) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

// Appends the text as Latin-1 ('?' for what Latin-1 lacks), leaving out CR.
void appendWithoutCr(QByteArray& out, QStringView text)
{
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char* d = out.data() + at;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u != u'\r') {
            *d++ = u < 256 ? static_cast<char>(u) : '?';
        }
    }
    out.resize(d - out.constData());
}

void appendLine(QByteArray& out, QStringView text)
{
    appendWithoutCr(out, text);
    out += kCrLf;
}

enum class HeaderRead
{
    Ok,
    Failed,
    NoCountLine
};

// The header lines: the section name, whether the splash window is shown and
// the count of records. The splash choice is taken even when the count is bad.
HeaderRead readHeader(Reader& in, int& loadSplashScreen, int& count)
{
    QString line;
    if (!in.readField(line)) {
        return HeaderRead::Failed;
    }
    if (!in.readField(line)) {
        return HeaderRead::Failed;
    }
    loadSplashScreen = line.mid(17, 4) == u"True" ? 1 : 0;
    if (!in.readField(line)) {
        return HeaderRead::Failed;
    }
    // Without its count line the file is something else (or cut in its
    // header); read as no stored batches it would look like an empty store.
    if (!line.startsWith(QLatin1String("NumStoredBatchFiles"), Qt::CaseInsensitive)) {
        return HeaderRead::NoCountLine;
    }
    const std::optional<int> records = toInt16(numericValue(line.mid(20)));
    if (!records) {
        return HeaderRead::Failed;
    }
    // A negative count cannot size the table of stored batches.
    if (*records < 0) {
        return HeaderRead::Failed;
    }
    count = *records;
    return HeaderRead::Ok;
}

// One stored batch: "*" and its comment line, then a command line and its
// viewer line at a time, each kept as "#" + the line + CR, up to the line "#"
// that ends the record.
bool readRecord(Reader& in, StoredBatch& row)
{
    char c = 0;
    if (!in.getChar(c)) { // the "*" marker
        return false;
    }
    if (!in.readUpToCr(row.comment) || !in.getChar(c)) {
        return false;
    }
    if (!in.getChar(c)) {
        return false;
    }
    for (;;) {
        row.commands.append(QLatin1Char('#'));
        if (!in.readThroughCr(c, row.commands) || !in.getChar(c)) {
            return false;
        }
        row.viewers.append(QLatin1Char('#'));
        if (!in.getChar(c) || !in.readThroughCr(c, row.viewers) || !in.getChar(c)) {
            return false;
        }
        if (!in.getChar(c)) {
            return false;
        }
        if (c == '#') {
            return in.getChar(c) && in.getChar(c);
        }
    }
}

} // namespace

SettingsStore::SettingsStore(const QString& appDir) : m_appDir(appDir) {}

QString SettingsStore::settingsPath() const
{
    return files::resolve(m_appDir, workingfiles::kSettings);
}

Status SettingsStore::readSettingsFile()
{
    const QString path = settingsPath();
    if (!FileExists(path)) {
        return Status::failure();
    }
    // Until a read has come to its end, a rewrite could lose what it did not reach.
    m_recordsUnread = true;
    auto fail = [] { return Status::failure(storemessages::cannotRead()); };
    QFile file(path);
    if (!files::openForReading(file)) {
        return fail();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return fail();
    }
    file.close();
    // Text files hold no zero byte; a binary file would otherwise read as a
    // header with no stored batches and show an empty list.
    if (bytes.contains('\0')) {
        return Status::failure(
            storemessages::because(storemessages::cannotRead(), storemessages::binarySettingsFile()));
    }

    Reader in(bytes);
    switch (readHeader(in, m_loadSplashScreen, m_count)) {
    case HeaderRead::Ok:
        break;
    case HeaderRead::Failed:
        return fail();
    case HeaderRead::NoCountLine:
        return Status::failure(
            storemessages::because(storemessages::cannotRead(), storemessages::noCountLine()));
    }
    m_rows = QVector<StoredBatch>(m_count);
    for (int n = 0; n < m_count; ++n) {
        if (!readRecord(in, m_rows[n])) {
            return fail();
        }
    }
    // More records than the count line gives (or a count that could not be
    // read, taken as 0, before records): they are not shown, and a rewrite
    // from memory would drop them.
    m_recordsUnread = !in.restIsBlank();
    return {};
}

QByteArray SettingsStore::header(int count) const
{
    QByteArray out = "[KVORDOSE]";
    out += kCrLf;
    out += m_loadSplashScreen == 1 ? "LoadSplashScreen=True " : "LoadSplashScreen=False";
    out += kCrLf;
    out += "NumStoredBatchFiles=";
    out += QByteArray::number(count);
    out += kCrLf;
    return out;
}

// The command block is walked from its second character; each "#" or the last
// character closes a command line (CR left out, the closing character itself
// not written), and the viewer block is read on to its next "#" for the
// matching viewer line. Missing viewer lines come out empty.
bool SettingsStore::appendRecord(QByteArray& out, const StoredBatch& record)
{
    const QStringView commands = record.commands;
    const QStringView viewers = record.viewers;
    if (commands.size() > kMaxBlockLength || viewers.size() > kMaxBlockLength) {
        return false;
    }
    out += '*';
    appendLine(out, record.comment);
    const qsizetype last = commands.size() - 1;
    qsizetype cursor = 1; // 0-based: the viewer block's second character
    for (qsizetype p = 1; p <= last;) {
        const qsizetype hash = commands.indexOf(u'#', p);
        const qsizetype close = hash < 0 ? last : hash;
        appendLine(out, commands.sliced(p, close - p));
        const qsizetype viewerHash = cursor < viewers.size() ? viewers.indexOf(u'#', cursor) : -1;
        const qsizetype viewerEnd = viewerHash < 0 ? viewers.size() : viewerHash;
        appendLine(out, cursor < viewerEnd ? viewers.sliced(cursor, viewerEnd - cursor) : QStringView());
        cursor = viewerHash < 0 ? viewers.size() : viewerHash + 1;
        p = close + 1;
    }
    out += '#';
    out += kCrLf;
    return true;
}

bool SettingsStore::buildText(QByteArray& out, const QVector<StoredBatch>& rows, const NewRecord* added) const
{
    const qsizetype count = rows.size() + (added ? 1 : 0);
    out = header(static_cast<int>(count));
    qsizetype size = out.size() + 2 + (added ? added->comment.size() + added->body.size() + 3 : 0);
    for (const StoredBatch& row : rows) {
        size += row.comment.size() + row.commands.size() + row.viewers.size() + 8;
    }
    out.reserve(size);
    for (const StoredBatch& row : rows) {
        if (!appendRecord(out, row)) {
            return false;
        }
    }
    if (added) {
        out += '*';
        appendLine(out, added->comment);
        out += files::toLatin1(added->body);
    }
    // The whole text goes out in one print that ends the last line once more.
    out += kCrLf;
    return true;
}

// The new text goes to a new file beside the old one, which it replaces only
// when it is complete: a failure at any point leaves the old file as it was. A
// link in the file's place is replaced, never written through.
Status SettingsStore::replaceFile(const QByteArray& text) const
{
    // The running program holds its folder's lock from start to end, so
    // nothing else writes the file between its read and this write; here the
    // lock is shared. Anything else writing the folder's files holds it too.
    FolderLock lock(m_appDir);
    if (lock.tryLock(200) == FolderLock::Result::HeldElsewhere) {
        return Status::failure(storemessages::cannotOverwrite());
    }
    const QString path = settingsPath();
    const QFileInfo old(path);
    if (old.exists() && (!old.isFile() || !old.isWritable())) {
        const QString why = old.isDir()     ? files::systemReason(EISDIR)
                            : !old.isFile() ? QString::fromLatin1(files::kNotRegularFile)
                                            : files::systemReason(EACCES);
        return Status::failure(
            storemessages::because(storemessages::cannotOverwrite(), files::problemLine(path, why)));
    }
    bool oldInTheWay = false;
    if (const Status replaced = files::replaceFile(path, text, &oldInTheWay); !replaced) {
        const QString why = replaced.reasons().value(0);
        const QString& message =
            oldInTheWay ? storemessages::cannotOverwrite() : storemessages::cannotCreate();
        // The system's words (a full disk, a folder that cannot be written) on a line of their own.
        return Status::failure(
            why.isEmpty() ? message : storemessages::because(message, files::problemLine(path, why)));
    }
    return {};
}

// Each writer refuses, before building anything, to rewrite a file whose
// records were left unread, and fails without a message of its own when a
// block is too long to be written back.
Status SettingsStore::writeSettingsFile()
{
    QByteArray text;
    if (m_recordsUnread || !buildText(text, m_rows.mid(0, m_count), nullptr)) {
        return Status::failure();
    }
    return replaceFile(text);
}

QString SettingsStore::unstorableCharacters(const QString& text)
{
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                               ? QChar::surrogateToUcs4(text[i], text[i + 1])
                               : text[i].unicode();
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        if (c > 0xFF && !found.contains(text.mid(i, width))) {
            found += text.mid(i, width);
        }
        i += width - 1;
    }
    return found;
}

Status SettingsStore::checkNewBatch(const QString& comment, const BatchModel& batch) const
{
    // The comment as typed, blanks and all.
    if (comment.isEmpty()) {
        return Status::failure(storemessages::commentMissing());
    }
    if (const QString unstorable = unstorableCharacters(comment); !unstorable.isEmpty()) {
        return Status::failure(storemessages::commentUnstorable(unstorable));
    }
    if (comments().contains(comment)) {
        return Status::failure(storemessages::commentTaken(comment));
    }
    if (batch.isEmpty()) {
        // A record without a single pair cannot be read back and would make
        // every stored batch unreachable.
        return Status::failure(storemessages::batchEmpty());
    }
    return {};
}

QString SettingsStore::whyUnstorable(const QString& comment, const BatchModel& batch,
                                     const StoredBatch& kept) const
{
    if (m_count >= kMaxCount) {
        return storemessages::tooManyBatches(kMaxCount);
    }
    // The reader takes the comment up to the first CR.
    if (comment.contains(u'\r') || comment.contains(u'\n')) {
        return storemessages::commentWithLineBreak();
    }
    // "#" separates the lines of a block and, at the start of a line, ends
    // the record; a CR or LF inside a line would end it early.
    const QList<BatchLine>& batchLines = batch.lines();
    for (qsizetype i = 0; i < batchLines.size(); ++i) {
        for (const QString& line : {batchLines[i].command, batchLines[i].viewer}) {
            if (line.contains(u'#') || line.contains(u'\r') || line.contains(u'\n')) {
                return storemessages::lineWithSeparator(static_cast<int>(i + 1));
            }
        }
    }
    // The same limit the reader and loadStoredBatch hold a block to.
    if (kept.commands.size() > kMaxBlockLength) {
        return storemessages::blockTooLong(QCoreApplication::translate("StoreText", "command lines"),
                                           kept.commands.size(), kMaxBlockLength);
    }
    if (kept.viewers.size() > kMaxBlockLength) {
        return storemessages::blockTooLong(QCoreApplication::translate("StoreText", "viewer lines"), kept.viewers.size(),
                                           kMaxBlockLength);
    }
    qsizetype lines = batchLines.size();
    for (int n = 1; n <= m_count && n <= m_rows.size(); ++n) {
        lines += m_rows[n - 1].viewers.count(u'#');
    }
    if (lines > kMaxStoredLines) {
        return storemessages::tooManyLines(static_cast<int>(lines), kMaxStoredLines);
    }
    return {};
}

QString SettingsStore::whyNotBuilt() const
{
    for (int n = 1; n <= m_count && n <= m_rows.size(); ++n) {
        const StoredBatch& row = m_rows[n - 1];
        if (row.commands.size() > kMaxBlockLength || row.viewers.size() > kMaxBlockLength) {
            return storemessages::storedBatchTooLong(n, row.comment, kMaxBlockLength);
        }
    }
    return {};
}

Status SettingsStore::saveCurrentBatch(const QString& comment, const BatchModel& batch)
{
    const QString failed =
        m_recordsUnread ? storemessages::savingFailedWithUnreadRecords() : storemessages::savingFailed();
    // As "?" two different comments could come back as one.
    if (!unstorableCharacters(comment).isEmpty()) {
        return Status::failure(failed);
    }
    // The record body as it goes into the file, and the blocks as a later read
    // of the file would build them, so that memory stays in step with the file.
    NewRecord record{comment, {}};
    StoredBatch kept{comment, {}, {}};
    const QLatin1String crLf(kCrLf);
    for (const BatchLine& line : batch.lines()) {
        record.body += line.command + crLf + line.viewer + crLf;
        kept.commands += u'#' + line.command + u'\r';
        kept.viewers += u'#' + line.viewer + u'\r';
    }
    record.body += u'#' + crLf;

    if (const QString why = whyUnstorable(comment, batch, kept); !why.isEmpty()) {
        return Status::failure(storemessages::because(storemessages::savingFailed(), why));
    }
    QByteArray text;
    if (m_recordsUnread) {
        return Status::failure(failed);
    }
    if (!buildText(text, m_rows.mid(0, m_count), &record)) {
        const QString why = whyNotBuilt();
        return Status::failure(why.isEmpty() ? failed : storemessages::because(failed, why));
    }
    Status written = replaceFile(text);
    if (!written) {
        return written.addReason(failed);
    }
    m_rows.resize(m_count);
    m_rows.append(kept);
    ++m_count;
    return {};
}

Status SettingsStore::loadStoredBatch(int n, BatchModel& batch) const
{
    if (n < 1 || n > m_count || n > m_rows.size()) {
        return Status::failure();
    }
    const StoredBatch& row = m_rows[n - 1];
    if (row.commands.size() > kMaxBlockLength || row.viewers.size() > kMaxBlockLength) {
        return Status::failure();
    }
    batch.replace(splitBlock(row.commands), splitBlock(row.viewers));
    return {};
}

Status SettingsStore::deleteStoredBatch(int n)
{
    if (n < 1 || n > m_count || n > m_rows.size()) {
        return Status::failure();
    }
    if (m_recordsUnread) {
        return Status::failure(storemessages::savingFailedWithUnreadRecords());
    }
    QVector<StoredBatch> rows = m_rows.mid(0, m_count);
    rows.removeAt(n - 1);
    QByteArray text;
    if (!buildText(text, rows, nullptr)) {
        return Status::failure();
    }
    Status written = replaceFile(text);
    if (!written) {
        return written.addReason(storemessages::savingFailed());
    }
    m_rows = rows;
    m_count = static_cast<int>(rows.size());
    return {};
}

StoredBatch SettingsStore::batch(int n) const
{
    if (n < 1 || n > m_count || n > m_rows.size()) {
        return {};
    }
    return m_rows[n - 1];
}

QStringList SettingsStore::comments() const
{
    QStringList out;
    for (int n = 1; n <= m_count && n <= m_rows.size(); ++n) {
        out.append(m_rows[n - 1].comment);
    }
    return out;
}

QStringList SettingsStore::splitBlock(const QString& block)
{
    QStringList pieces;
    if (block.isEmpty()) {
        return pieces;
    }
    const QStringList parts = block.split(u'#');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QString piece = parts[i];
        piece.remove(u'\r');
        piece.remove(u'\n');
        pieces.append(piece);
    }
    return pieces;
}

} // namespace kvor
