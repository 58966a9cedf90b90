// Speed of the image decoders: run-length image rows, pair-packed screens,
// sprite rows, and the maths the renderer leans on.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

#include "pc/clib.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/image_banks.h"
#include "platform/lif_sprite.h"
#include "platform/pair_packed.h"
#include "platform/startup.h"
#include "testdata/images.h"
#include "testdata/sine_file.h"

namespace {

// A screen like the game's panels: flat areas, gradients and some noise.
testdata::Bytes screen_pixels() {
    // Fixed seed, so every run decodes the same picture.
    std::mt19937 rng(11);
    testdata::Bytes screen(BACK_BUFFER_SIZE);
    for (size_t i = 0; i < screen.size(); ++i) {
        // Rows are 640 bytes wide. Blocks of 64 x 48 are noisy where (x/64 + y/48) % 4 is 0, e.g.
        // x=10, y=10 gives 0, so noisy; x=70 gives 1, so flat. Flat bytes step up every 16
        // columns: x=40 gives 0x22.
        size_t x = i % 640;
        size_t y = i / 640;
        bool noisy = (x / 64 + y / 48) % 4 == 0;
        screen[i] = static_cast<uint8_t>(noisy ? rng() % 256 : 0x20 + ((x / 16) & 0x0F));
    }
    return screen;
}

// Each benchmark builds its own, so each one starts on a freshly booted headless PC with a back
// buffer and the sine table in place; the destructor shuts that PC down.
struct Machine {
    Machine() {
        pc::Config config;
        pc::boot(config, std::make_unique<pc::HeadlessHost>());
        back_buffer = pc::malloc(BACK_BUFFER_SIZE);
        testdata::Bytes sine = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
    }
    ~Machine() { pc::shutdown(); }
    // Copies `bytes` into a new block of emulated memory and returns the block's address.
    uint32_t place(const testdata::Bytes& bytes) {
        uint32_t address = pc::malloc(static_cast<uint32_t>(bytes.size()));
        std::memcpy(pc::lin(address, static_cast<uint32_t>(bytes.size())), bytes.data(), bytes.size());
        return address;
    }
};

void BM_BlitFullScreenImage(benchmark::State& state) {
    Machine m;
    testdata::Bytes pixels = screen_pixels();
    testdata::Picture picture{640, 480, std::vector<int>(pixels.begin(), pixels.end())};
    // On rows whose number is a multiple of 3, every seventh pixel becomes -1. For example, i=0
    // (row 0) becomes -1, while i=644 (row 1) keeps its value.
    for (size_t i = 0; i < picture.pixels.size(); i += 7) picture.pixels[i] = (i / 640) % 3 ? picture.pixels[i] : -1;
    testdata::Bytes bank = testdata::bif_bank({picture});
    uint32_t address = m.place(bank);
    BlitTarget target = back_buffer_target();
    for (auto _ : state) {
        // Argument 1 times the tinted mode and 0 the opaque one.
        blit_bif_image(target, address, static_cast<uint32_t>(bank.size()), 0, 0, 0,
                       state.range(0) ? RleMode::tinted : RleMode::opaque, 0x30);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * BACK_BUFFER_SIZE);
}
BENCHMARK(BM_BlitFullScreenImage)->Arg(0)->Arg(1);

void BM_UnpackPairsFullScreen(benchmark::State& state) {
    Machine m;
    testdata::Bytes packed = testdata::pair_pack(screen_pixels(), 8192);
    uint32_t address = m.place(packed);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            unpack_pairs(address, static_cast<uint32_t>(packed.size()), back_buffer, BACK_BUFFER_SIZE));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * BACK_BUFFER_SIZE);
}
BENCHMARK(BM_UnpackPairsFullScreen);

void BM_DecodeSpriteRows(benchmark::State& state) {
    Machine m;
    testdata::Picture frame{128, 128, {}};
    // Columns below 20 and above 108 are -1, 39 per row; the rest take (i/3) % 256.
    for (int i = 0; i < 128 * 128; ++i) frame.pixels.push_back((i % 128) < 20 || (i % 128) > 108 ? -1 : (i / 3) % 256);
    testdata::Bytes file = testdata::lif_sprite(128, 128, {frame});
    uint32_t address = m.place(file);
    LifSprite sprite;
    // After SkipWithError the state loop runs no iteration.
    if (!lif_sprite_open(address, static_cast<uint32_t>(file.size()), &sprite))
        state.SkipWithError("the sprite is refused");
    uint8_t pixels[128];
    uint8_t opaque[128];
    for (auto _ : state) {
        uint32_t row = lif_frame_rows(sprite, 0);
        const uint8_t* p = pc::lin(row, 1);
        // Bytes from the first row to the end of the sprite file. Each row's decoded length is
        // taken off, so a row is never handed more than what remains.
        size_t available = sprite.address + sprite.size - row;
        for (int y = 0; y < 128; ++y) {
            uint32_t length = lif_decode_row(p, available, 128, pixels, opaque);
            p += length;
            available -= length;
        }
        benchmark::DoNotOptimize(pixels);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 128 * 128);
}
BENCHMARK(BM_DecodeSpriteRows);

void BM_AngleTo(benchmark::State& state) {
    Machine m;
    int32_t s = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(angle_to(s, 100000 - s));
        // The arguments keep changing. For example, s=1 gives (20 % 200000) - 100000 = -99980, so
        // the second call is angle_to(-99980, 199980).
        s = (s * 7 + 13) % 200000 - 100000;
    }
}
BENCHMARK(BM_AngleTo);

void BM_Isqrt64(benchmark::State& state) {
    uint64_t n = 12345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(isqrt64(n));
        // Unsigned arithmetic wraps modulo 2^64, so n ranges over all 64-bit values.
        n = n * 6364136223846793005ull + 1442695040888963407ull;
    }
}
BENCHMARK(BM_Isqrt64);

}  // namespace

BENCHMARK_MAIN();
