#pragma once

// What readcd-host and the run cycle that starts it agree on. Plain C++ so that the
// host carries nothing but the C library and the engine.
namespace kvor::enginehost {

inline constexpr char kProgramName[] = "readcd-host";

// The library could not be loaded, or has no ReadCD: the engine was not called.
inline constexpr int kExitCannotLoad = 120;
// The host was started without the library's absolute path.
inline constexpr int kExitUsage = 121;

} // namespace kvor::enginehost
