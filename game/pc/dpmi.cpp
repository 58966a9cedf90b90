/*
 * Answers DPMI requests from the machine's state. Conventional memory blocks come from dos_arena
 * in 16-byte paragraphs and are named by their segment, which also serves as their selector.
 * Linear blocks come from extended_arena in whole 4096-byte pages and are named by a counter
 * handle mapped to their address. The free-memory figures are all derived from the extended arena.
 * Interrupt calls go to the service attached for their number, and the vector calls only read and
 * write the machine's vector tables.
 */
#include "dpmi.h"

#include <algorithm>

#include "machine.h"

namespace pc {

namespace {
// Reported with the size of the largest free block when an allocation fails.
constexpr uint16_t kDosInsufficientMemory = 8;
constexpr uint32_t kPage = 4096;
}

DosBlock dpmi_alloc_dos(uint16_t paragraphs) {
    auto& m = machine();
    DosBlock block;
    // A request for zero paragraphs fails without asking the arena; 0x100 paragraphs asks for 4096
    // bytes.
    uint32_t address = paragraphs ? m.dos_arena.allocate(uint32_t(paragraphs) * 16) : 0;
    if (address == 0) {
        block.error = kDosInsufficientMemory;
        // The largest free block in paragraphs, capped at 0xFFFF so it fits the 16-bit field.
        block.largest_paragraphs = static_cast<uint16_t>(std::min<uint32_t>(m.dos_arena.largest_free() / 16, 0xFFFF));
        return block;
    }
    block.ok = true;
    // An arena address of 0x20000 gives segment 0x2000.
    block.segment = static_cast<uint16_t>(address / 16);
    block.selector = block.segment;  // one selector per block; the segment is unique
    return block;
}

// The selector times 16 gives back the block's arena address.
bool dpmi_free_dos(uint16_t selector) { return machine().dos_arena.release(uint32_t(selector) * 16); }

FreeMemoryInfo dpmi_free_memory_info() {
    auto& m = machine();
    FreeMemoryInfo info;
    info.largest_available = m.extended_arena.largest_free();
    // Locked and unlocked pages are reported alike.
    info.max_unlocked_pages = info.largest_available / kPage;
    info.max_locked_pages = info.max_unlocked_pages;
    info.linear_space_pages = (m.extended_arena.end() - m.extended_arena.base()) / kPage;
    info.total_unlocked_pages = m.extended_arena.total_free() / kPage;
    info.free_pages = info.total_unlocked_pages;
    info.total_physical_pages = info.linear_space_pages;
    info.free_linear_pages = info.total_unlocked_pages;
    return info;
}

LinearBlock dpmi_alloc_linear(uint32_t bytes) {
    auto& m = machine();
    LinearBlock block;
    // The upper bound keeps the rounding below from overflowing 32 bits; 5000 bytes rounds up to
    // 8192.
    if (bytes == 0 || bytes > 0xFFFFFFFFu - kPage) return block;
    uint32_t address = m.extended_arena.allocate((bytes + kPage - 1) / kPage * kPage);
    if (address == 0) return block;
    block.ok = true;
    block.address = address;
    // Handles come from a counter that only grows here, so a freed handle is not given out again.
    block.handle = m.next_linear_handle++;
    m.linear_handles[block.handle] = address;
    return block;
}

bool dpmi_free_linear(uint32_t handle) {
    auto& m = machine();
    auto it = m.linear_handles.find(handle);
    if (it == m.linear_handles.end()) return false;
    // The handle is removed whatever the arena's release reports.
    m.extended_arena.release(it->second);
    m.linear_handles.erase(it);
    return true;
}

// Locking only checks that the range lies inside the machine's memory.
bool dpmi_lock(uint32_t address, uint32_t bytes) { return machine().memory.valid(address, bytes); }

void attach_interrupt(uint8_t number, InterruptService service) { machine().services[number] = std::move(service); }

// Real-mode interrupts use the same services as int386.
bool dpmi_real_mode_interrupt(uint8_t number, Regs& regs) { return int386(number, regs); }

bool int386(uint8_t number, Regs& regs) {
    auto& service = machine().services[number];
    // False when no service is attached for this number.
    if (!service) return false;
    service(regs);
    return true;
}

RealVector dpmi_get_real_vector(uint8_t number) { return machine().real_vectors[number]; }
void dpmi_set_real_vector(uint8_t number, RealVector vector) { machine().real_vectors[number] = vector; }
IrqHandler dpmi_get_pm_vector(uint8_t number) { return machine().pm_vectors[number]; }
void dpmi_set_pm_vector(uint8_t number, IrqHandler handler) { machine().pm_vectors[number] = handler; }

}  // namespace pc
