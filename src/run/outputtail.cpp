/*
 * Keeps only the last kKeptBytes of an appended stream while counting every byte, and trims a
 * cut-off first line from the text once bytes were dropped.
 */
#include "run/outputtail.h"

namespace kvor {

void OutputTail::append(const char* data, qsizetype size)
{
    if (size <= 0) {
        return;
    }
    m_total += size;
    if (size >= kKeptBytes) {
        m_kept.resize(0); // keeps the buffer
        m_kept.append(data + size - kKeptBytes, kKeptBytes);
        return;
    }
    if (m_kept.capacity() < kKeptBytes * 2) {
        m_kept.reserve(kKeptBytes * 2);
    }
    // For example, with 60 KiB kept and 10 KiB arriving, 6 KiB leave the front, so 64 KiB remain.
    const qsizetype over = m_kept.size() + size - kKeptBytes;
    if (over > 0) {
        m_kept.remove(0, over);
    }
    m_kept.append(data, size);
}

void OutputTail::clear()
{
    m_kept.clear();
    m_total = 0;
}

QByteArray OutputTail::text() const
{
    if (dropped() == 0) {
        return m_kept;
    }
    // The kept bytes then start mid-line; that partial line is skipped.
    const qsizetype firstBreak = m_kept.indexOf('\n');
    return firstBreak < 0 ? m_kept : m_kept.mid(firstBreak + 1);
}

} // namespace kvor
