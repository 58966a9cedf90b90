/*
 * Tests the keyboard hook that key_install puts in. Scan codes sent to the emulated controller are
 * handled when pc::pump runs. Keys in KEY_PAIRS set a bit in key_bits, every make code becomes
 * last_key, and other make codes go into an eight-place ring that key_pop reads. The tests also
 * cover input_flush, the port acknowledgements and the install and restore of the vectors. SetUp
 * installs the hook, so every test starts with the handler in place.
 */
#include <vector>

#include "video_fixture.h"

namespace drune_test {
namespace {

class KeyboardTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        key_install();
    }
    // All bytes go out before a single pump, so a prefixed sequence such as E0 48 is handled as
    // one run.
    void send(std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) pc::keyboard_send_byte(b);
        pc::pump();
    }
    // Pops until key_pop reports the ring empty, which gives the codes oldest first.
    std::vector<uint8_t> pop_all() {
        std::vector<uint8_t> keys;
        uint8_t code;
        while (key_pop(&code)) keys.push_back(code);
        return keys;
    }
};

// Pair index 0 owns bit 8 and index 8 owns bit 0, through 1 << (8 - pair). Either member of a pair
// sets the same bit, and its break code (code | 0x80) clears it.
TEST_F(KeyboardTest, EachPairSetsItsBitWhileAnyOfItsKeysIsDown) {
    for (int pair = 0; pair < 9; ++pair) {
        for (int member = 0; member < 2; ++member) {
            uint8_t code = KEY_PAIRS[pair][member];
            send({code});
            EXPECT_EQ(+irq_record().key_bits, 1u << (8 - pair)) << std::hex << int(code);
            send({uint8_t(code | 0x80)});
            EXPECT_EQ(+irq_record().key_bits, 0u) << std::hex << int(code);
        }
    }
}

TEST_F(KeyboardTest, ReleasingOneKeyOfAPairClearsTheBitThoughTheOtherIsHeld) {
    send({0x11});        // W
    send({0xE0, 0x48});  // grey up arrow: the prefix reads as a release of nothing
    // Bit 7 belongs to pair index 1, so W (0x11) and the grey up arrow (0x48) share it.
    EXPECT_EQ(+irq_record().key_bits, 1u << 7);
    send({0x91});  // W released
    EXPECT_EQ(+irq_record().key_bits, 0u);
    // A break code leaves last_key as it was.
    EXPECT_EQ(+irq_record().last_key, 0x48);
    // Only make codes enter the ring; the E0 prefix is not queued.
    EXPECT_EQ(pop_all(), (std::vector<uint8_t>{0x11, 0x48}));
}

// Neither Enter nor Esc belongs to a pair, so key_bits stays 0, and the break 0x9C is not queued.
TEST_F(KeyboardTest, OtherKeysGoToTheRingAndLastKeyOnly) {
    send({0x1C, 0x9C, 0x01});  // Enter down and up, Esc down
    EXPECT_EQ(+irq_record().key_bits, 0u);
    EXPECT_EQ(+irq_record().last_key, 0x01);
    EXPECT_EQ(pop_all(), (std::vector<uint8_t>{0x1C, 0x01}));
}

TEST_F(KeyboardTest, LeftShiftIsIgnored) {
    send({0x2A, 0xAA});
    EXPECT_EQ(+irq_record().last_key, 0);
    EXPECT_EQ(+irq_record().ring_count, 0);
}

// Nine codes go in with no pop between them: the ring keeps the first eight, while 0x0A still
// becomes last_key.
TEST_F(KeyboardTest, TheNinthKeyWithoutAPopIsDroppedButIsTheLastKey) {
    for (uint8_t code = 0x02; code <= 0x0A; ++code) send({code});
    EXPECT_EQ(+irq_record().ring_count, 8);
    EXPECT_EQ(+irq_record().last_key, 0x0A);
    EXPECT_EQ(pop_all(), (std::vector<uint8_t>{0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}));
}

