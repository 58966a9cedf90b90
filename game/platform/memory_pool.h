// The memory pool of movable blocks reached through handles, and DOS memory.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int POOL_ENTRY_COUNT = 64;

// One block of the pool. Lives in PC memory; a handle is the entry's linear address.
struct PoolEntry {
    uint32_t address;  // 0: the entry is empty
    uint32_t size;     // bits 0-29 size, bit 31 freed, bit 30 purgeable
};
static_assert(sizeof(PoolEntry) == 8);
static_assert(offsetof(PoolEntry, size) == 4);

inline constexpr uint32_t POOL_FREED = 0x80000000u;
inline constexpr uint32_t POOL_PURGEABLE = 0x40000000u;
inline constexpr uint32_t POOL_SIZE_MASK = 0x3FFFFFFFu;

using PoolHandle = uint32_t;  // linear address of the entry in POOL_HANDLES; 0 = none

struct PoolState {
    uint32_t base;
    uint32_t size_at_start;
    uint32_t top;
    uint32_t free_bytes;
    uint32_t extender_handle;
    uint32_t last_result;
};
static_assert(sizeof(PoolState) == 24);

// The table of 64 entries and the pool's state, in the program's data.
uint32_t pool_handles_address();  // linear address of POOL_HANDLES
PoolEntry* pool_entry(PoolHandle handle);
PoolState& pool_state();

uint32_t pool_init();
void pool_release();
PoolHandle pool_alloc(uint32_t size);
void pool_free(PoolHandle handle);
PoolHandle pool_load_file(const char* path);
void pool_compact();
void pool_purge();
PoolEntry* pool_next_block(uint32_t address);
// The block's current address (reread after anything that may allocate).
inline uint32_t pool_address(PoolHandle handle) { return pool_entry(handle)->address; }

uint32_t lowmem_largest();
uint32_t lowmem_alloc(uint32_t bytes);  // takes the exit path when DOS memory runs out
