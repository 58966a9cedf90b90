// Writes the seed inputs of every fuzz target from the project's own writers:
//   fuzz_seeds <folder>   gives <folder>/<target>/<n>.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_pc.h"
#include "patch_folder.h"
#include "small_disc.h"
#include "testdata/companion_files.h"
#include "testdata/demo_maps.h"
#include "testdata/disc_image.h"
#include "testdata/font.h"
#include "testdata/galaxy.h"
#include "testdata/saved_game.h"
#include "testdata/game_sound.h"
#include "testdata/ilbm_picture.h"
#include "testdata/images.h"
#include "testdata/sprites.h"
#include "testdata/sine_file.h"
#include "testdata/sounds.h"
#include "testdata/spell_icons.h"
#include "testdata/texture.h"
#include "world/campaign/program_image.h"
#include "world/campaign/saved_games.h"

namespace {

using Bytes = std::vector<uint8_t>;

testdata::Picture picture(int width, int height, int seed) {
    testdata::Picture p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i) p.pixels.push_back((i + seed) % 7 == 0 ? -1 : (i * 3 + seed) & 0xFF);
    return p;
}

uint32_t word(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// A level's monster records back to back, as the actor store keeps a level's
// monsters: the header's count (at 16) and table of record offsets (at 36).
Bytes stored_monsters(const Bytes& level) {
    constexpr size_t kRecord = 96;
    Bytes out;
    const uint32_t count = word(level, 16), table = word(level, 36);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = word(level, table + 4 * i);
        out.insert(out.end(), level.begin() + at, level.begin() + at + kRecord);
    }
    return out;
}

// A saved game as the game writes it: a hero aboard his own ship (a save of
// the project's writer, loaded), the level entered at its start, then saved.
Bytes game_saved(const Bytes& level) {
    using namespace drune_fuzz;
    FuzzPc pc(FuzzPc::GameMemory{});
    pc.with_level_buffer();
    pc.with_back_buffer();
    pc.write_creature_sprites();
    pc.write_plain_textures("TEXAS\\TEMPTEX.TEX");
    const Bytes hero = testdata::saved_game_file(level);
    pc.write("OLD_ONES\\KLVSAVE0.SAV", hero.data(), hero.size());
    auto image = std::make_unique<SaveFile>();
    const char* why = nullptr;
    const bool entered = pc.load_textures("TEXAS\\TEMPTEX.TEX") && !takes_exit_path([&] {
                             why = read_saved_game(0, *image);
                             if (!why) why = install_saved_game(*image);
                         }) &&
                         !why && pc.start_level(level.data(), level.size());
    if (!entered || (why = write_saved_game(1, image->thumbnail)) || (why = read_saved_game(1, *image))) {
        std::fprintf(stderr, "fuzz_seeds: the game cannot save a level of %zu bytes: %s\n", level.size(),
                     why ? why : "refused");
        std::exit(1);
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.get());
    return Bytes(bytes, bytes + sizeof(SaveFile));
}

