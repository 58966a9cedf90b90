// The space screens' machine: the interrupt record, the back buffer, the
// three fonts, the sine table, the space screens' resources in the pool, and
// a small galaxy of our own in the star table.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "pc/dpmi.h"
#include "platform/interrupt_record.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "testdata/font.h"
#include "testdata/sine_file.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/star_map_screen.h"
#include "world/world_fixture.h"

namespace drune_test {

class StarMapTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Asks for BASE_MEMORY_SIZE / 16 sixteen-byte units of DOS memory; the cast keeps the
        // count within 16 bits. If the allocation fails, the ASSERT ends SetUp before anything
        // reads the buffer.
        pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(BASE_MEMORY_SIZE / 16));
        ASSERT_TRUE(block.ok);
        // The back buffer starts at offset 0 of the block, so it reaches as far as the block does.
        back_buffer = pc::real_address(block.segment, 0);
        lowmem_setup();
        int n = 0;
        // Only the counter n picks the bytes; font_bytes returns them in this same order, so
        // fonts[0..2] hold the large, medium and small fonts.
        for (auto font : {testdata::GameFont::Large12x22, testdata::GameFont::Medium7x12, testdata::GameFont::Small}) {
            const auto& bytes = font_bytes(n);
            // Each font is copied into pool memory of exactly its own size, and that size is kept
            // beside it in font_sizes.
            fonts[n] = pc::malloc(uint32_t(bytes.size()));
            font_sizes[n] = uint32_t(bytes.size());
            std::memcpy(pc::lin(fonts[n], font_sizes[n]), bytes.data(), bytes.size());
            ++n;
            (void)font;
        }
        auto sine = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        // The palette picture is not loaded separately: it points at PALETTE_PICTURE_OFFSET inside
        // the sine file's copied bytes.
        palette_picture = sine_table + PALETTE_PICTURE_OFFSET;
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
        // If detection does not report 7, the ASSERT stops SetUp and the mode and palette are
        // never set.
        ASSERT_EQ(svga_detect(), 7);
        svga_set_mode();
        apply_game_palette();
        GameState& g = game_state();
        // A view where a star at z 0 lands at (x + 208, 187 - y).
        g.map_yaw = 0;
        g.map_pitch = 0;
        g.map_lift = 0;
        // With the distance equal to the focal length of 250, a star at z 0 is drawn at a scale of
        // 250 / 250 = 1.
        g.map_distance = 250;
        g.map_focal = 250;
        // -1 stands for no selected system and no hero system.
        g.selected_system = -1;
        g.hero_system = -1;
        // 0x80 makes the hyperlink pass draw every link; the hyperlink test shows that 0 draws
        // none and 1 draws only course links.
        course_only = 0x80;
        // Starts every test from an all-zero picture, so a pixel check that finds colour 0 means
        // nothing was drawn there.
        std::memset(back(0, 0), 0, BACK_BUFFER_SIZE);
    }

    // The three fonts are built on the first call and kept, never freed, for the rest of the
    // process. n must be 0, 1 or 2; the index is not checked.
    static const std::vector<uint8_t>& font_bytes(int n) {
        static const auto* all = new std::vector<std::vector<uint8_t>>{
            testdata::game_font(testdata::GameFont::Large12x22), testdata::game_font(testdata::GameFont::Medium7x12),
            testdata::game_font(testdata::GameFont::Small)};
        return (*all)[size_t(n)];
    }

    // A star of race 0, colour class 0, no links, named as given.
    static StarSystem star(int32_t x, int32_t y, int32_t z, const char* name = "") {
        // Value-initialised, so the race, colour class, ships, course flag and every other field
        // not set below start at 0.
        StarSystem s{};
        s.x = x;
        s.y = y;
        s.z = z;
        // The name is space-padded to 15 bytes with no terminator, and longer names are cut at 15.
        std::memset(s.name, ' ', 15);
        std::memcpy(s.name, name, std::min<size_t>(15, std::strlen(name)));
        std::fill(std::begin(s.links), std::end(s.links), NO_LINK);
        s.base_planet = -1;
        s.course_next_hop = NO_LINK;
        return s;
    }
    // Sets star_count and copies the stars to the front of star_table. Entries past the count keep
    // whatever an earlier call left there.
    static void set_galaxy(const std::vector<StarSystem>& stars) {
        GameState& g = game_state();
        g.star_count = uint32_t(stars.size());
        for (size_t i = 0; i < stars.size(); ++i) g.star_table[i] = stars[i];
    }
    // Writes each end into the other's first NO_LINK slot. A side with no free slot silently gets
    // nothing, and linking the same pair twice stores it twice.
    static void link(int a, int b) {
        GameState& g = game_state();
        for (uint8_t& l : g.star_table[a].links)
            if (l == NO_LINK) {
                l = uint8_t(b);
                break;
            }
        for (uint8_t& l : g.star_table[b].links)
            if (l == NO_LINK) {
                l = uint8_t(a);
                break;
            }
    }

    // Rows are 640 bytes apart; x and y are not checked against the buffer.
    uint8_t* back(int x, int y) { return pc::lin(back_buffer + uint32_t(y) * 640 + uint32_t(x)); }
    uint8_t pixel(int x, int y) { return *back(x, y); }
    // Pixels of a colour within a rectangle (inclusive).
    int count(int x0, int y0, int x1, int y1, uint8_t colour) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += pixel(x, y) == colour;
        return n;
    }
    // Counts every pixel that is not 0 in the inclusive rectangle, whatever its colour.
    int nonzero(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += pixel(x, y) != 0;
        return n;
    }

    // Queues scan codes in the shared interrupt record as a keyboard interrupt would, so a later
    // text_field_edit reads them. The head wraps modulo KEY_RING_SIZE; the count is not checked
    // against the ring's size.
    static void press_keys(const std::vector<uint8_t>& scan_codes) {
        SharedIrqRecord& r = irq_record();
        for (uint8_t code : scan_codes) {
            r.key_ring[r.ring_head % KEY_RING_SIZE] = code;
            r.ring_head += 1;
            r.ring_count += 1;
        }
    }
};

}  // namespace drune_test
