/*
 * Tests the screenshot writer and the start-picture loader against the ILBM format. ScreenshotTest
 * gives each test a fresh pool, a back buffer in DOS memory, the sine file that holds the palette
 * picture and a counter at 1, then saves the back buffer and reads the file back with the same
 * chunk finder and ByteRun1 unpacker. PictureTest feeds damaged copies of start picture 2 both to
 * a whole game run and straight to show_picture, and checks that the rows that unpack are drawn
 * and the rest are left black.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/ilbm_pictures.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "pc/dpmi.h"
#include "pc/video_card.h"
#include "support/file_size_limit.h"

namespace {

using drune_test::bytes_of;
using drune_test::FileSizeLimit;

// Padding fills to the width with zeros but never cuts a longer number: 123456 at width 5 keeps
// all six digits.
TEST(IlbmNames, DecimalHelpers) {
    char buffer[16];
    EXPECT_STREQ((format_decimal_padded(42, 5, buffer), buffer), "00042");
    EXPECT_STREQ((format_decimal_padded(123456, 5, buffer), buffer), "123456");
    EXPECT_STREQ((write_decimal_digits(0, buffer), buffer), "0");
}

class ScreenshotTest : public drune_test::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // A zero return is taken as failure; TearDown releases the pool that the pack buffer is
        // taken from.
        ASSERT_NE(pool_init(), 0u);
        pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(BASE_MEMORY_SIZE / 16));
        ASSERT_TRUE(block.ok);
        back_buffer = pc::real_address(block.segment, 0);
        auto sine = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
        palette_picture = sine_table + PALETTE_PICTURE_OFFSET;
        set_screenshot_counter(1);
        uint8_t* back = pc::lin(back_buffer, BACK_BUFFER_SIZE);
        // Each row is runs of seven equal bytes, shifted by the row number modulo 3, so the packer
        // meets both repeats and changes and neighbouring rows differ.
        for (uint32_t i = 0; i < BACK_BUFFER_SIZE; ++i) back[i] = uint8_t((i % 640) / 7 + (i / 640) % 3);
    }
    void TearDown() override {
        pool_release();
        MachineTest::TearDown();
    }
};

TEST_F(ScreenshotTest, NamesCountUpPastExistingFiles) {
    write("KLV00001.LBM", "x");
    write("KLV00002.LBM", "x");
    // KLV00001 and KLV00002 already exist, so the counter steps past both.
    EXPECT_TRUE(save_screenshot());
    EXPECT_TRUE(exists("KLV00003.LBM"));
    EXPECT_TRUE(save_screenshot());
    EXPECT_TRUE(exists("KLV00004.LBM"));
    EXPECT_FALSE(exists(SCREENSHOT_TEMPORARY));
    // Pool handles are 8 bytes apart; after two saves each entry must be unused or marked freed.
    for (int i = 0; i < POOL_ENTRY_COUNT; ++i) {
        const PoolEntry* e = pool_entry(pool_handles_address() + 8 * uint32_t(i));
        EXPECT_TRUE(e->address == 0 || (e->size & POOL_FREED)) << "the pack buffer is given back";
    }
}

TEST_F(ScreenshotTest, TheFileIsTheScreenAsAPicture) {
    ASSERT_TRUE(save_screenshot());
    std::string file = read("KLV00001.LBM");
    ASSERT_GT(file.size(), 0u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    IlbmChunks chunks;
    ASSERT_TRUE(find_ilbm_chunks(bytes, file.size(), chunks));
    auto big16 = [&](uint32_t at) { return bytes[at] << 8 | bytes[at + 1]; };
    EXPECT_EQ(big16(chunks.bmhd), 640);
    EXPECT_EQ(big16(chunks.bmhd + 2), 480);
    // Offset 10 of BMHD is the compression byte, and 1 is ByteRun1.
    EXPECT_EQ(bytes[chunks.bmhd + 10], 1);
    EXPECT_EQ(chunks.body + chunks.body_length, file.size()) << "the BODY length counts the pad byte";
    EXPECT_EQ(chunks.body_length % 2, 0u);
    // The FORM length at bytes 4 to 7 is big-endian and counts everything after the 8-byte FORM
    // header.
    uint32_t form = uint32_t(bytes[4]) << 24 | uint32_t(bytes[5]) << 16 | uint32_t(bytes[6]) << 8 | bytes[7];
    EXPECT_EQ(form, file.size() - 8);
    std::vector<uint8_t> pixels(BACK_BUFFER_SIZE);
    ASSERT_EQ(unpack_byterun1(bytes + chunks.body, chunks.body_length, pixels.data(), 640, 480), 0);
    // The round trip must be lossless: the unpacked body matches the back buffer byte for byte.
    EXPECT_EQ(std::memcmp(pixels.data(), pc::lin(back_buffer, BACK_BUFFER_SIZE), BACK_BUFFER_SIZE), 0);
}

TEST_F(ScreenshotTest, TheWorstCaseFitsThePackBuffer) {
    // No two neighbours equal: every row packs into literals only.
    uint8_t* back = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    // ByteRun1 allows at most 128 literals per control byte, so a 640-byte row of literals needs
    // at least five control bytes, 645 bytes in all; the body's length must equal the pack
    // buffer's size.
    for (uint32_t i = 0; i < BACK_BUFFER_SIZE; ++i) back[i] = uint8_t(i & 1);
    ASSERT_TRUE(save_screenshot());
    std::string file = read("KLV00001.LBM");
    IlbmChunks chunks;
    ASSERT_TRUE(find_ilbm_chunks(reinterpret_cast<const uint8_t*>(file.data()), file.size(), chunks));
    EXPECT_EQ(chunks.body_length, SCREENSHOT_PACK_BUFFER);
}

TEST_F(ScreenshotTest, TheCounterStopsAtTheLastName) {
    // From 99998, whose file exists, the only free name is KLV99999; the next save has no
    // five-digit name left and fails, keeping the last name instead of growing a sixth digit.
    set_screenshot_counter(99998);
    write("KLV99998.LBM", "x");
    EXPECT_TRUE(save_screenshot());
    EXPECT_TRUE(exists("KLV99999.LBM"));
    EXPECT_FALSE(save_screenshot());
    EXPECT_STREQ(screenshot_name(), "KLV99999.LBM");
    EXPECT_FALSE(exists("KLV100000.LBM"));
}

TEST_F(ScreenshotTest, AFileThatCannotBeCreatedIsReported) {
    // KLV00001 exists, so the save goes to KLV00002, which is a directory; the open fails and the
    // printed line names it.
    std::filesystem::create_directories(root_ / "KLV00001.LBM.d");
    // A directory of the same name cannot be created as a file.
    std::filesystem::rename(root_ / "KLV00001.LBM.d", root_ / "KLV00002.LBM");
    write("KLV00001.LBM", "x");
    pc::console_capture(true);
    EXPECT_FALSE(save_screenshot());
    EXPECT_EQ(pc::console_captured(), "\nError! Unable to open iff KLV00002.LBM file on disk\n");
    EXPECT_FALSE(exists(SCREENSHOT_TEMPORARY));
}

TEST_F(ScreenshotTest, ADiskThatFillsLeavesNoPartOfThePicture) {
    // Limits of 0, 100 and 5000 bytes stop the write at different points; each failure must leave
    // neither the final name nor the temporary behind.
    for (rlim_t room : {rlim_t{0}, rlim_t{100}, rlim_t{5000}}) {
        {
            // The limit holds only inside this block, so the files are checked with room restored.
            FileSizeLimit full(room);
            EXPECT_FALSE(save_screenshot()) << room;
        }
        EXPECT_FALSE(exists("KLV00001.LBM")) << room;
        EXPECT_FALSE(exists(SCREENSHOT_TEMPORARY)) << room;
    }
    // With room again the same name is written whole.
    EXPECT_TRUE(save_screenshot());
    // A file over 5000 bytes shows that the largest limit really was below the picture's size.
    EXPECT_GT(read("KLV00001.LBM").size(), 5000u);
}

class PictureTest : public drune_test::GameTest {
protected:
    // Damaged copies of a start picture of colour 22.
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
        int rows_shown;  // rows of the picture's colour before black
    };
    static std::vector<Damage> damages() {
        // picture(2) is the undamaged start picture that these copies are cut from.
        auto good = picture(2);
        return {
            // Rows of 700 pixels, unpacked as 640: 640 + 60 then 128 + 128 +
            // 128 + 128 + 128 of the second: its last run would overrun.
            {"rows that overrun",
             testdata::ilbm_picture(testdata::game_palette(), std::vector<uint8_t>(700 * 480, 22), 700, 480), 1},
            // 10 bytes a row: 1,000 bytes hold the header and some 80 rows.
            {"a body that ends early", std::vector<uint8_t>(good.begin(), good.begin() + 1000), -1},
            {"no body", std::vector<uint8_t>(good.begin(), good.begin() + 800), 0},
            {"a body length past the end",
             [&] {
                 auto bytes = good;
                 // The length follows the tag, and at + 8 keeps all four of its bytes inside the
                 // file. Setting its top byte to 0x7F claims a body far past the end, while all
                 // 480 rows are still present.
                 for (size_t at = 0; at + 8 <= bytes.size(); ++at)
                     if (std::memcmp(bytes.data() + at, "BODY", 4) == 0) bytes[at + 4] = 0x7F;
                 return bytes;
             }(),
             480},
        };
    }
};

TEST_F(PictureTest, ADamagedStartPictureIsShownAsFarAsItUnpacksAndTheGameGoesOn) {
    // Each damage gets a freshly written game and a reboot, so one case's file cannot leak into
    // the next.
    for (const Damage& c : damages()) {
        write_game();
        write("PACS/GAMEIN.PAC", bytes_of(c.bytes));
        reboot();
        EXPECT_EQ(run_until(1000), 0) << c.what << ": " << out;
        // More than 10 interior frames show that the game went on past the start picture.
        EXPECT_GT(view_frame_counter, 10u) << c.what;
    }
}

TEST_F(PictureTest, TheRowsThatUnpackAreShownAndTheRestIsBlack) {
    pc::DosBlock dos = pc::dpmi_alloc_dos(uint16_t(BASE_MEMORY_SIZE / 16));
    ASSERT_TRUE(dos.ok);
    back_buffer = pc::real_address(dos.segment, 0);
    ASSERT_NE(pool_init(), 0u);
    for (const Damage& c : damages()) {
        // 0x55 is neither the picture's colour 22 nor black, so unwritten rows fail both checks.
        std::memset(pc::lin(back_buffer, BACK_BUFFER_SIZE), 0x55, BACK_BUFFER_SIZE);
        write("PACS/GAMEIN.PAC", bytes_of(c.bytes));
        ASSERT_EQ(show_picture(2), 1) << c.what;
        const uint8_t* back = pc::lin(back_buffer, BACK_BUFFER_SIZE);
        // A row counts as shown when its first and last pixels are 22, and counting stops at the
        // first row that is not.
        int rows = 0;
        while (rows < 480 && back[size_t(rows) * 640] == 22 && back[size_t(rows) * 640 + 639] == 22) ++rows;
        // A rows_shown of -1 asks only for more than 10 rows, since it is not fixed where the cut
        // falls inside the body.
        if (c.rows_shown >= 0) EXPECT_EQ(rows, c.rows_shown) << c.what;
        else EXPECT_GT(rows, 10) << c.what;
        // The row after the last full one may be partly drawn, as in the overrun case, so black is
        // checked from the row after that, at the middle pixel.
        for (int row = rows + 1; row < 480; ++row)
            ASSERT_EQ(back[size_t(row) * 640 + 320], 0) << c.what << " row " << row;
        // Freeing the picture's block each round keeps the pool from filling over the four cases.
        pool_free(picture_handle);
        picture_handle = 0;
    }
    pool_release();
}

}  // namespace
