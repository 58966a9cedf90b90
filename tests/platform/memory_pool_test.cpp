/*
 * Tests for a handle-based memory pool carved from the largest DPMI block. A handle is the address
 * of an entry in a fixed table, and each entry holds a block address and a size whose high bits
 * carry the POOL_FREED and POOL_PURGEABLE flags. Allocation either reuses a freed block by best
 * fit or takes space from a rising top. When the top has no room, compaction slides blocks down,
 * and purging then drops purgeable blocks and clears the resource_slots that point at them. The
 * tests also check DOS low-memory allocation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/dpmi.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "support/machine_fixture.h"
#include "world/interior/level/resource_sets.h"

namespace {

class PoolTest : public drune_test::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // resource_slots is global and is scanned by purge. Clearing it stops handles from an
        // earlier test from being matched.
        std::memset(resource_slots, 0, sizeof resource_slots);
        ASSERT_NE(pool_init(), 0u);
    }

    // Entry i lies i * sizeof(PoolEntry) bytes past the table's start, and that address is also
    // its handle. index_of computes the reverse.
    static PoolEntry& entry(int i) { return *pool_entry(pool_handles_address() + uint32_t(i) * sizeof(PoolEntry)); }
    static int index_of(PoolHandle h) { return static_cast<int>((h - pool_handles_address()) / sizeof(PoolEntry)); }
    static int used_entries() {
        int n = 0;
        // An entry with address 0 is empty. Every other entry counts, including freed ones.
        for (int i = 0; i < POOL_ENTRY_COUNT; ++i) n += entry(i).address != 0;
        return n;
    }
    static void fill(PoolHandle h, uint8_t v) {
        // The mask strips the flag bits and leaves the byte size.
        uint32_t size = pool_entry(h)->size & POOL_SIZE_MASK;
        std::memset(pc::lin(pool_address(h), size), v, size);
    }
    static bool holds(PoolHandle h, uint8_t v) {
        uint32_t size = pool_entry(h)->size & POOL_SIZE_MASK;
        const uint8_t* p = pc::lin(pool_address(h), size);
        for (uint32_t i = 0; i < size; ++i)
            if (p[i] != v) return false;
        return true;
    }
};

TEST_F(PoolTest, InitTakesTheLargestBlockLessSixtyFourKibLockedAndEmpty) {
    pc::shutdown();
    boot(pc::MemoryConfig{});
    uint32_t largest = pc::dpmi_free_memory_info().largest_available / 4096 * 4096;
    uint32_t size = pool_init();
    EXPECT_EQ(size, largest - 65536);
    PoolState& s = pool_state();
    EXPECT_EQ(s.size_at_start, size);
    EXPECT_EQ(s.free_bytes, size);
    EXPECT_EQ(s.top, s.base);
    EXPECT_EQ(used_entries(), 0);
    EXPECT_EQ(pc::dpmi_free_memory_info().largest_available, 65536u);  // left to the C heap
}

TEST_F(PoolTest, InitFailsWhenTheLargestBlockIsSixtyFourKibOrLess) {
    struct Case {
        uint32_t arena_kib;
        uint32_t pool;
    } cases[] = {{60, 0}, {64, 0}, {68, 4096}, {128, 65536}};
    for (const Case& c : cases) {
        pc::shutdown();
        pc::MemoryConfig memory;
        memory.extended_kib = memory.program_data_kib + c.arena_kib;
        boot(memory);
        EXPECT_EQ(pool_init(), c.pool) << c.arena_kib << " KiB";
    }
}

TEST_F(PoolTest, RequestsRoundUpToFourBytesAndZeroIsRefused) {
    PoolState& s = pool_state();
    uint32_t top = s.top;
    // A request for 5 bytes rounds up to 8 and is placed at the old top, which then moves up by 8.
    PoolHandle h = pool_alloc(5);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(pool_entry(h)->size, 8u);
    EXPECT_EQ(pool_address(h), top);
    EXPECT_EQ(s.top, top + 8);
    // free_bytes counts only the space between the top and the end of the pool, not freed blocks
    // below the top.
    EXPECT_EQ(s.free_bytes, s.base + s.size_at_start - s.top);
    EXPECT_EQ(pool_alloc(0), 0u);
    EXPECT_EQ(pool_alloc(0xFFFFFFFFu), 0u);
    // Neither refused request used an entry.
    EXPECT_EQ(used_entries(), 1);
}

TEST_F(PoolTest, BestFitTakesAnExactBlockWithoutARemainder) {
    PoolHandle a = pool_alloc(104), b = pool_alloc(100);
    // The 4-byte block sits above a and b, so once freed they stay in the table as freed blocks
    // below the top.
    pool_alloc(4);
    pool_free(a);
    pool_free(b);
    uint32_t top = pool_state().top;
    PoolHandle h = pool_alloc(100);
    // b fits 100 exactly, so it wins over a (104). No remainder entry is made, a stays freed, and
    // the top does not move.
    EXPECT_EQ(h, b);
    EXPECT_EQ(pool_entry(b)->size, 100u);
    EXPECT_EQ(pool_entry(a)->size, 104u | POOL_FREED);
    EXPECT_EQ(used_entries(), 3);
    EXPECT_EQ(pool_state().top, top);
}

TEST_F(PoolTest, BestFitSplitsTheSmallestRemainderIntoTheFirstEmptyEntry) {
    PoolHandle a = pool_alloc(200), b = pool_alloc(120), c = pool_alloc(120), d = pool_alloc(8);
    for (PoolHandle h : {a, b, c}) pool_free(h);
    pool_free(d);
    // Entries 0 to 3 are a, b, c and d, so this empties d's entry.
    entry(3) = {0, 0};  // a hole in the table before the next free entry
    uint32_t top = pool_state().top;
    PoolHandle h = pool_alloc(100);
    // The remainders would be 100 for a and 20 each for b and c. The smallest wins, and b comes
    // before c in the table.
    EXPECT_EQ(h, b) << "equal remainders: the first in table order";
    EXPECT_EQ(pool_entry(b)->size, 100u);
    // The 20-byte remainder becomes a freed block in entry 3, the first empty entry, starting at b
    // + 100.
    EXPECT_EQ(entry(3).address, pool_address(b) + 100);
    EXPECT_EQ(entry(3).size, 20u | POOL_FREED);
    EXPECT_EQ(pool_state().top, top);
}

TEST_F(PoolTest, WithoutAnEmptyEntryARemainderCompactsAndTakesFromTheTop) {
    PoolHandle big = pool_alloc(200);
    std::vector<PoolHandle> small;
    // With POOL_ENTRY_COUNT at 64, these 63 small blocks and big fill the table.
    for (int i = 1; i < POOL_ENTRY_COUNT; ++i) small.push_back(pool_alloc(4));
    for (size_t i = 0; i < small.size(); ++i) fill(small[i], static_cast<uint8_t>(i + 1));
    pool_free(big);
    uint32_t base = pool_state().base;
    PoolHandle h = pool_alloc(100);
    // A best fit in big would leave a 100-byte remainder but no entry to hold it. Compaction
    // removes the freed block and slides the 63 small blocks to the base, so the request takes
    // big's emptied entry at the top, base + 252.
    EXPECT_EQ(h, big) << "the entry compaction emptied";
    EXPECT_EQ(pool_address(h), base + 63 * 4);
    EXPECT_EQ(pool_entry(h)->size, 100u);
    EXPECT_EQ(pool_state().top, base + 63 * 4 + 100);
    for (size_t i = 0; i < small.size(); ++i) {
        EXPECT_EQ(pool_address(small[i]), base + 4 * i);
        EXPECT_TRUE(holds(small[i], static_cast<uint8_t>(i + 1))) << i;
    }
}

TEST_F(PoolTest, CompactionKeepsPurgeableBlocksAndPurgeDropsThemAndTheirSlots) {
    PoolHandle a = pool_alloc(16), b = pool_alloc(32), c = pool_alloc(24);
    fill(b, 0xBB);
    fill(c, 0xCC);
    uint32_t base = pool_state().base;
    pool_free(a);
    // The flags are set by hand to mark b as released but kept. Slots 5 and 30 both point at it,
    // and slot 7 points at c.
    pool_entry(b)->size |= POOL_FREED | POOL_PURGEABLE;
    resource_slots[5] = b;
    resource_slots[30] = b;
    resource_slots[7] = c;

    // Compaction forgets the freed a but keeps the purgeable b. b moves to the base and c follows
    // at base + 32, so the top is base + 32 + 24. The slots are left alone.
    pool_compact();
    EXPECT_EQ(pool_entry(a)->address, 0u);
    EXPECT_EQ(pool_address(b), base);
    EXPECT_EQ(pool_entry(b)->size, 32u | POOL_FREED | POOL_PURGEABLE);
    EXPECT_TRUE(holds(b, 0xBB));
    EXPECT_EQ(pool_address(c), base + 32);
    EXPECT_TRUE(holds(c, 0xCC));
    EXPECT_EQ(pool_state().top, base + 56);
    EXPECT_EQ(resource_slots[5], b);

    // The purge drops b, zeroes every slot holding b, keeps c's slot, and slides c down to the
    // base. The top ends at base + 24.
    pool_purge();
    EXPECT_EQ(pool_entry(b)->address, 0u);
    EXPECT_EQ(resource_slots[5], 0u);
    EXPECT_EQ(resource_slots[30], 0u);
    EXPECT_EQ(resource_slots[7], c);
    EXPECT_EQ(pool_address(c), base);
    EXPECT_TRUE(holds(c, 0xCC));
    PoolState& s = pool_state();
    EXPECT_EQ(s.top, base + 24);
    EXPECT_EQ(s.free_bytes, s.base + s.size_at_start - s.top);
}

TEST_F(PoolTest, AFullTableFailsAndTakesNothing) {
    for (int i = 0; i < POOL_ENTRY_COUNT; ++i) ASSERT_NE(pool_alloc(8), 0u) << i;
    PoolState before = pool_state();
    // Every entry holds a live block, so there is nothing to compact. The request fails and
    // neither the top nor free_bytes moves.
    EXPECT_EQ(pool_alloc(8), 0u);
    EXPECT_EQ(pool_state().top, before.top);
    EXPECT_EQ(pool_state().free_bytes, before.free_bytes);
}

TEST_F(PoolTest, FreedRemaindersInEveryEntryAreCompactedNotAFailure) {
    // Remainders of split blocks hold every entry but one; the top has room.
    std::vector<PoolHandle> kept;
    for (int i = 0; i < POOL_ENTRY_COUNT; ++i) kept.push_back(pool_alloc(64));
    // All but the first block are freed, so freed blocks hold 63 of the 64 entries.
    for (size_t i = 1; i < kept.size(); ++i) pool_free(kept[i]);
    fill(kept[0], 0x5A);
    ASSERT_EQ(used_entries(), POOL_ENTRY_COUNT);
    uint32_t base = pool_state().base;
    PoolHandle h = pool_alloc(1000);
    ASSERT_NE(h, 0u) << "the table is full of freed blocks, not of blocks in use";
    EXPECT_EQ(pool_address(kept[0]), base);
    EXPECT_TRUE(holds(kept[0], 0x5A));
    // Compaction empties the 63 entries. kept[0] stays at the base, and the new block goes right
    // after its 64 bytes, which leaves 2 entries in use.
    EXPECT_EQ(pool_address(h), base + 64);
    EXPECT_EQ(used_entries(), 2);
}

TEST_F(PoolTest, AReleasedBlockThatItsHolderFreesIsFreedForGood) {
    // A resource set released the block (purgeable); its holder then frees it.
    PoolHandle a = pool_alloc(400), b = pool_alloc(16);
    pool_entry(a)->size |= POOL_FREED | POOL_PURGEABLE;
    // Freeing a block that was released as purgeable clears the purgeable bit and keeps it freed.
    // A purge then has no reason to touch it.
    pool_free(a);
    EXPECT_EQ(pool_entry(a)->size, 400u | POOL_FREED);
    // Best fit takes it back instead of a new block from the top.
    uint32_t top = pool_state().top;
    EXPECT_EQ(pool_alloc(400), a);
    EXPECT_EQ(pool_state().top, top);
    (void)b;
}

TEST_F(PoolTest, ARequestBeyondTheFreeSpaceCompactsThenPurges) {
    PoolState& s = pool_state();
    // third is a multiple of 8, so third / 2 needs no rounding. The four blocks then fill the pool
    // exactly: c takes size_at_start - 2 * third.
    uint32_t third = s.size_at_start / 3 & ~7u;
    PoolHandle a1 = pool_alloc(third / 2), a2 = pool_alloc(third / 2), b = pool_alloc(third);
    PoolHandle c = pool_alloc(s.free_bytes);
    ASSERT_TRUE(a1 && a2 && b && c);
    fill(c, 0xCC);
    pool_free(a1);
    pool_free(a2);
    pool_entry(b)->size |= POOL_FREED | POOL_PURGEABLE;
    resource_slots[1] = b;
    // Compaction brings the two halves back to the top: enough for a third.
    PoolHandle d = pool_alloc(third);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(resource_slots[1], b);
    EXPECT_EQ(pool_address(b), s.base);
    pool_free(d);
    // Only a purge makes room for two thirds.
    PoolHandle e = pool_alloc(2 * third);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(resource_slots[1], 0u);
    EXPECT_EQ(pool_address(c), s.base);
    EXPECT_TRUE(holds(c, 0xCC));
    EXPECT_EQ(pool_address(e), s.base + (pool_entry(c)->size & POOL_SIZE_MASK));
    EXPECT_EQ(pool_alloc(4), 0u);
}

TEST_F(PoolTest, NextBlockIsTheLowestAddressAtOrAbove) {
    PoolHandle a = pool_alloc(16), b = pool_alloc(16);
    EXPECT_EQ(pool_next_block(pool_state().base), pool_entry(a));
    // The lookup takes the lowest block starting at or after the address, so one byte past a's
    // start finds b. Nothing starts at or above the top.
    EXPECT_EQ(pool_next_block(pool_address(a) + 1), pool_entry(b));
    EXPECT_EQ(pool_next_block(pool_state().top), nullptr);
}

TEST_F(PoolTest, LoadFileReadsTheWholeFileAndFailsCleanly) {
    write("PACS/A.BIF", std::string(1000, 'x') + "end");
    write("EMPTY.BIN", "");
    // The lowercase backslash path finds the file. Its 1003 bytes round up to 1004.
    PoolHandle h = pool_load_file("pacs\\a.bif");
    ASSERT_NE(h, 0u);
    EXPECT_EQ(pool_entry(h)->size, 1004u);
    EXPECT_EQ(std::memcmp(pc::lin(pool_address(h) + 1000, 3), "end", 3), 0);
    EXPECT_EQ(pool_load_file("MISSING.BIF"), 0u);
    EXPECT_EQ(pool_load_file("EMPTY.BIN"), 0u);
    // The missing file and the empty file both fail without taking an entry.
    EXPECT_EQ(used_entries(), 1);
}

TEST_F(PoolTest, ReleaseGivesTheBlockBackAndForgetsTheEntries) {
    pool_alloc(64);
    // Releasing hands the DPMI block back. The base becomes 0 and every later allocation fails.
    pool_release();
    EXPECT_EQ(used_entries(), 0);
    EXPECT_EQ(pool_state().base, 0u);
    EXPECT_EQ(pool_alloc(4), 0u);
    pool_release();  // a second release is harmless
    EXPECT_GT(pc::dpmi_free_memory_info().largest_available, 30u << 20);
}

TEST_F(PoolTest, DosMemoryLargestBlockAndAllocation) {
    uint32_t largest = lowmem_largest();
    // 640 KiB of DOS memory less 64 KiB are free at start.
    EXPECT_EQ(largest, (640u - 64u) * 1024u);
    uint32_t a = lowmem_alloc(100);
    EXPECT_EQ(a % 16, 0u);
    EXPECT_LT(a, 0xA0000u);
    // The 100 bytes are rounded up to whole 16-byte paragraphs, 112 bytes, and the result is
    // paragraph aligned below 0xA0000.
    EXPECT_EQ(lowmem_largest(), largest - 112);
}

}  // namespace
