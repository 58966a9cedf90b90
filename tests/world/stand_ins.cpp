// Until the platform layer's start-up, pool and file primitives are part of
// the build, these small stand-ins give the level loader what it calls.
#include <cstring>

#include "pc/clib.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "platform/file_io.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "world_fixture.h"

// Holds the level buffer's machine address, which WorldTest sets in SetUp.
uint32_t level_buffer = 0;
char texture_path_buffer[20] = "TEXAS\\TEMPTEX.TEX";

// Throws instead of leaving the process, so a test can catch an exit and check for it.
[[noreturn]] void exit_to_dos() { throw drune_test::ExitToDos{}; }

// Returns 0 when the machine's malloc fails. Otherwise it returns the address of a new PoolEntry
// holding the block's address and size, which serves as the handle.
PoolHandle pool_alloc(uint32_t size) {
    uint32_t address = pc::malloc(size);
    if (!address) return 0;
    uint32_t entry = pc::program_data(sizeof(PoolEntry));
    *pc::at<PoolEntry>(entry) = {address, size};
    return entry;
}
// Frees the block and zeroes the entry's address. The entry itself stays allocated.
void pool_free(PoolHandle handle) {
    pc::free(pool_entry(handle)->address);
    pool_entry(handle)->address = 0;
}
PoolEntry* pool_entry(PoolHandle handle) { return pc::at<PoolEntry>(handle); }

// Measures the file by seeking to its end, then seeks back to the start so reads begin at byte 0.
// Returns -1 if the open fails.
int32_t file_open_sized(const char* path, uint32_t* size) {
    auto r = pc::dos_open(path, pc::kDosRead);
    if (!r.ok) return -1;
    auto h = static_cast<uint16_t>(r.value);
    *size = pc::dos_seek(h, 0, pc::kDosSeekEnd).value;
    pc::dos_seek(h, 0, pc::kDosSeekSet);
    return h;
}
bool file_read(uint16_t handle, void* buffer, uint32_t count, uint32_t* bytes_read) {
    auto r = pc::dos_read(handle, buffer, count);
    *bytes_read = r.value;
    return r.ok;
}
bool file_close(uint16_t handle) { return pc::dos_close(handle).ok; }

void load_level_textures() {}
