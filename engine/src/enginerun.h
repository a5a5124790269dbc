#pragma once

#include <string>

namespace kvor::engine {

inline constexpr const char* kInputName = "KVORDOSE.IN";
inline constexpr const char* kResultsName = "KVORDOSE.OUT";
inline constexpr const char* kErrorName = "KVORDOSE.ERR";
inline constexpr const char* kTableName = "dose.csv";

// One engine call: reads the engine input file of the current folder (its name in any
// letter case), the reference table from tableFolder, and writes the results file and
// the error file into the current folder. The input file stays in place. Never throws.
void runInCurrentFolder(const std::string& tableFolder);

} // namespace kvor::engine