// 300 push and pop rounds carry the ring's ends past its eight places many times and leave them
// four places in (300 mod 8). The five codes that follow must therefore come out in order across
// the wrap.
TEST_F(KeyboardTest, TheRingWrapsAroundItsEightPlaces) {
    for (int i = 0; i < 300; ++i) {
        uint8_t code = uint8_t(0x30 + i % 32);
        send({code});
        uint8_t got = 0;
        ASSERT_TRUE(key_pop(&got));
        EXPECT_EQ(got, code);
    }
    for (uint8_t code = 0x02; code < 0x07; ++code) send({code});
    EXPECT_EQ(pop_all(), (std::vector<uint8_t>{0x02, 0x03, 0x04, 0x05, 0x06}));
    uint8_t none;
    EXPECT_FALSE(key_pop(&none));
}

// Every store gets something first: the ring and key_bits (through W), the hot queue (through
// click_push), and the click queue fields set directly.
TEST_F(KeyboardTest, InputFlushEmptiesTheRingTheQueuesAndTheKeyState) {
    send({0x11, 0x1C});
    click_push(10, 20);
    irq_record().click_queue[0] = ClickEntry{1, 2};
    irq_record().click_count = 4;
    irq_record().click_head = 4;
    input_flush();
    EXPECT_EQ(+irq_record().ring_count, 0);
    EXPECT_EQ(+irq_record().hot_count, 0u);
    EXPECT_EQ(+irq_record().click_count, 0u);
    EXPECT_EQ(+irq_record().key_bits, 0u);
    EXPECT_EQ(+irq_record().last_key, 0);
}

// Port 0x61 reads 0x4C. The handler writes it back with bit 7 set (0xCC), then writes the read
// value again, then sends 0x20 to port 0x20, the PIC's end of interrupt.
TEST_F(KeyboardTest, TheHandlerAcknowledgesTheKeyboardAndThePic) {
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    uint8_t control = 0x4C;
    pc::attach_port(0x61, [&] { return control; }, [&](uint8_t v) { writes.push_back({0x61, v}); });
    pc::attach_port(0x20, nullptr, [&](uint8_t v) { writes.push_back({0x20, v}); });
    send({0x1E});
    EXPECT_EQ(writes, (std::vector<std::pair<uint16_t, uint8_t>>{{0x61, 0xCC}, {0x61, 0x4C}, {0x20, 0x20}}));
}

// While the hook is in, the keys never reach the BIOS buffer. After key_restore the BIOS handler
// is back, the real-mode vector segment is 0, and the same keys do reach the buffer.
TEST_F(KeyboardTest, TheHookKeepsTheBiosBufferEmptyAndRestoreGivesTheVectorsBack) {
    EXPECT_EQ(pc::dpmi_get_pm_vector(9), &key_isr);
    EXPECT_EQ(pc::dpmi_get_real_vector(9).segment, real_mode_block.segment);
    EXPECT_EQ(pc::dpmi_get_real_vector(9).offset, 0);
    send({0x1E, 0x9E});
    EXPECT_FALSE(pc::bios_key_available());
    key_restore();
    EXPECT_EQ(pc::dpmi_get_pm_vector(9), &pc::bios_keyboard_handler);
    EXPECT_EQ(pc::dpmi_get_real_vector(9).segment, 0);
    send({0x1E, 0x9E});
    EXPECT_TRUE(pc::bios_key_available());
}

// A second install over the first copies KEY_PAIRS into the record again and zeroes ticks and
// pointer_x.
TEST_F(KeyboardTest, InstallCopiesThePairsAndResetsThePointerAndTicks) {
    irq_record().ticks = 99;
    irq_record().pointer_x = 300;
    key_install();
    EXPECT_EQ(std::memcmp(irq_record().key_pairs, KEY_PAIRS, sizeof KEY_PAIRS), 0);
    EXPECT_EQ(+irq_record().ticks, 0u);
    EXPECT_EQ(+irq_record().pointer_x, 0);
}

}  // namespace
}  // namespace drune_test
