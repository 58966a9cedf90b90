#include "entry.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "clib.h"
#include "machine.h"

namespace pc {

int run_dos_program(DosMain program, int argc, char** argv) {
    try {
        return program(argc, argv);
    } catch (const ProcessExit& e) {
        return e.status;
    } catch (const HostStop&) {
        timers_stop_all();
        return 0;
    }
}

}  // namespace pc
