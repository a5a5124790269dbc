#pragma once

#include "common/result.h"
#include "results/resultexport.h"

#include <QString>

namespace kvor::results {

// Where a dialog that writes a file of the user's starts: `remembered` (the
// folder last written to) while it is there, otherwise the user's documents
// folder, otherwise the home folder; never one of the program's folders
// (those of `appDir`), hidden per-user one included, whose files nobody is to
// open by accident. Always an absolute path.
QString startFolder(const QString& appDir, const QString& remembered);

// What the Export dialog asks before it writes: which sets, in which shape,
// into which file, and the rules for them. The dialog shows this and writes
// through CsvExport.
class ExportRequest
{
public:
    enum class Range
    {
        CurrentSet,
        AllSets
    };

    // The program's files lie in `appDir` (and beside the program itself).
    explicit ExportRequest(QString appDir);

    Range range() const { return m_range; }
    void setRange(Range range) { m_range = range; }
    ExportShape shape() const { return m_shape; }
    void setShape(ExportShape shape) { m_shape = shape; }
    QString target() const { return m_target; }
    // The name as typed; a name without a suffix gets ".csv".
    void setTarget(const QString& path);

    // Where the dialog starts: as startFolder() above, `remembered` being the
    // folder of the last export.
    QString startFolder(const QString& remembered) const { return results::startFolder(m_appDir, remembered); }

    // The results file exported from, when it is one opened from elsewhere:
    // it is only read, never written over.
    void setSource(const QString& path) { m_source = path; }

    // The reason when the target must not be written: none given, a folder,
    // the results file exported from, or one of the program's own files
    // (through a link or in any letter case too).
    Status checkTarget() const;

    // The sets to write, as CsvExport::run takes them.
    int firstSet(int current) const { return m_range == Range::CurrentSet ? current : 1; }
    int lastSet(int current) const { return m_range == Range::CurrentSet ? current : -1; }

    // The folder to remember after an export into the target.
    QString targetFolder() const;

private:
    QString m_appDir;
    Range m_range = Range::AllSets;
    ExportShape m_shape = ExportShape::Wide;
    QString m_target;
    QString m_source;
};

} // namespace kvor::results
