// The process entry: boots the PC on the chosen host with the current
// directory as the game directory and runs the DOS program on it.
#pragma once

namespace pc {

// The DOS program's own entry, defined by the game.
int dos_main(int argc, char** argv);

using DosMain = int (*)(int, char**);
// Runs a DOS program on the current machine: its result, or the status of
// its exit(); a run the host ended (HostStop) ends with 0.
int run_dos_program(DosMain program, int argc, char** argv);

// A whole process: boots the PC on the host that the environment chooses, with
// the current folder as the game directory, runs the program and shuts down.
// `name` prefixes the message of a host that cannot start (status 2).
int run_process(const char* name, DosMain program, int argc, char** argv);

}  // namespace pc
