#include "entry.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "clib.h"
#include "machine.h"

namespace pc {

int run_dos_program(DosMain program, int argc, char** argv) {
    try {
        // The devices plugged in before the start are known when the program
        // first asks for them: a DOS driver found them while booting.
        machine().host->poll();
        return program(argc, argv);
    } catch (const ProcessExit& e) {
        return e.status;
    } catch (const HostStop&) {
        timers_stop_all();
        return 0;
    }
}

int run_process(const char* name, DosMain program, int argc, char** argv) {
    std::unique_ptr<Host> host;
    try {
        host = make_host();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 2;
    }
    Config config;
    std::error_code ec;
    config.root = std::filesystem::current_path(ec);
    if (const char* sheet = std::getenv("DRUNE_CD"); sheet && *sheet) config.cd_sheet = sheet;
    boot(config, std::move(host));
    int status = run_dos_program(program, argc, argv);
    shutdown();
    return status;
}

}  // namespace pc
