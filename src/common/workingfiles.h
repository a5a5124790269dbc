#pragma once

// The names of the working files in the application folder, as the program
// creates them; they are reached in any letter case (files.h).
namespace kvor::workingfiles {

// The batch's command lines, read by the dose engine.
inline constexpr char kEngineInput[] = "KVORDOSE.IN";
// The engine's answers.
inline constexpr char kResults[] = "KVORDOSE.OUT";
// What the engine has to say about a run that went wrong.
inline constexpr char kEngineErrors[] = "KVORDOSE.ERR";
// The settings and the stored batches.
inline constexpr char kSettings[] = "KVORDOSE.INI";
// The application folder's path, written at start-up.
inline constexpr char kDataPath[] = "datapath.dat";
// Held by the running program and by every writer of the folder's files.
inline constexpr char kLock[] = "KVORDOSE.LCK";

} // namespace kvor::workingfiles
