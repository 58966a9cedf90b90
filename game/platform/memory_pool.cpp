#include "memory_pool.h"

#include <cstring>

#include "file_io.h"
#include "pc/dpmi.h"
#include "pc/machine.h"
#include "startup.h"
#include "world/interior/level/resource_sets.h"

namespace {

constexpr uint32_t kPage = 4096;
constexpr uint32_t kPoolHeadroom = 65536;  // left to the extender and the C heap

// POOL_HANDLES and the pool's state live in the program's data, one set per machine.
struct PoolStorage {
    uint64_t generation = 0;
    uint32_t handles = 0;
    uint32_t state = 0;
};
PoolStorage storage;

void ensure_storage() {
    if (storage.generation == pc::boot_generation()) return;
    storage.generation = pc::boot_generation();
    storage.handles = pc::program_data(POOL_ENTRY_COUNT * sizeof(PoolEntry) + sizeof(PoolState));
    storage.state = storage.handles + POOL_ENTRY_COUNT * sizeof(PoolEntry);
}

PoolEntry& entry(int i) { return *pc::at<PoolEntry>(pool_handles_address() + uint32_t(i) * sizeof(PoolEntry)); }

PoolHandle handle_of(int i) { return pool_handles_address() + uint32_t(i) * sizeof(PoolEntry); }

int first_empty() {
    for (int i = 0; i < POOL_ENTRY_COUNT; ++i)
        if (entry(i).address == 0) return i;
    return -1;
}

bool freed_only(uint32_t size_word) { return (size_word & (POOL_FREED | POOL_PURGEABLE)) == POOL_FREED; }

PoolHandle take_from_top(uint32_t request) {
    PoolState& s = pool_state();
    int i = first_empty();
    if (i < 0) return 0;
    entry(i) = {s.top, request};
    s.top += request;
    s.free_bytes -= request;
    return handle_of(i);
}

// Slides the surviving blocks down from the base, in their address order.
void pack_blocks() {
    PoolState& s = pool_state();
    uint32_t position = s.base;
    while (PoolEntry* e = pool_next_block(position)) {
        uint32_t size = e->size & POOL_SIZE_MASK;
        if (e->address != position) {
            std::memmove(pc::lin(position, size), pc::lin(e->address, size), size);
            e->address = position;
        }
        position += size;
    }
    s.top = position;
    s.free_bytes = s.base + s.size_at_start - s.top;
}

}  // namespace

uint32_t pool_handles_address() {
    ensure_storage();
    return storage.handles;
}

PoolEntry* pool_entry(PoolHandle handle) {
    uint32_t base = pool_handles_address();
    if (handle < base || handle >= base + POOL_ENTRY_COUNT * sizeof(PoolEntry) || (handle - base) % sizeof(PoolEntry))
        return nullptr;
    return pc::at<PoolEntry>(handle);
}

PoolState& pool_state() {
    ensure_storage();
    return *pc::at<PoolState>(storage.state);
}

uint32_t pool_init() {
    PoolState& s = pool_state();
    uint32_t size = pc::dpmi_free_memory_info().largest_available / kPage * kPage;
    pc::LinearBlock block;
    while (size && !(block = pc::dpmi_alloc_linear(size)).ok) size -= kPage;
    if (!block.ok) return s.last_result = 0;
    pc::dpmi_free_linear(block.handle);
    // A largest block of 64 KiB or less leaves nothing for the pool.
    if (size <= kPoolHeadroom) return s.last_result = 0;
    size -= kPoolHeadroom;
    block = pc::dpmi_alloc_linear(size);
    if (!block.ok) return s.last_result = 0;
    s.base = s.top = block.address;
    s.size_at_start = s.free_bytes = size;
    s.extender_handle = block.handle;
    pc::dpmi_lock(block.address, size);
    for (int i = 0; i < POOL_ENTRY_COUNT; ++i) entry(i) = {0, 0};
    // A new pool holds no block: no slot may keep a handle of an earlier one.
    for (PoolHandle& slot : resource_slots) slot = 0;
    return s.last_result = size;
}

void pool_release() {
    PoolState& s = pool_state();
    if (s.extender_handle) pc::dpmi_free_linear(s.extender_handle);
    // Nothing may hand out memory the extender has taken back.
    for (int i = 0; i < POOL_ENTRY_COUNT; ++i) entry(i) = {0, 0};
    s = PoolState{};
}