std::map<std::string, std::vector<Bytes>> seeds() {
    std::map<std::string, std::vector<Bytes>> s;
    s["level"].push_back(testdata::showcase_level());
    int maps = 0;
    for (const auto& [path, bytes] : testdata::demo_level_files())
        if (bytes.size() < 20000 && maps++ < 4) s["level"].push_back(bytes);

    // The demo start map, with its doors, switches, lifts, creatures and pickups.
    s["level_run"].push_back(testdata::showcase_level());

    // The start map's monsters as the store keeps them: records back to back
    // from the slot's start, the rest of the slot zero.
    s["actor_store"].push_back(stored_monsters(testdata::showcase_level()));

    // A saved game gives the target what loading interprets: the header, the
    // state block and the level buffer as far as its level reaches.
    auto save_seed = [](const Bytes& level) {
        Bytes file = game_saved(level);
        Bytes seed(file.begin(), file.begin() + 4);
        seed.insert(seed.end(), file.begin() + 16004, file.begin() + 131212 + static_cast<long>(level.size()));
        return seed;
    };
    s["saved_game"].push_back(save_seed(testdata::showcase_level()));
    for (const auto& [path, bytes] : testdata::demo_level_files())
        if (bytes.size() < 20000 && s["saved_game"].size() < 3) s["saved_game"].push_back(save_seed(bytes));

    s["galaxy"].push_back(testdata::galaxy_file(testdata::demo_galaxy()));
    std::vector<testdata::Star> few(3);
    few[0].links = {1, 2, 255, 255};
    few[1].base_planet = 5;
    few[2].name = "Edge";
    s["galaxy"].push_back(testdata::galaxy_file(few));

    s["program_image"].push_back(program_image());

    const testdata::Palette palette = testdata::game_palette();
    std::vector<uint8_t> screen(640 * 480);
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = uint8_t((i / 640) ^ (i % 640 / 8));
    s["ilbm"].push_back(testdata::ilbm_picture(palette, screen, 640, 480));
    s["ilbm"].push_back(testdata::palette_picture(palette));

    s["bif"].push_back(testdata::bif_bank({picture(12, 9, 1), picture(40, 3, 2), picture(1, 1, 3)}));

    const Bytes sprite = testdata::lif_sprite(10, 8, {picture(10, 8, 4), picture(10, 8, 5)});
    s["lif"].push_back(sprite);
    s["monster_sprite"].push_back(sprite);
    s["monster_sprite"].push_back(testdata::creature_sprite(19));

    Bytes plain(3000);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i % 5 == 0 ? i : 7);
    const Bytes packed = testdata::pair_pack(plain, 1000);
    s["pair_packed"].push_back(packed);
    s["offset_bank"].push_back(testdata::offset_bank({sprite, packed}));
    s["offset_bank"].push_back(testdata::object_sprite_bank());

    // A few textures, many, and the most a set holds with a part of one more.
    s["texture_set"].push_back(testdata::texture_set(3, 7));
    s["texture_set"].push_back(testdata::texture_set(24, 8));
    Bytes full = testdata::texture_set(70, 9);
    full.resize(full.size() + 5000, 0x33);
    s["texture_set"].push_back(full);
    s["sine"].push_back(testdata::sine_file());

    {
        // The small disc of the CD targets in each of its forms, and its files.
        const std::filesystem::path& folder = drune_fuzz::fresh_folder();
        const drune_fuzz::SmallDisc disc = drune_fuzz::write_small_disc(folder);
        std::vector<std::string> sheets = disc.sheets;
        sheets[0] += "FILE \"A.WAV\" WAVE\n  TRACK 04 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:00:02\n";
        // As some rippers write it: lowercase keywords, CRLF, a byte-order mark.
        std::string ripped = "\xEF\xBB\xBF";
        for (char c : disc.sheets[1]) {
            if (c == '\n') ripped += '\r';
            ripped += c == '"' || c == '.' ? c : char(std::tolower(static_cast<unsigned char>(c)));
        }
        sheets.push_back(std::regex_replace(ripped, std::regex("\"r\\.bin\""), "R.BIN"));
        for (const std::string& sheet : sheets) s["cue_sheet"].push_back(Bytes(sheet.begin(), sheet.end()));
        auto tagged = [](uint8_t tag, Bytes bytes) {
            bytes.insert(bytes.begin(), tag);
            return bytes;
        };
        testdata::write_raw_disc(folder, "X1", disc.iso, {}, {}, {});
        testdata::write_raw_disc(folder, "X2", disc.iso, {}, {}, {.mode2 = true});
        s["cd_data_track"] = {tagged(0, disc.iso), tagged(1, drune_fuzz::read_whole(folder / "X1.BIN")),
                              tagged(2, drune_fuzz::read_whole(folder / "X2.BIN"))};
        s["cd_audio_track"] = {tagged(0, drune_fuzz::read_whole(folder / "A.WAV")),
                               tagged(0, drune_fuzz::read_whole(folder / "B.FLAC")),
                               tagged(1, drune_fuzz::read_whole(folder / "P-02.BIN")),
                               tagged(2, drune_fuzz::read_whole(folder / "M-03.BIN"))};
        Bytes sector(2048);
        size_t at = 0;
        for (const char* name : {"\0", "\1", "PLINTRO.MPG", "PLLM.MPG", "VSCFL.MPG"}) {
            const size_t length = std::max<size_t>(1, std::strlen(name));
            const size_t record = (33 + length + 1) & ~size_t(1);
            sector[at] = static_cast<uint8_t>(record);
            sector[at + 2] = 20;
            sector[at + 10] = 100;
            sector[at + 32] = static_cast<uint8_t>(length);
            std::memcpy(&sector[at + 33], name, length);
            at += record;
        }
        s["iso_directory"].push_back(sector);
        std::vector<testdata::Pixels> frames;
        for (int f = 0; f < 4; ++f) frames.push_back(testdata::Pixels(64, static_cast<uint8_t>(f * 3)));
        s["anim_stream"].push_back(testdata::mpg_stream(16, 4, Bytes(768, 9), frames));
        s["anim_stream"].push_back(testdata::demo_clip("PL", "PLLM.MPG"));
    }
    s["font"].push_back(testdata::game_font(testdata::GameFont::Small));
    s["font"].push_back(testdata::game_font(testdata::GameFont::Medium7x12));
    s["font"].push_back(testdata::font_file(3, {{2, {0, 1, 1, 0, 0, 1}}, {1, {1, 1, 1}}}));

    std::vector<int16_t> tone(300);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i % 40) * 1500 - 30000);
    const std::vector<Bytes> samples = {
        testdata::wave_file(11025, 1, 8, tone), testdata::wave_file(22050, 2, 16, tone),
        testdata::voc_file(8000, tone), testdata::voc_new_format_file(11025, 2, 16, tone)};
    s["sample"] = samples;
    s["sound_bank"].push_back(testdata::sound_bank(samples));
    testdata::XmidiEvents tune, loop;
    tune.program(0, 19).note(0, 60, 100, 30).wait(30).tempo(500000).note(9, 36, 90, 10).wait(60).end();
    loop.control(1, 116, 2).note(1, 64, 80, 20).wait(20).control(1, 117, 127).control(1, 7, 90).wait(5).end();
    s["xmidi"].push_back(testdata::xmidi_file({tune, loop}));
    s["driver_settings"].push_back(testdata::driver_settings("MIXER"));

    s["companion_map"] = s["level"];
    s["companion_lif"].push_back(sprite);
    s["companion_music"].push_back(testdata::wave_file(testdata::demo_click(22050), 22050));
    Bytes mpeg;  // three frames of MPEG-1 layer III, 64 kbit/s, 44.1 kHz, mono
    for (int frame = 0; frame < 3; ++frame) {
        Bytes f(208);
        f[0] = 0xFF, f[1] = 0xFB, f[2] = 0x50, f[3] = 0xC4;
        mpeg.insert(mpeg.end(), f.begin(), f.end());
    }
    s["companion_music"].push_back(mpeg);
    s["patch_icon_bank"].push_back(testdata::demo_spell_icon_bank());
    s["patch_galaxy"].push_back(testdata::galaxy_file(testdata::demo_galaxy()));
    for (const auto& [path, bytes] : testdata::demo_level_files())
        if (path.find("TOWER") != std::string::npos) s["patch_tower_map"].push_back(bytes);

    // The patch tool's game folder: as the demo has it, with its backups, and
    // with a damaged program, galaxy backup and icon bank backup.
    using namespace drune_fuzz;
    const std::vector<uint8_t> poke_program = {0xC5, 0xD0, 0x01, 0x99};  // a byte of the energy reset site
    s["patch_program"].push_back(program_image());
    s["patch_backups"].push_back(testdata::galaxy_file(testdata::demo_galaxy()));
    s["patch_actions"].push_back({});
    Bytes backed_up;
    for (uint8_t n : {kGameProgramBak, kGalaxyBak, kIconBankBak, kGameProgramBackup, kGalaxyBackup, kIconBankBackup}) {
        Bytes entry = drune_fuzz::folder_entry(n, {}, true);
        backed_up.insert(backed_up.end(), entry.begin(), entry.end());
    }
    s["patch_actions"].push_back(backed_up);
    Bytes damaged = backed_up;
    for (const Bytes& entry : {drune_fuzz::folder_entry(kGameProgram, poke_program, true),
                               drune_fuzz::folder_entry(kGalaxyBackup, {0x10, 0x00, 0x00, 0x07}, true),
                               drune_fuzz::folder_entry(kIconBankBak, {0x03, 0x00, 0x00, 0x01}, true)})
        damaged.insert(damaged.end(), entry.begin(), entry.end());
    s["patch_actions"].push_back(damaged);

    s["companion_bmp"].push_back(
        testdata::bmp_file(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x101010, 0x808080, 0xFFFFFF}));
    for (const auto& [path, bytes] : testdata::encyclopedia_pictures())
        if (s["companion_bmp"].size() < 3 && bytes.size() < 100000) s["companion_bmp"].push_back(bytes);
    // Folders and files the installer looks for, a file of its own in one,
    // and a link out of the tree.
    s["companion_installer"].push_back(
        {0x00, 0, 0x01, 0, 0x21, 5, 'a', '.', 'k', 'l', 'v', 0x12, 0, 0x33, 4, 'X', 'Y', 'Z', 'W'});
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    for (const auto& [target, inputs] : seeds()) {
        auto folder = std::filesystem::path(argv[1]) / target;
        std::filesystem::create_directories(folder);
        for (size_t n = 0; n < inputs.size(); ++n)
            std::ofstream(folder / std::to_string(n), std::ios::binary)
                .write(reinterpret_cast<const char*>(inputs[n].data()), std::streamsize(inputs[n].size()));
    }
    return 0;
}
