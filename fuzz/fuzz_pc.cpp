#include "fuzz_pc.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "pc/clib.h"
#include "pc/dpmi.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/memory_pool.h"
#include "platform/texture_set.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_main.h"
#include "world/game_standins.h"
#include "world/campaign/game_state.h"
#include "world/interior/level_loading.h"
#include "world/interior/level_map.h"
#include "world/interior/render_visibility.h"
#include "world/interior/segment_map.h"
#include "world/interior/resource_sets.h"
#include "world/interior/view_mode.h"

namespace drune_fuzz {
namespace {

// The game directory of every input, emptied before each and removed at the
// end. In memory where the host has a memory file system: files written and
// removed for each input would otherwise cost more than the input's run.
class GameDirectory {
public:
    GameDirectory() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        path_ = base / ("drune-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~GameDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& game_directory() {
    static const GameDirectory directory;
    return directory.path();
}

}  // namespace

FuzzPc::FuzzPc() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(game_directory(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    pc::Config config;
    config.root = game_directory();
    // Room enough for the largest file a target reads; a smaller PC boots faster.
    config.memory.extended_kib = 3 * 1024;
    pc::boot(config, std::make_unique<pc::HeadlessHost>());
}

FuzzPc::~FuzzPc() {
    // Everything an input allocated is given back before the next: libFuzzer
    // runs an input twice, to look for a leak, whenever it does not.
    std::vector<std::string>().swap(standin_trace());
    back_buffer = 0;
    sine_table = 0;
    level_buffer = 0;
    pc::shutdown();
}

void FuzzPc::write(const std::string& dos_path, const uint8_t* data, size_t size) {
    std::string relative = dos_path;
    for (char& c : relative)
        if (c == '\\') c = '/';
    auto path = game_directory() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

uint32_t FuzzPc::place(const uint8_t* data, size_t size) {
    uint32_t address = pc::malloc(uint32_t(size) + 1);
    if (size) std::memcpy(pc::lin(address, uint32_t(size)), data, size);
    return address;
}

void FuzzPc::with_back_buffer() {
    pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(311552 / 16));
    back_buffer = pc::real_address(block.segment, 0);
    static const std::vector<uint8_t> sine = testdata::sine_file();
    sine_table = pc::program_data(SINE_FILE_SIZE);
    std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
    build_shade_table();
}

void FuzzPc::with_level_buffer() {
    level_buffer = pc::malloc(LEVEL_BUFFER_SIZE);
    std::memset(resource_slots, 0, sizeof resource_slots);
    pool_init();
}

bool FuzzPc::start_level(const uint8_t* data, size_t size) {
    if (size > LEVEL_BUFFER_SIZE) return false;
    std::memcpy(pc::lin(level_buffer, uint32_t(size)), data, size);
    level_file_size = uint32_t(size);
    return !takes_exit_path([] { init_level_state(); });
}

void FuzzPc::write_plain_textures(const char* dos_path) {
    static const std::vector<uint8_t> set = [] {
        std::vector<uint8_t> bytes(3 * TEXTURE_BYTES);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(0x20 + i % 0x40);
        return bytes;
    }();
    write(dos_path, set.data(), set.size());
}

bool FuzzPc::load_textures(const char* dos_path) {
    if (std::strlen(dos_path) >= sizeof texture_path_buffer) return false;
    std::strcpy(texture_path_buffer, dos_path);
    game_state().texture_file_name = startup_texture_name();
    return !takes_exit_path([] { load_level_textures(); });
}

void FuzzPc::draw_view(int32_t x, int32_t y, int32_t level, int32_t heading) {
    view_mode = 0;
    effective_view_mode = 0;
    current_view = VIEW_RECORDS[0];
    GameState& g = game_state();
    g.player_x = x;
    g.player_y = y;
    g.player_height = level;
    g.player_heading = heading & 0x3FFF;
    g.current_segment = locate_segment(x, y, -1);
    if (g.current_segment < 0) return;  // the game never places the camera outside every segment
    view_moved = -1;
    invalidate_render_order();
    begin_render();
    render_interior_view();
}


InputNumbers::InputNumbers(const uint8_t* data, size_t size) : state_(0x9E3779B97F4A7C15ull) {
    for (size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001B3ull;
}

uint32_t InputNumbers::next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(state_ >> 33);
}

}  // namespace drune_fuzz
