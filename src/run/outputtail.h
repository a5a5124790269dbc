#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kvor {

// The end of an output that may be far too large to keep whole: an engine can
// write hundreds of megabytes to its error output, and what says why it stopped
// comes last. Only the last kKeptBytes are kept; the rest is counted.
class OutputTail
{
public:
    static constexpr qsizetype kKeptBytes = 64 * 1024;

    void append(const char* data, qsizetype size);
    void clear();

    // The bytes kept; when earlier ones were dropped, from the first whole
    // line on.
    QByteArray text() const;
    // Every byte appended since the last clear(), kept or not.
    qint64 total() const { return m_total; }
    // The bytes counted but not kept.
    qint64 dropped() const { return m_total - m_kept.size(); }

private:
    QByteArray m_kept;
    qint64 m_total = 0;
};

} // namespace kvor