PoolHandle pool_alloc(uint32_t size) {
    PoolState& s = pool_state();
    // A zero-size block would stop compaction from advancing; a size beyond the
    // 30 bits of the size word cannot be recorded.
    if (size == 0 || size > POOL_SIZE_MASK - 3) return s.last_result = 0;
    uint32_t request = (size + 3) & ~3u;

    int best = -1;
    uint32_t best_rest = 0;
    for (int i = 0; i < POOL_ENTRY_COUNT; ++i) {
        PoolEntry& e = entry(i);
        if (e.address == 0 || !freed_only(e.size)) continue;
        uint32_t have = e.size & POOL_SIZE_MASK;
        if (have < request) continue;
        if (have == request) {
            e.size = request;
            return s.last_result = handle_of(i);
        }
        if (best < 0 || have - request < best_rest) best = i, best_rest = have - request;
    }
    if (best >= 0) {
        int spare = first_empty();
        if (spare >= 0) {
            PoolEntry& e = entry(best);
            entry(spare) = {e.address + request, best_rest | POOL_FREED};
            e.size = request;
            return s.last_result = handle_of(best);
        }
    } else if (s.free_bytes >= request && first_empty() >= 0) {
        return s.last_result = take_from_top(request);
    }
    // Best fit splits blocks without ever merging them: in a long session
    // the remainders take every entry while the top has room. Compaction
    // empties them, as it does when the top runs short.
    pool_compact();
    if (s.free_bytes >= request) return s.last_result = take_from_top(request);
    pool_purge();
    if (s.free_bytes >= request) return s.last_result = take_from_top(request);
    return s.last_result = 0;
}

void pool_free(PoolHandle handle) {
    // A block its holder frees is no longer anyone's, even one a resource set
    // had released as purgeable: left purgeable, no best fit or compaction
    // could take it back, and the purge would only find it by chance.
    if (PoolEntry* e = pool_entry(handle); e && e->address) e->size = (e->size & ~POOL_PURGEABLE) | POOL_FREED;
}

PoolHandle pool_load_file(const char* path) {
    uint32_t size = 0;
    int32_t file = file_open_sized(path, &size);
    if (file < 0) return 0;
    auto h = static_cast<uint16_t>(file);
    PoolHandle handle = pool_alloc(size);
    if (handle) {
        uint32_t got = 0;
        uint32_t address = pool_address(handle);
        // A short read would leave a block that looks loaded but is not.
        if (!file_read(h, pc::lin(address, size), size, &got) || got != size) {
            pool_free(handle);
            handle = 0;
        }
    }
    file_close(h);
    return handle;
}

void pool_compact() {
    PoolState& s = pool_state();
    for (int i = 0; i < POOL_ENTRY_COUNT; ++i)
        if (entry(i).address && freed_only(entry(i).size)) entry(i) = {0, 0};
    if (s.base) pack_blocks();
}

void pool_purge() {
    PoolState& s = pool_state();
    for (int i = 0; i < POOL_ENTRY_COUNT; ++i) {
        PoolEntry& e = entry(i);
        if (e.address == 0 || !(e.size & POOL_FREED)) continue;
        if (e.size & POOL_PURGEABLE) {
            // The owning resource set reloads the file the next time it needs it.
            for (PoolHandle& slot : resource_slots)
                if (slot == handle_of(i)) slot = 0;
        }
        e = {0, 0};
    }
    if (s.base) pack_blocks();
}

PoolEntry* pool_next_block(uint32_t address) {
    PoolEntry* next = nullptr;
    for (int i = 0; i < POOL_ENTRY_COUNT; ++i) {
        PoolEntry& e = entry(i);
        if (e.address && e.address >= address && (!next || e.address < next->address)) next = &e;
    }
    return next;
}

uint32_t lowmem_largest() {
    pc::DosBlock block = pc::dpmi_alloc_dos(0xFFFF);
    if (block.ok) {
        pc::dpmi_free_dos(block.selector);
        return 0xFFFFu * 16;
    }
    return uint32_t(block.largest_paragraphs) * 16;
}

uint32_t lowmem_alloc(uint32_t bytes) {
    uint32_t paragraphs = bytes / 16 + (bytes % 16 != 0);
    pc::DosBlock block;
    if (paragraphs <= 0xFFFF) block = pc::dpmi_alloc_dos(static_cast<uint16_t>(paragraphs));
    if (!block.ok) exit_to_dos();
    uint32_t address = uint32_t(block.segment) * 16;
    pc::dpmi_lock(address, bytes);
    return address;
}
