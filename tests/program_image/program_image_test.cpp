/*
 * Checks the shipped program image in three ways: it holds the expected bytes at fixed offsets,
 * read_program_constants reads back values patched in at those offsets, and it refuses spoiled
 * images. Each test works on its own copy from program_image(), patches it with put16, put32 or
 * std::copy of the health-step code blocks, then calls read_program_constants. On success that
 * call fills a ProgramConstants. On failure it returns false, sets why and leaves the output
 * untouched.
 */
#include <gtest/gtest.h>

#include "world/campaign/program_image.h"

namespace {

// There is no bounds check, so at + n must stay within the image; every site lies well below its
// 613895 bytes.
std::vector<uint8_t> bytes_at(const std::vector<uint8_t>& image, uint32_t at, size_t n) {
    return {image.begin() + at, image.begin() + at + static_cast<long>(n)};
}

// Little-endian, low byte first: 300 = 0x012C is written as 0x2C, 0x01. The upper two bytes of a
// four-byte slot keep their shipped zeros, and a non-zero upper half is refused below.
void put16(std::vector<uint8_t>& image, uint32_t at, uint16_t v) {
    image[at] = static_cast<uint8_t>(v), image[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The unsigned cast makes negative values wrap, so -2 is written as FE FF FF FF.
void put32(std::vector<uint8_t>& image, uint32_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

using Bytes = std::vector<uint8_t>;

}  // namespace

TEST(ProgramImage, EverySiteHoldsItsShippedBytes) {
    auto image = program_image();
    ASSERT_EQ(image.size(), 613895u);
    struct Site {
        uint32_t offset;
        Bytes bytes;
    } sites[] = {
        {0x1D0C5, {0xF4, 0x01, 0, 0}},
        {0x704D4, {0xF4, 0x01, 0, 0}},
        {0x704CC, {101, 0, 0, 0}},
        {0x31E50, {0xE8, 0x03, 0, 0}},
        {0x94354, {0x00, 0x01, 0x04, 0x05, 0x06, 0x07, 0x0A, 0x0C, 0x0D, 0x0E}},
        {607076, {0xB6, 0x03, 0, 0}},                    // cost of id 0: 950
        {607076 + 4 * 2, {0x9C, 0xFF, 0xFF, 0xFF}},     // id 2: -100, never written by the tool
        {607076 + 4 * 14, {10, 0, 0, 0}},
        {580728, {0xFA, 0, 0, 0, 0xF4, 0x01, 0, 0, 0x84, 0x03, 0, 0, 0x88, 0x13, 0, 0}},
        {0x2A04C, {0x06}},
        {0x2A08B, {0x02}},
        {579679 + 4 * 9, {19, 0, 0, 0, 47, 0, 0, 0}},
        {579679 + 4 * 19, {8, 0, 0, 0, 17, 0, 0, 0}},
        {579679 + 4 * 29, {34, 0, 0, 0, 57, 0, 0, 0}},
        {579679 + 4 * 39, {94, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
        {0x2E30D, {0x0B, 0xDB, 0x79, 0x2C}},
        {0x2E33B, {0xF7, 0xDB}},  // the last two of the 48 bytes
        {0x2E355, {0x83, 0x3D, 0xCC, 0x9A, 0x01, 0x00, 0x64}},
    };
    for (const Site& s : sites) EXPECT_EQ(bytes_at(image, s.offset, s.bytes.size()), s.bytes) << std::hex << s.offset;
    // Both code blocks span the 48 bytes from 0x2E30D, the span whose last two bytes the sites
    // check.
    EXPECT_EQ(shipped_health_step_code().size(), 48u);
    EXPECT_EQ(ill_health_step_code().size(), 48u);

    ProgramConstants read;
    std::string why;
    ASSERT_TRUE(read_program_constants(image, read, why)) << why;
    EXPECT_EQ(read.health_step, HealthStepCode::Shipped);
    // The route read from the shipped image equals the one a default ProgramConstants carries.
    EXPECT_EQ(read.default_dark_beings_route, ProgramConstants{}.default_dark_beings_route);
}

TEST(ProgramImage, ValuesTheToolWritesAreReadBack) {
    auto image = program_image();
    put16(image, 0x1D0C5, 300);
    put16(image, 0x704D4, 300);
    put16(image, 0x704CC, 13);
    put16(image, 0x31E50, 150);
    image[0x94354] = 14;
    put16(image, 607076 + 4 * 5, 10000);  // a lost ability
    // 580740 is 580728 + 4 * 3, the fourth value of the table at 580728, read back as
    // nova_damage[3].
    put16(image, 580740, 9999);
    image[0x2A04C] = 40;
    image[0x2A08B] = 5;
    // -2 ends the route, as at entry 40 of the shipped table, so writing it at entry 10 leaves ten
    // systems.
    put32(image, 579679 + 4 * 10, -2);  // the route shortened to ten systems
    put32(image, 579679 + 4 * 9, 94);
    // Both ill blocks are copied so the two code sites agree; copying only the limit block is
    // refused below as mixed.
    std::copy(ill_health_step_code().begin(), ill_health_step_code().end(), image.begin() + 0x2E30D);
    std::copy(ill_health_step_limit_code().begin(), ill_health_step_limit_code().end(), image.begin() + 0x2E355);

    ProgramConstants c;
    std::string why;
    ASSERT_TRUE(read_program_constants(image, c, why)) << why;
    EXPECT_EQ(c.reset_energy, 300);
    EXPECT_EQ(c.start_energy, 300);
    EXPECT_EQ(c.start_health, 13);
    EXPECT_EQ(c.energy_pickup, 150);
    EXPECT_EQ(c.ability_selector_slots[0], 14);
    EXPECT_EQ(c.ability_cost[5], 10000);
    // Entry 2 is not patched, so the shipped -100 reads back.
    EXPECT_EQ(c.ability_cost[2], -100);
    EXPECT_EQ(c.nova_damage[3], 9999);
    EXPECT_EQ(c.stasis_divisor, 40);
    EXPECT_EQ(c.nova_device_damage_shift, 5);
    EXPECT_EQ(c.default_dark_beings_route[9], 94);
    EXPECT_EQ(c.default_dark_beings_route[10], -2);
    EXPECT_EQ(c.health_step, HealthStepCode::Ill);
}

TEST(ProgramImage, IllCodeKeepsTheShippedBytesBetweenItsRuns) {
    const auto& shipped = shipped_health_step_code();
    const auto& ill = ill_health_step_code();
    // Indices are relative to 0x2E30D: entries 20 to 25 and 28 to 33 must match the shipped code,
    // while entries 0, 26 and 47 differ.
    for (uint32_t at = 0x2E321; at <= 0x2E326; ++at) EXPECT_EQ(ill[at - 0x2E30D], shipped[at - 0x2E30D]);
    for (uint32_t at = 0x2E329; at <= 0x2E32E; ++at) EXPECT_EQ(ill[at - 0x2E30D], shipped[at - 0x2E30D]);
    EXPECT_EQ(ill[0], 0x6B);
    EXPECT_EQ(ill[0x2E327 - 0x2E30D], 0x90);
    EXPECT_EQ(ill[47], 0x90);
}

TEST(ProgramImage, ForeignFilesKeepTheShippedValues) {
    struct Case {
        const char* what;
        void (*spoil)(std::vector<uint8_t>&);
    } cases[] = {
        {"short file", [](auto& i) { i.pop_back(); }},
        {"upper half of the start energy", [](auto& i) { i[0x704D4 + 2] = 1; }},
        {"selector names no ability", [](auto& i) { i[0x94354 + 3] = 15; }},
        {"divisor zero", [](auto& i) { i[0x2A04C] = 0; }},
        {"route without its end", [](auto& i) { put32(i, 579679 + 4 * 40, 12); }},
        {"route entry out of range", [](auto& i) { put32(i, 579679 + 4 * 3, 300); }},
        {"health code of neither version", [](auto& i) { i[0x2E30D + 5] ^= 0xFF; }},
        {"health codes of both versions mixed",
         [](auto& i) { std::copy(ill_health_step_limit_code().begin(), ill_health_step_limit_code().end(), i.begin() + 0x2E355); }},
    };
    // Each case spoils a fresh copy. The preset 123 shows that a refused image leaves the output
    // as it was and gives a reason.
    for (const Case& c : cases) {
        auto image = program_image();
        c.spoil(image);
        ProgramConstants out;
        out.start_energy = 123;
        std::string why;
        EXPECT_FALSE(read_program_constants(image, out, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(out.start_energy, 123) << c.what;
    }
}
