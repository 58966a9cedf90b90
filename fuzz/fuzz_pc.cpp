/*
 * Boots a headless emulated PC for one fuzz input, rooted at the freshly emptied scratch folder,
 * and offers the set-up steps a target combines before calling game code: the buffers the game's
 * globals point at, demo game files, a loaded level, a drawn view, or a whole scripted run. A
 * target makes its FuzzPc first, since making one empties the folder, then writes files and calls
 * the with_ helpers and start_level. The destructor clears those globals and shuts the machine
 * down. The demo file lists are built once per process, and the host counts the pictures the
 * screen shows.
 */
#include "fuzz_pc.h"

#include <cstring>
#include <memory>
#include <vector>

#include "ail.h"
#include "pc/clib.h"
#include "pc/dpmi.h"
#include "pc/entry.h"
#include "pc/host/headless.h"
#include "pc/host/script.h"
#include "world/campaign/program_image.h"
#include "testdata/demo_maps.h"
#include "testdata/demo_resources.h"
#include "testdata/font.h"
#include "testdata/galaxy.h"
#include "testdata/ilbm_picture.h"
#include "pc/machine.h"
#include "pc/video_card.h"
#include "platform/memory_pool.h"
#include "platform/texture_set.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "testdata/game_sound.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/level/level_map.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/view_mode.h"

namespace drune_fuzz {

namespace {

// What the targets write into their game folders, made once per process.
const std::vector<testdata::DemoFile>& object_sprite_files() {
    // Allocated once and never freed, so the list lives until the process ends.
    static const auto* files = new std::vector<testdata::DemoFile>(testdata::demo_object_sprite_files());
    return *files;
}
const std::vector<testdata::DemoFile>& creature_sprite_files() {
    static const auto* files = new std::vector<testdata::DemoFile>(testdata::demo_creature_sprite_files());
    return *files;
}
const std::vector<testdata::DemoFile>& demo_game_files() {
    static const auto* files = [] {
        auto* all = new std::vector<testdata::DemoFile>(testdata::demo_level_files());
        auto add = [&](std::vector<testdata::DemoFile> more) {
            for (auto& f : more) all->push_back(std::move(f));
        };
        add(testdata::demo_texture_files());
        add(testdata::demo_resource_files());
        for (int n = 0; n < 4; ++n) {
            // The picture names use forward slashes; they are turned into backslashes, the form
            // write() takes.
            std::string path = testdata::kDemoPictureFiles[n];
            for (char& c : path)
                if (c == '/') c = '\\';
            all->emplace_back(path, testdata::demo_picture(n));
        }
        for (auto font : {testdata::GameFont::Large12x22, testdata::GameFont::Medium7x12, testdata::GameFont::Small})
            all->emplace_back(std::string("PACS\\") + testdata::game_font_name(font), testdata::game_font(font));
        all->emplace_back("PACS\\DUM_SINE.BIN", testdata::sine_file());
        all->emplace_back("PACS\\STARS.DAT", testdata::galaxy_file(testdata::demo_galaxy()));
        all->emplace_back("drune.exe", program_image());
        return all;
    }();
    return *files;
}

}  // namespace

// The headless host, counting the pictures the screen shows: a window shows
// a new one when the game waits for a retrace after changing the picture.
class FuzzHost : public pc::HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    void show() override {
        const uint64_t version = pc::video_card().picture_version();
        // A picture counts only when the card's version differs from the last one counted; for
        // example, versions 3, 3, 4 on three calls count two pictures.
        if (version != shown_version_) ++pictures_, shown_version_ = version;
    }
    uint64_t pictures() const { return pictures_; }

private:
    uint64_t shown_version_ = 0;
    uint64_t pictures_ = 0;
};

// Made before libFuzzer starts to time the inputs, so that the first input
// takes no longer than the others.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    object_sprite_files();
    creature_sprite_files();
    demo_game_files();
    return 0;
}

// Room enough for the largest file a target reads; a smaller PC boots faster.
FuzzPc::FuzzPc(bool sound_output, const std::filesystem::path& cd_sheet) : FuzzPc(3 * 1024, sound_output, cd_sheet) {}

// Uses the machine's default extended memory instead of 3 MiB, with no sound output and no CD
// sheet.
FuzzPc::FuzzPc(GameMemory) : FuzzPc(pc::MemoryConfig{}.extended_kib, false, {}) {}

FuzzPc::FuzzPc(uint32_t extended_kib, bool sound_output, const std::filesystem::path& cd_sheet) {
    pc::Config config;
    // fresh_folder() empties the folder here, so any files a target wrote before making its FuzzPc
    // are gone.
    config.root = fresh_folder();
    config.cd_sheet = cd_sheet;
    config.memory.extended_kib = extended_kib;
    pc::HeadlessOptions options;
    // With sound output, the mixed audio is dumped to /dev/null: it is produced but not kept.
    if (sound_output) options.audio_dump = "/dev/null";
    auto host = std::make_unique<FuzzHost>(options);
    // host_ only points at the host; the unique_ptr, and with it ownership, moves into pc::boot.
    host_ = host.get();
    pc::boot(config, std::move(host));
    // What the game prints about a refused file is of no use here, and slow.
    pc::console_capture(true);
}

FuzzPc::~FuzzPc() {
    // Everything an input allocated is given back before the next: libFuzzer
    // runs an input twice, to look for a leak, whenever it does not.
    AIL_shutdown();
    // The globals are zeroed so that the next input does not start with addresses from this
    // machine.
    back_buffer = 0;
    sound_bank_buffer = 0;
    sine_table = 0;
    level_buffer = 0;
    pc::shutdown();
}

