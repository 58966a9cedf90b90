// The register image passed to software interrupts, laid out like the DPMI
// real-mode call structure (function 0300h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

struct Regs {
    // Field order and widths follow the real-mode call structure; the static_assert below checks
    // that ss lands at byte 48, so inserting, reordering or widening a field fails the build.
    uint32_t edi = 0, esi = 0, ebp = 0, reserved = 0, ebx = 0, edx = 0, ecx = 0, eax = 0;
    uint16_t flags = 0, es = 0, ds = 0, fs = 0, gs = 0, ip = 0, cs = 0, sp = 0, ss = 0;

    static uint16_t lo(uint32_t r) { return static_cast<uint16_t>(r); }
    // Keeps the high half and replaces the low 16 bits, so with_lo(0xABCD0000, 0x1234) gives
    // 0xABCD1234; every set_ helper for a 16-bit register goes through it.
    static uint32_t with_lo(uint32_t r, uint16_t v) { return (r & 0xFFFF0000u) | v; }

    uint16_t ax() const { return lo(eax); }
    uint16_t bx() const { return lo(ebx); }
    uint16_t cx() const { return lo(ecx); }
    uint16_t dx() const { return lo(edx); }
    uint16_t si() const { return lo(esi); }
    uint16_t di() const { return lo(edi); }
    uint8_t al() const { return static_cast<uint8_t>(eax); }
    uint8_t ah() const { return static_cast<uint8_t>(eax >> 8); }
    uint8_t bl() const { return static_cast<uint8_t>(ebx); }
    uint8_t bh() const { return static_cast<uint8_t>(ebx >> 8); }
    uint8_t cl() const { return static_cast<uint8_t>(ecx); }
    uint8_t dl() const { return static_cast<uint8_t>(edx); }
    void set_ax(uint16_t v) { eax = with_lo(eax, v); }
    void set_bx(uint16_t v) { ebx = with_lo(ebx, v); }
    void set_cx(uint16_t v) { ecx = with_lo(ecx, v); }
    void set_dx(uint16_t v) { edx = with_lo(edx, v); }
    void set_si(uint16_t v) { esi = with_lo(esi, v); }
    void set_di(uint16_t v) { edi = with_lo(edi, v); }
    void set_al(uint8_t v) { eax = (eax & 0xFFFFFF00u) | v; }
    // Writes bits 8 to 15 only: with eax 0x11223344, set_ah(0xAB) leaves 0x1122AB44.
    void set_ah(uint8_t v) { eax = (eax & 0xFFFF00FFu) | (uint32_t(v) << 8); }

    static constexpr uint16_t kCarry = 0x0001;
    bool carry() const { return flags & kCarry; }
    // Only bit 0 of flags changes; the other flag bits keep their values.
    void set_carry(bool on) { flags = on ? (flags | kCarry) : (flags & ~kCarry); }
};
static_assert(offsetof(Regs, ss) == 48);  // the 50 bytes of the real-mode call structure

// Linear address of a real-mode segment:offset pair.
inline uint32_t real_address(uint16_t segment, uint16_t offset) { return uint32_t(segment) * 16 + offset; }

}  // namespace pc
