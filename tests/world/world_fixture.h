// A fresh PC with the level buffer taken and, on request, the demo game's
// maps and textures in the game directory.
#pragma once

#include <cstring>
#include <functional>
#include <string>

#include "pc/clib.h"
#include "pc/machine.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "support/exit_path.h"
#include "support/machine_fixture.h"
#include "testdata/demo_maps.h"
#include "testdata/demo_resources.h"
#include "world/interior/level/level_map.h"
#include "world/interior/level/resource_sets.h"
#include "support/demo_file_sets.h"

namespace drune_test {

// Each test gets a new machine from MachineTest, plus a level buffer of LEVEL_BUFFER_SIZE, empty
// resource slots and an initialised memory pool.
class WorldTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        level_buffer = pc::malloc(LEVEL_BUFFER_SIZE);
        std::memset(resource_slots, 0, sizeof resource_slots);
        // A zero return from pool_init means the pool could not be set up, so SetUp stops the test
        // there.
        ASSERT_NE(pool_init(), 0u);
        // Every level entry chooses its object sprite file.
        for (const auto& f : demo_object_sprite_files()) write_bytes(f.first, f.second);
    }

    // Replaces DOS backslashes with slashes, so "MAPS\\A.KLV" becomes "MAPS/A.KLV" on the host.
    static std::string host_path(std::string dos) {
        for (char& c : dos)
            if (c == '\\') c = '/';
        return dos;
    }
    void write_bytes(const std::string& dos_path, const std::vector<uint8_t>& bytes) {
        write(host_path(dos_path), std::string(bytes.begin(), bytes.end()));
    }
    // The demo's maps, then its textures.
    static const std::vector<testdata::DemoFile>& demo_files() {
        // The list is built on the first call and then kept, because the pointer is never deleted.
        // Later tests reuse it without rebuilding the demo files.
        static const auto* files = [] {
            auto* all = new std::vector<testdata::DemoFile>(demo_level_files());
            all->insert(all->end(), demo_texture_files().begin(), demo_texture_files().end());
            return all;
        }();
        return *files;
    }
    void write_resource_files() {
        for (const auto& f : demo_resource_files()) write_bytes(f.first, f.second);
    }
    void write_demo_game() {
        for (const auto& f : demo_files()) write_bytes(f.first, f.second);
        write_resource_files();
    }
    // Copies the first size bytes of the level buffer, so a test can compare them after the buffer
    // is reused.
    std::vector<uint8_t> buffer_bytes(uint32_t size) {
        const uint8_t* p = pc::lin(level_buffer, size);
        return {p, p + size};
    }
};

}  // namespace drune_test