void FuzzPc::write(const std::string& dos_path, const uint8_t* data, size_t size) {
    write_file(dos_path, data, size);
}

uint32_t FuzzPc::place(const uint8_t* data, size_t size) {
    // One byte more than asked, so an empty input still gets a block of its own; the copy is
    // skipped when size is 0.
    uint32_t address = pc::malloc(uint32_t(size) + 1);
    if (size) std::memcpy(pc::lin(address, uint32_t(size)), data, size);
    return address;
}

void FuzzPc::with_back_buffer() {
    // 311552 bytes in 16-byte paragraphs is 19472; back_buffer holds the block's real-mode
    // address.
    pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(311552 / 16));
    back_buffer = pc::real_address(block.segment, 0);
    static const std::vector<uint8_t> sine = testdata::sine_file();
    // The sine file is copied into program data before build_shade_table runs.
    sine_table = pc::program_data(SINE_FILE_SIZE);
    std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
    build_shade_table();
}

void FuzzPc::with_level_buffer() {
    level_buffer = pc::malloc(LEVEL_BUFFER_SIZE);
    // Resource slots are cleared and the pool is started anew for each machine.
    std::memset(resource_slots, 0, sizeof resource_slots);
    pool_init();
    // Every level set-up reads the object sprites its kind chooses: without
    // them each level would be refused before it is drawn.
    for (const auto& [path, bytes] : object_sprite_files()) write(path, bytes.data(), bytes.size());
}

bool FuzzPc::start_level(const uint8_t* data, size_t size) {
    // A map larger than the buffer is refused before any copy; after that, false means
    // init_level_state took the exit path.
    if (size > LEVEL_BUFFER_SIZE) return false;
    std::memcpy(pc::lin(level_buffer, uint32_t(size)), data, size);
    level_file_size = uint32_t(size);
    return !takes_exit_path([] { init_level_state(); });
}

void FuzzPc::write_plain_textures(const char* dos_path) {
    static const std::vector<uint8_t> set = [] {
        std::vector<uint8_t> bytes(3 * TEXTURE_BYTES);
        // Three textures of bytes cycling from 0x20 to 0x5F, so byte 0x40 is 0x20 again.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(0x20 + i % 0x40);
        return bytes;
    }();
    write(dos_path, set.data(), set.size());
}

bool FuzzPc::load_textures(const char* dos_path) {
    // A length equal to the buffer size is refused, which leaves room for the terminator.
    if (std::strlen(dos_path) >= sizeof texture_path_buffer) return false;
    std::strcpy(texture_path_buffer, dos_path);
    game_state().texture_file_name = startup_texture_name();
    return !takes_exit_path([] { load_level_textures(); });
}

bool FuzzPc::draw_view(int32_t x, int32_t y, int32_t level, int32_t heading) {
    view_mode = 0;
    effective_view_mode = 0;
    current_view = VIEW_RECORDS[0];
    GameState& g = game_state();
    g.player_x = x;
    g.player_y = y;
    g.player_height = level;
    // The heading is kept to 14 bits, so 0x12345 becomes 0x2345.
    g.player_heading = heading & 0x3FFF;
    g.current_segment = locate_segment(x, y, -1);
    if (g.current_segment < 0) return false;  // the game never places the camera outside every segment
    view_moved = -1;
    invalidate_render_order();
    begin_render();
    render_interior_view();
    return true;
}

void FuzzPc::write_creature_sprites() {
    for (const auto& [path, bytes] : creature_sprite_files()) write(path, bytes.data(), bytes.size());
}

void FuzzPc::write_demo_game() {
    for (const auto& [path, bytes] : demo_game_files()) write(path, bytes.data(), bytes.size());
}

int FuzzPc::run_game(const std::string& script, uint64_t quit_tick, std::vector<std::string> args) {
    // A last line quits at quit_tick, so each run ends even when the script does not; every event
    // is queued on the host before the program starts.
    for (const auto& event : pc::parse_script(script + std::to_string(quit_tick) + " quit\n")) host_->add_event(event);
    // For example, args {"-x"} become argv DRUNE.EXE, -x, null, with argc 2; the strings stay
    // alive as locals for the whole run.
    args.insert(args.begin(), "DRUNE.EXE");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return pc::run_dos_program(&pc::dos_main, static_cast<int>(args.size()), argv.data());
}

// Host time in microseconds divided by the tick length, with the remainder dropped.
uint64_t FuzzPc::ticks() const { return host_->now_us() / pc::kTickMicroseconds; }
uint64_t FuzzPc::pictures_shown() const { return host_->pictures(); }

void FuzzPc::with_sound(bool effects, bool music) {
    // The buffer is always allocated; each settings file is written only when its part is asked
    // for.
    sound_bank_buffer = pc::malloc(SOUND_BANK_BUFFER_SIZE);
    static const std::vector<uint8_t> digital = testdata::driver_settings("MIXER");
    static const std::vector<uint8_t> midi = testdata::driver_settings("GENERAL MIDI");
    if (effects) write("YARDS\\DIG.INI", digital.data(), digital.size());
    if (music) write("YARDS\\MDI.INI", midi.data(), midi.size());
}

// The value is widened before the multiply, because 5,000,000 ms given as microseconds would
// overflow 32 bits.
void FuzzPc::advance_ms(uint32_t milliseconds) { host_->advance(uint64_t(milliseconds) * 1000); }

}  // namespace drune_fuzz
