// The sound kit's mixer: eight voices of the demo's effects and a demo tune
// through the synthesiser, one second of output (44,100 frames) per iteration.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "ail.h"
#include "pc/clib.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "support/pull_host.h"
#include "testdata/bytes.h"
#include "testdata/game_sound.h"

namespace {

// Copies `image` into a new block of emulated memory and returns the block's address.
uint32_t place(const testdata::Bytes& image) {
    uint32_t block = pc::malloc(static_cast<uint32_t>(image.size()));
    std::memcpy(pc::lin(block, static_cast<uint32_t>(image.size())), image.data(), image.size());
    return block;
}

// The sound files are written into a fixed folder under the temporary directory, and the PC is
// booted on it, every time the benchmark function runs; the folder is removed at the end.
void BM_MixEightVoicesAndMusic(benchmark::State& state) {
    auto root = std::filesystem::temp_directory_path() / "drune-sound-bench";
    std::filesystem::create_directories(root);
    for (const auto& [path, bytes] : testdata::demo_sound_files()) {
        std::string host_path = path;
        for (char& c : host_path)
            if (c == '\\') c = '/';
        testdata::write_file(root / host_path, bytes);
    }
    // The raw pointer is taken before the unique_ptr is moved into pc::boot, which leaves `host`
    // empty. After boot, the pointer is the only way to pull mixed audio.
    auto host = std::make_unique<drune_test::PullHost>();
    drune_test::PullHost* pull = host.get();
    pc::Config config;
    config.root = root;
    pc::boot(config, std::move(host));
    AIL_startup();
    AIL_set_driver_directory("YARDS");
    HDIGDRIVER dig = nullptr;
    HMDIDRIVER mdi = nullptr;
    AIL_install_DIG_INI(&dig);
    AIL_install_MDI_INI(&mdi);

    // A long effect on each voice, restarted whenever it ends.
    testdata::ToneSpec spec;
    // 1.5 s at 22050 Hz is 33075 frames, longer than the one second pulled each iteration, so a
    // voice ends only on some iterations.
    spec.seconds = 1.5;
    spec.noise = 0.3;
    uint32_t effect = place(testdata::wave_file(22050, 1, 16, testdata::synth_tone(spec, 22050)));
    HSAMPLE voices[8];
    for (int v = 0; v < 8; ++v) {
        voices[v] = AIL_allocate_sample_handle(dig);
        AIL_init_sample(voices[v]);
        AIL_set_sample_file(voices[v], effect, 0);
        // Pans 0, 16, …, 112, one per voice.
        AIL_set_sample_pan(voices[v], v * 16);
        AIL_start_sample(voices[v]);
    }
    HSEQUENCE music = AIL_allocate_sequence_handle(mdi);
    AIL_init_sequence(music, AIL_file_read("SOUNDS\\I_EDIT1.XMI"), 0);
    AIL_start_sequence(music);

    // Finished voices and the tune are restarted before each pull, so every iteration mixes all
    // eight voices and the music.
    for (auto _ : state) {
        for (HSAMPLE v : voices)
            if (AIL_sample_status(v) == SMP_DONE) AIL_start_sample(v);
        if (AIL_sequence_status(music) == SEQ_DONE) AIL_start_sequence(music);
        // Pulls pc::kAudioRate frames, one second of output.
        benchmark::DoNotOptimize(pull->pull(pc::kAudioRate).data());
    }
    // One iteration is one second of audio, so the count of iterations is the seconds mixed.
    state.counters["audio_seconds"] = benchmark::Counter(double(state.iterations()));
    // The sound system is shut down before the PC it runs on, and the folder is removed last.
    AIL_shutdown();
    pc::shutdown();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_MixEightVoicesAndMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
