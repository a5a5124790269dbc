#pragma once

#include "common/result.h"

#include <QString>
#include <functional>

namespace kvor::ui {

// Lays a report's page out as a PDF on A4, "Page N of M" at the foot of each
// page, and puts it in place of `path` only once it is whole (QSaveFile): a
// failed or cancelled report leaves what was there. `progress(done, total)`
// is told each page and returns false to cancel; `cancelled` then says so.
Status writeReportPdf(const QString& html, const QString& path, const std::function<bool(int, int)>& progress,
                      bool* cancelled = nullptr);

// The page itself, as an HTML file, in the same way.
Status writeReportHtml(const QString& html, const QString& path);

} // namespace kvor::ui
