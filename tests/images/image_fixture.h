// A PC with a back buffer and blocks of bytes placed in its memory, with pool
// entries that refer to them.
#pragma once

#include <cstring>
#include <vector>

#include "pc/clib.h"
#include "platform/blit_target.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "support/machine_fixture.h"

namespace drune_test {

class ImageTest : public MachineTest {
protected:
    static constexpr uint32_t kGuard = 4096;  // bytes around the back buffer that must stay untouched
    static constexpr uint8_t kGuardValue = 0xEE;
    static constexpr uint8_t kBackground = 0x77;

    void SetUp() override {
        MachineTest::SetUp();
        guarded_ = pc::malloc(BACK_BUFFER_SIZE + 2 * kGuard);
        std::memset(pc::lin(guarded_, BACK_BUFFER_SIZE + 2 * kGuard), kGuardValue, BACK_BUFFER_SIZE + 2 * kGuard);
        back_buffer = guarded_ + kGuard;
        std::memset(pc::lin(back_buffer, BACK_BUFFER_SIZE), kBackground, BACK_BUFFER_SIZE);
    }
    void TearDown() override {
        back_buffer = 0;
        MachineTest::TearDown();
    }

    // Copies bytes into PC memory; `slack` more bytes follow, filled with `fill`.
    uint32_t place(const std::vector<uint8_t>& bytes, uint32_t slack = 0, uint8_t fill = 0) {
        uint32_t size = static_cast<uint32_t>(bytes.size());
        uint32_t address = pc::malloc(size + slack + 1);
        std::memset(pc::lin(address, size + slack + 1), fill, size + slack + 1);
        if (size) std::memcpy(pc::lin(address, size), bytes.data(), size);
        return address;
    }
    // A pool entry of the block, as the pool would hold it (sizes in multiples of 4).
    PoolHandle handle_of(uint32_t address, uint32_t size, uint32_t flags = 0) {
        PoolHandle handle = pc::program_data(sizeof(PoolEntry));
        *pc::at<PoolEntry>(handle) = {address, size | flags};
        return handle;
    }
    PoolHandle load(const std::vector<uint8_t>& bytes) {
        uint32_t size = (static_cast<uint32_t>(bytes.size()) + 3) & ~3u;
        return handle_of(place(bytes, size - static_cast<uint32_t>(bytes.size())), size);
    }

    uint8_t pixel(int x, int y) { return *pc::lin(back_buffer + y * 640 + x); }
    std::vector<uint8_t> row(int x, int y, int n) {
        const uint8_t* p = pc::lin(back_buffer + y * 640 + x, n);
        return std::vector<uint8_t>(p, p + n);
    }
    bool guards_intact() {
        const uint8_t* before = pc::lin(guarded_, kGuard);
        const uint8_t* after = pc::lin(back_buffer + BACK_BUFFER_SIZE, kGuard);
        for (uint32_t i = 0; i < kGuard; ++i)
            if (before[i] != kGuardValue || after[i] != kGuardValue) return false;
        return true;
    }
    // Pixels of the back buffer that differ from the background.
    int changed_pixels() {
        const uint8_t* p = pc::lin(back_buffer, BACK_BUFFER_SIZE);
        int n = 0;
        for (uint32_t i = 0; i < BACK_BUFFER_SIZE; ++i) n += p[i] != kBackground;
        return n;
    }

    uint32_t guarded_ = 0;
};

}  // namespace drune_test
