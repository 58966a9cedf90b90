// Writes the seed inputs of every fuzz target from the project's own writers:
//   fuzz_seeds <folder>   gives <folder>/<target>/<n>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testdata/demo_maps.h"
#include "testdata/galaxy.h"
#include "testdata/ilbm_picture.h"
#include "testdata/images.h"
#include "testdata/sprites.h"
#include "testdata/sine_file.h"
#include "testdata/texture.h"
#include "world/campaign/program_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

testdata::Picture picture(int width, int height, int seed) {
    testdata::Picture p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i) p.pixels.push_back((i + seed) % 7 == 0 ? -1 : (i * 3 + seed) & 0xFF);
    return p;
}

std::map<std::string, std::vector<Bytes>> seeds() {
    std::map<std::string, std::vector<Bytes>> s;
    s["level"].push_back(testdata::showcase_level());
    int maps = 0;
    for (const auto& [path, bytes] : testdata::demo_level_files())
        if (bytes.size() < 20000 && maps++ < 4) s["level"].push_back(bytes);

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

    s["texture_set"].push_back(testdata::texture_set(3, 7));
    s["sine"].push_back(testdata::sine_file());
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
