// What every fuzz target stands on: a fresh PC for each input, so that no
// input can leave anything behind for the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "support/exit_path.h"

namespace drune_fuzz {

class FuzzHost;

class FuzzPc {
public:
    // With `sound_output` the host mixes the sound kit's output (into
    // nothing), as a sound card would play it; without, the kit is silent.
    // With `cd_sheet` the PC has a CD drive holding that disc image.
    explicit FuzzPc(bool sound_output = false, const std::filesystem::path& cd_sheet = {});
    // The PC the game is played on, with all its memory: the game's pool
    // then holds what a level needs (the interior's resource set, the level's
    // creature sprites), as in a real install.
    struct GameMemory {};
    explicit FuzzPc(GameMemory);
    ~FuzzPc();
    FuzzPc(const FuzzPc&) = delete;
    FuzzPc& operator=(const FuzzPc&) = delete;

    // A file of the game directory (DOS path, backslashes).
    void write(const std::string& dos_path, const uint8_t* data, size_t size);
    // Bytes copied into the C heap of the PC; returns their linear address.
    uint32_t place(const uint8_t* data, size_t size);
    // The back buffer with the shade table behind it, in DOS memory, and the
    // demo's sine table.
    void with_back_buffer();
    // The level buffer and the memory pool, and the demo's object sprite
    // files that a level's set-up loads.
    void with_level_buffer();

    // Level image bytes copied into the level buffer and set up as the game
    // does for a new level; false when the game refused them.
    bool start_level(const uint8_t* data, size_t size);
    // A plain set of three textures written under `dos_path`.
    void write_plain_textures(const char* dos_path);
    // The texture set at `dos_path` loaded for the level; false when refused.
    bool load_textures(const char* dos_path);
    // The interior view drawn into the back buffer from a camera pose; false
    // when the pose lies outside every segment, where the game draws nothing.
    bool draw_view(int32_t x, int32_t y, int32_t level, int32_t heading);

    // The demo's creature sprite files, which a level loads by the kinds of
    // its creatures.
    void write_creature_sprites();
    // The demo game's files (maps, textures, pictures, fonts, resource files,
    // galaxy and program image; no sound settings: the game runs silent).
    void write_demo_game();
    // The whole game run on this PC (DRUNE.EXE with `args`) with the script's
    // input (the headless host's script lines) until the host stops it at
    // `quit_tick`; returns its exit status.
    int run_game(const std::string& script, uint64_t quit_tick, std::vector<std::string> args = {});
    // The ticks the clock has passed since the PC booted.
    uint64_t ticks() const;
    // The different pictures the screen has shown, as a window shows them.
    uint64_t pictures_shown() const;

    // The sound bank buffer and the settings files of the drivers asked for.
    void with_sound(bool effects, bool music);
    // The clock moves on, and the sound output with it.
    void advance_ms(uint32_t milliseconds);

private:
    FuzzPc(uint32_t extended_kib, bool sound_output, const std::filesystem::path& cd_sheet);

    FuzzHost* host_;
};

// Runs game code that may leave through the common exit path; true when it did.
using drune_test::takes_exit_path;

}  // namespace drune_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
