#include <cstdio>
#include <exception>
#include <filesystem>

#include "entry.h"
#include "machine.h"

int main(int argc, char** argv) {
    std::unique_ptr<pc::Host> host;
    try {
        host = pc::make_host();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drune: %s\n", e.what());
        return 2;
    }
    pc::Config config;
    std::error_code ec;
    config.root = std::filesystem::current_path(ec);
    pc::boot(config, std::move(host));
    int status = pc::run_dos_program(&pc::dos_main, argc, argv);
    pc::shutdown();
    return status;
}
