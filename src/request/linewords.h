#pragma once

#include <QString>

namespace kvor {

// A command line told in words, one aspect a line: nuclide, subjects and ages,
// routes and aerosol sizes, periods, organs and unit. The batch list shows it
// as the tool tip of each line, so that lines whose viewer texts look alike
// (another unit, other periods or organs) can be told apart. A line this
// program would not have written is said to be so, with the line itself.
QString describeCommandLine(const QString& commandLine);

} // namespace kvor
