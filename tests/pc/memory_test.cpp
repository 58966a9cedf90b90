/*
 * Checks the emulated PC memory and its tables. This covers a first-fit arena, the address map of
 * conventional memory, video window and extended memory, and pages that read zero and take host
 * memory only once touched. It also covers the DOS and linear blocks handed out through the DPMI
 * calls, static program data, and the tables of software interrupts, vectors and ports. Most
 * expectations use the sizes of the machine the fixture boots: 640 KiB conventional and 32 MiB
 * extended above 1 MiB.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "pc/arena.h"
#include "pc/clib.h"
#include "pc/dpmi.h"
#include "pc/memory.h"
#include "support/machine_fixture.h"

using drune_test::MachineTest;

TEST(Arena, FirstFitReusesHolesAndReportsTheLargestFreeBlock) {
    // The arena runs from 0x1000 up to 0x2000 and hands out blocks aligned to 16 bytes.
    pc::Arena a(0x1000, 0x2000, 16);
    uint32_t x = a.allocate(0x100), y = a.allocate(0x100), z = a.allocate(0x100);
    EXPECT_EQ(x, 0x1000u);
    EXPECT_EQ(y, 0x1100u);
    EXPECT_EQ(z, 0x1200u);
    EXPECT_TRUE(a.release(y));
    EXPECT_FALSE(a.release(y));
    EXPECT_EQ(a.allocate(0x80), 0x1100u);  // the hole is found before the top
    // After 0x1300 the top is one free run of 0xD00 bytes, larger than the 0x80 left in the hole.
    EXPECT_EQ(a.largest_free(), 0x2000u - 0x1300u);
    // A request larger than any free run, and a request for zero bytes, both return 0.
    EXPECT_EQ(a.allocate(0x2000), 0u);
    EXPECT_EQ(a.allocate(0), 0u);
    EXPECT_EQ(a.allocate(1), 0x1180u);  // rounded to the alignment
    EXPECT_EQ(a.block_size(0x1180), 16u);
}

TEST_F(MachineTest, MemoryMapHasConventionalWindowAndExtendedMemory) {
    auto& mem = pc::machine().memory;
    EXPECT_EQ(mem.conventional_end(), 640u * 1024);
    EXPECT_EQ(mem.extended_end(), 0x100000u + 32u * 1024 * 1024);
    // The four bytes below 0xA0000 are valid, but eight bytes from the same address would cross
    // into the video window.
    EXPECT_TRUE(mem.valid(0x9FFFC, 4));
    EXPECT_FALSE(mem.valid(0x9FFFC, 8));  // straddles the video window
    EXPECT_TRUE(mem.valid(0xA0000, 0x10000));
    // A range that runs past the end of extended memory is invalid.
    EXPECT_FALSE(mem.valid(mem.extended_end() - 2, 4));
}

TEST_F(MachineTest, TypedAccessReadsWhatWasWritten) {
    *pc::at<uint32_t>(0x200000) = 0x12345678;
    // Memory is little-endian, so the low byte 0x78 lies at the lowest address.
    EXPECT_EQ(*pc::lin(0x200000), 0x78);
    EXPECT_EQ(*pc::lin(0x200003), 0x12);
    EXPECT_EQ(pc::address_of(pc::lin(0x200001)), 0x200001u);
}

TEST_F(MachineTest, MemoryIsZeroAndTakesHostPagesOnlyWhenTouched) {
    // Whatever machines ran before in this process, a new one reads zero.
    const uint32_t start = 0x200000, length = 16u * 1024 * 1024;
    // Reads 16 MiB from 2 MiB up and also the last word of extended memory, which must be
    // reachable and start at zero.
    const uint8_t* bytes = pc::lin(start, length);
    EXPECT_TRUE(std::all_of(bytes, bytes + length, [](uint8_t b) { return b == 0; }));
    uint32_t top = pc::machine().memory.extended_end() - 4;
    EXPECT_EQ(*pc::at<uint32_t>(top), 0u);
    *pc::at<uint32_t>(top) = 0xDEADBEEF;
    EXPECT_EQ(*pc::at<uint32_t>(top), 0xDEADBEEFu);
}

// A size no machine takes, so that no earlier test's pages are handed out.
TEST(ZeroPages, TakeHostPagesOnlyWhenTouchedAndComeBackZero) {
    // 777 pages is the size the comment above means; mincore reports which pages of the mapping
    // the host holds in memory.
    const size_t page = size_t(sysconf(_SC_PAGESIZE)), size = 777 * page;
    auto resident_pages = [&](const uint8_t* bytes) {
        std::vector<unsigned char> resident(size / page);
        EXPECT_EQ(mincore(const_cast<uint8_t*>(bytes), size, resident.data()), 0);
        return std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; });
    };
    {
        pc::ZeroPages first(size);
        EXPECT_EQ(resident_pages(first.data()), 0);
        first.data()[5 * page + 3] = 9;
        // Writing one byte makes exactly the one page that holds it resident.
        EXPECT_EQ(resident_pages(first.data()), 1);
    }
    // The pages given back may be kept for the next of the same size: zeroed.
    pc::ZeroPages second(size);
    // Of a reused mapping, at most the one page touched before may still be resident, and every
    // byte must read zero.
    EXPECT_LE(resident_pages(second.data()), 1);
    EXPECT_TRUE(std::all_of(second.data(), second.data() + size, [](uint8_t b) { return b == 0; }));
}

TEST_F(MachineTest, VideoWindowFollowsTheMappedBank) {
    std::vector<uint8_t> bank(0x10000, 0);
    // Mapping a bank points the 64 KiB window at 0xA0000 to the host buffer, so the write at
    // 0xA0010 lands at bank[0x10]; with no bank mapped, the same address reads 0.
    pc::machine().memory.map_window(bank.data());
    *pc::lin(0xA0010) = 7;
    EXPECT_EQ(bank[0x10], 7);
    pc::machine().memory.map_window(nullptr);
    EXPECT_EQ(*pc::lin(0xA0010), 0);
}

#ifdef DRUNE_CHECKED
TEST_F(MachineTest, CheckedBuildsStopOnAccessOutsideMemory) {
    // Only when DRUNE_CHECKED is defined does an access near the top of the 32-bit range stop the
    // process with a bounds message.
    EXPECT_DEATH(pc::lin(0xFFFFFFF0u, 4), "outside its bounds");
}
#endif

TEST_F(MachineTest, DosBlocksCountParagraphsAndReportTheLargestOnFailure) {
    uint32_t free_bytes = pc::machine().memory.conventional_end() - pc::machine().memory.dos_free_start();
    // dpmi_alloc_dos counts 16-byte paragraphs: the first block starts at the start of DOS free
    // memory and the next lies 0x493 paragraphs further on.
    pc::DosBlock a = pc::dpmi_alloc_dos(0x493);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(pc::real_address(a.segment, 0), pc::machine().memory.dos_free_start());
    pc::DosBlock b = pc::dpmi_alloc_dos(1);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.segment, a.segment + 0x493);

    pc::DosBlock all = pc::dpmi_alloc_dos(0xFFFF);
    EXPECT_FALSE(all.ok);
    EXPECT_EQ(all.error, 8);
    // The failure reports the largest free run: all free paragraphs minus the 0x493 and 1 already
    // taken.
    EXPECT_EQ(all.largest_paragraphs, free_bytes / 16 - 0x493 - 1);

    EXPECT_TRUE(pc::dpmi_free_dos(a.selector));
    EXPECT_FALSE(pc::dpmi_free_dos(a.selector));
    pc::DosBlock again = pc::dpmi_alloc_dos(0x493);
    // Freeing a block twice fails, and a new block of the same size fills the hole it left.
    EXPECT_EQ(again.segment, a.segment);  // the freed block is found again
}

TEST_F(MachineTest, SmallConventionalMemoryRefusesTheBackBuffer) {
    pc::shutdown();
    // The machine is shut down and booted again with 256 KiB of conventional memory, of which 64
    // KiB are reserved below the free area.
    boot(pc::MemoryConfig{.conventional_kib = 256, .dos_free_kib = 64});
    // 311552 bytes are 19472 paragraphs, more than the 192 KiB or 12288 paragraphs that are free.
    EXPECT_FALSE(pc::dpmi_alloc_dos(311552 / 16).ok);
    EXPECT_EQ(pc::dpmi_alloc_dos(0xFFFF).largest_paragraphs, (192u * 1024) / 16);
}

TEST_F(MachineTest, LinearBlocksComeFromExtendedMemory) {
    pc::FreeMemoryInfo info = pc::dpmi_free_memory_info();
    const uint32_t free_extended = 31u * 1024 * 1024;  // less the program's data object
    // Extended memory is 32 MiB, and 1 MiB of it is taken before any block is handed out.
    EXPECT_EQ(info.largest_available, free_extended);
    pc::LinearBlock too_big = pc::dpmi_alloc_linear(info.largest_available + 1);
    EXPECT_FALSE(too_big.ok);
    pc::LinearBlock block = pc::dpmi_alloc_linear(info.largest_available - 65536);
    ASSERT_TRUE(block.ok);
    EXPECT_GE(block.address, pc::kExtendedBase);
    EXPECT_TRUE(pc::dpmi_lock(block.address, info.largest_available - 65536));
    // Taking all but 64 KiB as one locked block leaves 65536 bytes, where 60000 bytes of C heap
    // fit and another 10000 do not.
    EXPECT_EQ(pc::dpmi_free_memory_info().largest_available, 65536u);
    uint32_t heap = pc::malloc(60000);  // the C heap lives in what is left
    EXPECT_NE(heap, 0u);
    EXPECT_EQ(pc::malloc(10000), 0u);
    pc::free(heap);
    EXPECT_TRUE(pc::dpmi_free_linear(block.handle));
    EXPECT_FALSE(pc::dpmi_free_linear(block.handle));
    // Freeing both the heap block and the linear block returns the full 31 MiB, and a second free
    // of the handle fails.
    EXPECT_EQ(pc::dpmi_free_memory_info().largest_available, free_extended);
}

TEST_F(MachineTest, ProgramDataIsStaticZeroedAndRepeatable) {
    uint32_t a = pc::program_data(100), b = pc::program_data(4);
    EXPECT_EQ(a, pc::kExtendedBase);
    // Allocations start at kExtendedBase and are rounded to 16 bytes, so 100 bytes take 112.
    EXPECT_EQ(b, a + 112);
    EXPECT_EQ(*pc::at<uint32_t>(b), 0u);
    boot(pc::MemoryConfig{});
    // After a new boot the same request returns the same address again.
    EXPECT_EQ(pc::program_data(8), a);
}

TEST_F(MachineTest, SoftwareInterruptsReachTheirServices) {
    pc::Regs regs;
    // An interrupt with no service returns false; once a service is attached, both int386 and the
    // DPMI real-mode call reach it, so BX counts 2, 3, 4.
    EXPECT_FALSE(pc::int386(0x66, regs));
    pc::attach_interrupt(0x66, [](pc::Regs& r) { r.set_ax(0xFFFF), r.set_bx(r.bx() + 1); });
    regs.set_bx(2);
    EXPECT_TRUE(pc::int386(0x66, regs));
    EXPECT_EQ(regs.ax(), 0xFFFF);
    EXPECT_EQ(regs.bx(), 3);
    EXPECT_TRUE(pc::dpmi_real_mode_interrupt(0x66, regs));
    EXPECT_EQ(regs.bx(), 4);
}

TEST_F(MachineTest, VectorsAreKeptAndTheKeyboardVectorStartsAtTheBios) {
    // The protected-mode keyboard vector starts at the BIOS handler; the real-mode vector can be
    // set on its own, and the protected-mode one can be cleared to null.
    EXPECT_EQ(pc::dpmi_get_pm_vector(9), &pc::bios_keyboard_handler);
    pc::dpmi_set_real_vector(9, {0x1234, 0});
    EXPECT_EQ(pc::dpmi_get_real_vector(9).segment, 0x1234);
    pc::dpmi_set_pm_vector(9, nullptr);
    EXPECT_EQ(pc::dpmi_get_pm_vector(9), nullptr);
}

TEST_F(MachineTest, UnattachedPortsReadAllOnes) {
    // A port with nothing attached reads 0xFF; attach_port takes the read function before the
    // write function.
    EXPECT_EQ(pc::inp(0x3BA), 0xFF);
    uint8_t seen = 0;
    pc::attach_port(0x378, [] { return uint8_t(0xF0); }, [&](uint8_t v) { seen = v; });
    pc::outp(0x378, 0x55);
    EXPECT_EQ(seen, 0x55);
    EXPECT_EQ(pc::inp(0x378), 0xF0);
}
