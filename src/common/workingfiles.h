#pragma once

#include <QLatin1String>

// The names of the working files in the application folder, as the program
// creates them; they are reached in any letter case (files.h).
namespace kvor::workingfiles {

// The batch's command lines, read by the dose engine.
inline constexpr QLatin1String kEngineInput{"KVORDOSE.IN"};
// The engine's answers.
inline constexpr QLatin1String kResults{"KVORDOSE.OUT"};
// Where the engine writes its answers until they are whole; left behind only
// by an engine that was stopped.
inline constexpr QLatin1String kResultsPart{"KVORDOSE.OUT.part"};
// What the engine has to say about a run that went wrong.
inline constexpr QLatin1String kEngineErrors{"KVORDOSE.ERR"};
// The settings and the stored batches.
inline constexpr QLatin1String kSettings{"KVORDOSE.INI"};
// The application folder's path, written at start-up.
inline constexpr QLatin1String kDataPath{"datapath.dat"};
// Held by the running program and by every writer of the folder's files.
inline constexpr QLatin1String kLock{"KVORDOSE.LCK"};

} // namespace kvor::workingfiles
