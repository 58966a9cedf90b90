/*
 * Drives the emulated video card the way a DOS program would. It makes real-mode INT 10h calls
 * through DPMI, reads and writes the DAC and input status ports, and writes into the A0000h
 * window. Each VideoCardTest gets a conventional-memory block whose segment int10 loads into ES
 * with DI zero. VBE calls that fill a table write there, and buffer, word and buffer_word read it
 * back. Results are checked in video memory, the DAC, the picture version, the picture produced,
 * and the virtual clock that retrace waits advance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "pc/dpmi.h"
#include "pc/host/script.h"
#include "pc/ports.h"
#include "pc/pump.h"
#include "pc/video_card.h"
#include "support/machine_fixture.h"
#include "support/png_file.h"

namespace {

class VideoCardTest : public drune_test::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // Allocates one block per test, after the machine is up; its segment is the one int10
        // passes on every call.
        auto block = pc::dpmi_alloc_dos(32);
        ASSERT_TRUE(block.ok);
        segment_ = block.segment;
    }

    // Calls INT 10h through the DPMI real-mode interrupt service, with AX to DX as given and ES:DI
    // pointing at the block. Returns the registers as the handler left them.
    pc::Regs int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
        pc::Regs r;
        r.set_ax(ax), r.set_bx(bx), r.set_cx(cx), r.set_dx(dx);
        r.es = segment_;
        r.set_di(0);
        EXPECT_TRUE(pc::dpmi_real_mode_interrupt(0x10, r));
        return r;
    }
    // Maps the first 512 bytes of the block to a host pointer.
    uint8_t* buffer() { return pc::lin(pc::real_address(segment_, 0), 512); }
    // Reads a little-endian 16-bit value at a linear address, low byte first.
    uint16_t word(uint32_t address) { return static_cast<uint16_t>(pc::lin(address)[0] | pc::lin(address + 1)[0] << 8); }
    uint16_t buffer_word(uint32_t offset) { return word(pc::real_address(segment_, 0) + offset); }

    // Follows the far pointer to the mode list in the VBE controller information (offset at byte
    // 14, segment at 16). Collects words up to and including the 0xFFFF end marker, reading at
    // most 64 words so a missing marker cannot run on.
    std::vector<uint16_t> mode_list() {
        std::vector<uint16_t> modes;
        uint32_t list = pc::real_address(buffer_word(16), buffer_word(14));
        for (int i = 0; i < 64; ++i) {
            modes.push_back(word(list + uint32_t(i) * 2));
            if (modes.back() == 0xFFFF) break;
        }
        return modes;
    }

    uint16_t segment_ = 0;
};

// For VBE function 00h, AX 004Fh is success. The block must start with the signature, report
// version 1.2 and 16 memory blocks, and list mode 101h alone.
TEST_F(VideoCardTest, ControllerInformationListsTheVesaMode) {
    auto r = int10(0x4F00);
    EXPECT_EQ(r.ax(), 0x004F);
    EXPECT_EQ(std::memcmp(buffer(), "VESA", 4), 0);
    EXPECT_EQ(buffer_word(4), 0x0102);
    EXPECT_EQ(buffer_word(18), 16);  // 1 MiB in 64 KiB blocks
    EXPECT_EQ(mode_list(), (std::vector<uint16_t>{0x101, 0xFFFF}));
}

// With VBE off, the controller call must fail. With VBE on but mode 101h absent, the call still
// succeeds with an empty list, while querying or setting 101h returns 014Fh and the card stays in
// text mode.
TEST_F(VideoCardTest, ACardWithoutVbeOrWithoutTheModeSaysSo) {
    pc::video_card().config.vbe = false;
    EXPECT_NE(int10(0x4F00).ax(), 0x004F);

    // Resets the configuration to its defaults, so only has_vesa_mode differs.
    pc::video_card().config = {};
    pc::video_card().config.has_vesa_mode = false;
    EXPECT_EQ(int10(0x4F00).ax(), 0x004F);
    EXPECT_EQ(mode_list(), (std::vector<uint16_t>{0xFFFF}));
    EXPECT_EQ(int10(0x4F01, 0, 0x101).ax(), 0x014F);
    EXPECT_EQ(int10(0x4F02, 0x101).ax(), 0x014F);
    EXPECT_EQ(pc::video_card().mode(), pc::kTextMode);
}

// Function 01h fills the mode information block. Its granularity field must follow the
// configuration, while the rest stays fixed: a 64 KiB window at segment A000h, 640 bytes a line,
// 640 by 480 at 8 bits per pixel, memory model 4. Any other mode, such as 103h, is refused.
TEST_F(VideoCardTest, ModeInformationFollowsTheGranularity) {
    for (uint32_t granularity : {64u, 4u}) {
        SCOPED_TRACE(granularity);
        pc::video_card().config.granularity_kib = granularity;
        auto r = int10(0x4F01, 0, 0x101);
        EXPECT_EQ(r.ax(), 0x004F);
        EXPECT_EQ(buffer_word(0) & 0x19, 0x19);  // supported, colour, graphics
        EXPECT_EQ(buffer()[2] & 0x07, 0x07);     // window A readable and writable
        EXPECT_EQ(buffer_word(4), granularity);
        EXPECT_EQ(buffer_word(6), 64);
        EXPECT_EQ(buffer_word(8), 0xA000);
        EXPECT_EQ(buffer_word(16), 640);
        EXPECT_EQ(buffer_word(18), 640);
        EXPECT_EQ(buffer_word(20), 480);
        EXPECT_EQ(buffer()[25], 8);
        EXPECT_EQ(buffer()[27], 4);
    }
    EXPECT_EQ(int10(0x4F01, 0, 0x103).ax(), 0x014F);
}

// ES:DI = FFFF:0010 is linear 0x100000, the first byte past the first megabyte, so the table has
// nowhere to go and the call must fail.
TEST_F(VideoCardTest, BuffersOutsideDosMemoryAreRefused) {
    pc::Regs r;
    r.set_ax(0x4F00);
    r.es = 0xFFFF;
    r.set_di(0x0010);
    pc::dpmi_real_mode_interrupt(0x10, r);
    EXPECT_EQ(r.ax(), 0x014F);
}

// Setting mode 101h must clear all of video memory; the first byte, one in the middle and the last
// are checked. Mode 8101h must keep the memory.
TEST_F(VideoCardTest, SettingTheVesaModeClearsVideoMemory) {
    std::memset(pc::video_card().vram(), 0x5A, pc::kVideoMemorySize);
    EXPECT_EQ(int10(0x4F02, 0x101).ax(), 0x004F);
    EXPECT_EQ(pc::video_card().mode(), 0x101);
    for (uint32_t i : {0u, 0x4FFFFu, pc::kVideoMemorySize - 1}) EXPECT_EQ(pc::video_card().vram()[i], 0) << i;
    std::memset(pc::video_card().vram(), 0x5A, 16);
    EXPECT_EQ(int10(0x4F02, 0x8101).ax(), 0x004F);  // bit 15 keeps the memory
    EXPECT_EQ(pc::video_card().vram()[0], 0x5A);
}

// Bank positions count in granularity units. At 64 KiB, banks 1 and 2 start at 0x10000 and
// 0x20000; at 4 KiB, the same offsets need positions 16 and 32. The last byte of the window at the
// first bank and the first byte at the second land on either side of the 0x20000 boundary.
TEST_F(VideoCardTest, TheWindowShowsTheSelectedBankAcrossA64KiBBoundary) {
    struct Case {
        uint32_t granularity_kib;
        uint16_t bank1, bank2;  // window positions of banks 1 and 2
    };
    for (Case c : {Case{64, 1, 2}, Case{4, 16, 32}}) {
        SCOPED_TRACE(c.granularity_kib);
        pc::video_card().config.granularity_kib = c.granularity_kib;
        int10(0x4F02, 0x101);
        EXPECT_EQ(int10(0x4F05, 0, 0, c.bank1).ax(), 0x004F);
        *pc::lin(0xAFFFF) = 0x11;
        EXPECT_EQ(int10(0x4F05, 0, 0, c.bank2).ax(), 0x004F);
        *pc::lin(0xA0000) = 0x22;
        EXPECT_EQ(pc::video_card().vram()[0x1FFFF], 0x11);
        EXPECT_EQ(pc::video_card().vram()[0x20000], 0x22);
        EXPECT_EQ(int10(0x4F05, 0x0100).dx(), c.bank2);  // get window A
        EXPECT_EQ(int10(0x4F05, 0x0001, 0, c.bank2).ax(), 0x004F);  // window B is accepted
        EXPECT_EQ(*pc::lin(0xA0000), 0x22);
        // A window reaching past the end of video memory is refused.
        EXPECT_EQ(int10(0x4F05, 0, 0, static_cast<uint16_t>(16 * 64 / c.granularity_kib)).ax(), 0x014F);
        // The refused call must leave window A where it was.
        EXPECT_EQ(int10(0x4F05, 0x0100).dx(), c.bank2);
    }
}

TEST_F(VideoCardTest, DisplayStartOfPageOneIsLine512) {
    int10(0x4F02, 0x101);
    pc::video_card().vram()[0x50000] = 15;  // white in the default palette
    EXPECT_EQ(int10(0x4F07, 0, 0, 512).ax(), 0x004F);
    EXPECT_EQ(pc::video_card().display_start(), 0x50000u);
    auto r = int10(0x4F07, 0x0001);
    EXPECT_EQ(r.cx(), 0);
    EXPECT_EQ(r.dx(), 512);
    pc::Picture picture;
    ASSERT_TRUE(pc::shown_picture(picture));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    EXPECT_EQ(picture.pixels[0], 0xFFFFFFu);
    EXPECT_EQ(picture.pixels[1], 0u);
    EXPECT_EQ(int10(0x4F07, 0, 640, 0).ax(), 0x014F);  // a pixel beyond the line
}

// A picture shown from near the end of video memory goes on at its start,
// here in the middle of a row; written into rows farther apart than it is
// wide (a window's memory), it is the same picture, and the gaps are left alone.
TEST_F(VideoCardTest, AShownPictureWrapsPastTheEndOfVideoMemoryAndFillsRowsOfAnyPitch) {
    int10(0x4F02, 0x101);
    uint8_t* vram = pc::video_card().vram();
    // Bytes 0 to 255 put each palette index on screen once, so the picture's first 256 pixels give
    // the colour of every index.
    for (uint32_t i = 0; i < 256; ++i) vram[i] = static_cast<uint8_t>(i);
    pc::Picture first;
    ASSERT_TRUE(pc::shown_picture(first));
    std::vector<uint32_t> colours(first.pixels.begin(), first.pixels.begin() + 256);
    // A repeating period of 251 makes a row read from the wrong place show the wrong bytes.
    for (uint32_t i = 0; i < pc::kVideoMemorySize; ++i) vram[i] = static_cast<uint8_t>(i % 251);
    const uint32_t start = 1600 * 640;  // 38.4 rows before the end
    ASSERT_EQ(int10(0x4F07, 0, 0, 1600).ax(), 0x004F);

    pc::Picture picture;
    ASSERT_TRUE(pc::shown_picture(picture));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    int wrong = 0;
    // Each pixel must be the colour of the byte start + i bytes on, wrapping at the end of video
    // memory.
    for (uint32_t i = 0; i < 640 * 480; ++i)
        if (picture.pixels[i] != colours[vram[(start + i) % pc::kVideoMemorySize]] && ++wrong <= 3)
            ADD_FAILURE() << "pixel " << i % 640 << "," << i / 640;
    EXPECT_EQ(wrong, 0);

    // A stride of 645 pixels leaves a 5-pixel gap after each 640-pixel row, pre-filled with kGap
    // so that any write outside the rows shows.
    constexpr int kStride = 645;
    constexpr uint32_t kGap = 0xABCDEF;
    std::vector<uint32_t> rows(size_t(kStride) * 480, kGap);
    // The pitch is given in bytes.
    ASSERT_TRUE(pc::shown_picture_into(rows.data(), kStride * 4, 640, 480));
    for (int y = 0; y < 480; ++y) {
        SCOPED_TRACE(y);
        const uint32_t* row = rows.data() + size_t(y) * kStride;
        ASSERT_TRUE(std::equal(row, row + 640, picture.pixels.begin() + y * 640));
        ASSERT_TRUE(std::all_of(row + 640, row + kStride, [](uint32_t p) { return p == kGap; }));
    }
    // Rows of another size, or closer than a row of the picture, are refused.
    EXPECT_FALSE(pc::shown_picture_into(rows.data(), kStride * 4, 320, 200));
    EXPECT_FALSE(pc::shown_picture_into(rows.data(), 639 * 4, 640, 480));
    // Text mode has no picture to copy.
    int10(0x0003);
    EXPECT_FALSE(pc::shown_picture_into(rows.data(), kStride * 4, 640, 480));
}

// Each case applies one write and checks whether picture_version moved. Reading the version twice
// must give the same value, so reading alone never changes it. Writing the same byte again, or
// drawing into page 1 while page 0 is shown, must leave the version alone. A DAC entry, a
// display-start change and a mode set must change it.
TEST_F(VideoCardTest, ThePictureVersionFollowsEveryWriterOfWhatIsShown) {
    int10(0x4F02, 0x101);
    auto& card = pc::video_card();
    struct Case {
        const char* what;
        std::function<void()> write;
        bool changes;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a pixel through the window", [] { *pc::lin(0xA0010) = 9; }, true},
        {"the same value again", [] { *pc::lin(0xA0010) = 9; }, false},
        {"a DAC entry", [] { pc::outp(pc::kDacWriteIndexPort, 9), pc::outp(pc::kDacDataPort, 1); }, true},
        {"page 1 shown", [this] { int10(0x4F07, 0, 0, 512); }, true},
        {"page 0 shown", [this] { int10(0x4F07, 0, 0, 0); }, true},
        {"the window moved to page 1, drawn there", [this] { int10(0x4F05, 0, 0, 5), *pc::lin(0xA0000) = 3; }, false},
        {"the mode set again", [this] { int10(0x4F02, 0x8101); }, true},  // the default palette again
    };
    uint64_t version = card.picture_version();
    // The version is carried forward so each case is measured against the one before it.
    for (const auto& c : cases) {
        c.write();
        uint64_t now = card.picture_version();
        EXPECT_EQ(now != version, c.changes) << c.what;
        EXPECT_EQ(card.picture_version(), now) << c.what;
        version = now;
    }
}

// Starting from index 254, nine data writes fill entries 254, 255 and 0. The index therefore wraps
// after 255 and reads back as 1 afterwards. The value 0x47 is kept as 0x07, its low 6 bits.
TEST_F(VideoCardTest, TheDacAutoIncrementsAndWrapsAt256) {
    pc::outp(pc::kDacWriteIndexPort, 254);
    for (uint8_t v : {1, 2, 3, 4, 5, 6, 0x47, 8, 9}) pc::outp(pc::kDacDataPort, v);
    const auto& dac = pc::video_card().dac();
    EXPECT_EQ(dac[254 * 3], 1);
    EXPECT_EQ(dac[254 * 3 + 2], 3);
    EXPECT_EQ(dac[255 * 3], 4);
    EXPECT_EQ(dac[0], 0x07);  // 6 bits kept
    EXPECT_EQ(dac[2], 9);
    EXPECT_EQ(pc::inp(pc::kDacWriteIndexPort), 1);
    // A new index starts a new colour even in the middle of one.
    pc::outp(pc::kDacWriteIndexPort, 10);
    pc::outp(pc::kDacDataPort, 63);
    pc::outp(pc::kDacWriteIndexPort, 10);
    pc::outp(pc::kDacDataPort, 1);
    // The 63 written before the index was set again is dropped, so entry 10 starts over with 1.
    EXPECT_EQ(dac[30], 1);
}

// Mode 13h reports 40 in AH and shows vram bytes 0 to 63999 as 320 by 200; a byte at 64000 is
// stored but not shown. DAC entry 1, set to 63, 0, 32, must come out as 0xFF0082. Text mode
// removes the picture and sets the CRTC base in BIOS data to 3D4h. Setting 13h again clears memory
// and reloads the default palette.
TEST_F(VideoCardTest, Mode13hShowsTheFirst64000Bytes) {
    int10(0x0013);
    EXPECT_EQ(int10(0x0F00).al(), 0x13);
    EXPECT_EQ(int10(0x0F00).ah(), 40);
    *pc::lin(0xA0000) = 1;
    *pc::lin(0xA0000 + 63999) = 15;
    *pc::lin(0xA0000 + 64000) = 15;  // off screen
    EXPECT_EQ(pc::video_card().vram()[63999], 15);
    pc::outp(pc::kDacWriteIndexPort, 1);
    for (uint8_t v : {63, 0, 32}) pc::outp(pc::kDacDataPort, v);
    pc::Picture picture;
    ASSERT_TRUE(pc::shown_picture(picture));
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    EXPECT_EQ(picture.pixels[0], 0xFF0082u);
    EXPECT_EQ(picture.pixels[63999], 0xFFFFFFu);
    EXPECT_EQ(picture.pixels[63998], 0u);

    int10(0x0003);
    EXPECT_EQ(int10(0x0F00).al(), 0x03);
    EXPECT_FALSE(pc::shown_picture(picture));
    EXPECT_EQ(word(pc::kBiosCrtcBase), 0x3D4);
    int10(0x0013);  // the mode set cleared the screen and loaded the default palette
    EXPECT_EQ(pc::video_card().vram()[63999], 0);
    EXPECT_EQ(pc::video_card().dac()[3 + 2], 42);
}

TEST_F(VideoCardTest, RetraceWaitsEndOnTheVirtualClockAtEachRetrace) {
    // The input status port is the CRTC base plus 6.
    uint16_t status = static_cast<uint16_t>(word(pc::kBiosCrtcBase) + 6);
    // Each pass waits for any current retrace to end and the next to begin. The virtual clock must
    // then lie within that frame's retrace pulse, and three retraces must count as shown.
    for (int frame = 1; frame <= 3; ++frame) {
        while (pc::inp(status) & pc::kStatusRetrace) {
        }
        while (!(pc::inp(status) & pc::kStatusRetrace)) {
        }
        uint64_t now = pc::now_us();
        uint64_t start = pc::VideoCard::retrace_start(static_cast<uint64_t>(frame));
        EXPECT_GE(now, start);
        EXPECT_LE(now, start + pc::kRetraceMicroseconds);
    }
    EXPECT_EQ(pc::video_card().retraces_shown(), 3u);
}

TEST_F(VideoCardTest, ARetraceWaitedForIsSeenAfterALateWakeUp) {
    while (pc::inp(pc::kInputStatusPort) & pc::kStatusRetrace) {
    }
    EXPECT_EQ(pc::now_us(), pc::VideoCard::retrace_start(1));
    host_->advance(500);  // a real host may wake well after the short pulse
    // A retrace missed while the host was late must be reported once, and the read after it must
    // not report it again.
    EXPECT_TRUE(pc::inp(pc::kInputStatusPort) & pc::kStatusRetrace);
    EXPECT_FALSE(pc::inp(pc::kInputStatusPort) & pc::kStatusRetrace);
    EXPECT_EQ(pc::now_us(), pc::VideoCard::retrace_start(2));
}

// The tick busy-waits on the retrace bit. With three ticks overdue, a single pump must run them
// all, so each wait has to end on the virtual clock.
TEST_F(VideoCardTest, ATickThatWaitsForTheRetraceEndsWhileOtherTicksAreOverdue) {
    // Static so the captureless lambda can use it; reset on the next line because a static keeps
    // its value between runs of the test.
    static int flips = 0;
    flips = 0;
    int timer = pc::timer_create([] {
        while (!(pc::inp(pc::kInputStatusPort) & pc::kStatusRetrace)) {
        }
        ++flips;
    });
    pc::timer_set_period(timer, pc::kTickMicroseconds);
    pc::timer_start(timer);
    host_->advance(3 * pc::kTickMicroseconds + 100);  // the host fell behind: three ticks are due
    pc::pump();
    EXPECT_GE(flips, 3);
    // Releases the timer before the fixture tears the machine down.
    pc::timer_release(timer);
}

// Shows page 1 holding 16 bands of 30 rows, at palette index 16 + row / 30, which runs from 16 to
// 31. A capture event at tick 2 writes the shown picture as a PNG. The test reads it back and
// checks the top-left pixel, the bottom-right pixel and row 240 (index 24).
TEST_F(VideoCardTest, TheHeadlessHostCapturesTheShownPicture) {
    int10(0x4F02, 0x101);
    // Page 1 gets a vertical ramp of grey levels 16..31, then is shown.
    for (uint32_t row = 0; row < 480; ++row)
        std::memset(pc::video_card().vram() + 0x50000 + row * 640, static_cast<int>(16 + row / 30), 640);
    int10(0x4F07, 0, 0, 512);
    pc::ScriptEvent capture;
    capture.kind = pc::ScriptEvent::Capture;
    capture.tick = 2;
    capture.file = (root_ / "shot.png").string();
    host_->add_event(capture);
    // wait_until takes a time in microseconds on the virtual clock, and three ticks is past the
    // capture's tick 2.
    pc::wait_until(3 * pc::kTickMicroseconds);
    int width = 0, height = 0;
    auto pixels = read_png(capture.file, width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(pixels[0], 0x000000u);              // grey 0
    EXPECT_EQ(pixels[479 * 640 + 639], 0xFFFFFFu);  // grey 15 = 63
    EXPECT_EQ(pixels[240 * 640], 0x717171u);        // grey 8 = 28
}

}  // namespace
