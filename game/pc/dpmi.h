// The DPMI 0.9 services of the DOS extender (INT 31h) that the game uses,
// and the software-interrupt dispatch to the BIOS and driver models.
#pragma once

#include <cstdint>
#include <functional>

#include "registers.h"

namespace pc {

// 0100h: allocate DOS memory. On failure `largest_paragraphs` is the largest
// block available and `error` is DOS error 8 (insufficient memory).
struct DosBlock {
    bool ok = false;
    uint16_t segment = 0;
    uint16_t selector = 0;
    uint16_t largest_paragraphs = 0;
    uint16_t error = 0;
};
DosBlock dpmi_alloc_dos(uint16_t paragraphs);
bool dpmi_free_dos(uint16_t selector);  // 0101h

// 0500h: the free-memory information block (48 bytes in the original; the
// game reads the first field, the largest available block in bytes).
struct FreeMemoryInfo {
    uint32_t largest_available = 0;
    uint32_t max_unlocked_pages = 0;
    uint32_t max_locked_pages = 0;
    uint32_t linear_space_pages = 0;
    uint32_t total_unlocked_pages = 0;
    uint32_t free_pages = 0;
    uint32_t total_physical_pages = 0;
    uint32_t free_linear_pages = 0;
    uint32_t paging_file_pages = 0;
    uint32_t reserved[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
};
static_assert(sizeof(FreeMemoryInfo) == 48);
FreeMemoryInfo dpmi_free_memory_info();

// 0501h / 0502h: linear memory blocks in extended memory.
struct LinearBlock {
    bool ok = false;
    uint32_t address = 0;
    uint32_t handle = 0;
};
LinearBlock dpmi_alloc_linear(uint32_t bytes);
bool dpmi_free_linear(uint32_t handle);

// 0600h: lock a linear region (always succeeds for memory that exists).
bool dpmi_lock(uint32_t address, uint32_t bytes);

// A BIOS or driver model answering a software interrupt.
using InterruptService = std::function<void(Regs&)>;
void attach_interrupt(uint8_t number, InterruptService service);

// 0300h: simulate a real-mode interrupt; buffers are named by segment:offset.
// False when no service answers the interrupt.
bool dpmi_real_mode_interrupt(uint8_t number, Regs& regs);
// A software interrupt issued in protected mode (int386).
bool int386(uint8_t number, Regs& regs);

// Hardware interrupt vectors (0200h/0201h real mode, 0204h/0205h protected
// mode). Protected-mode handlers are host routines; real-mode vectors are
// only kept, as nothing here runs in real mode.
using IrqHandler = void (*)();
struct RealVector {
    uint16_t segment = 0;
    uint16_t offset = 0;
};
RealVector dpmi_get_real_vector(uint8_t number);
void dpmi_set_real_vector(uint8_t number, RealVector vector);
IrqHandler dpmi_get_pm_vector(uint8_t number);
void dpmi_set_pm_vector(uint8_t number, IrqHandler handler);

}  // namespace pc
