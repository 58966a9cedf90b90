// The keyboard controller: host keys arrive as set-1 scancode bytes, which the
// pump hands one by one to whatever handler is installed on interrupt 9,
// reading them from port 60h. Until the game hooks the interrupt, the BIOS
// handler fills its key buffer, which getch reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pc {

inline constexpr uint16_t kKeyboardDataPort = 0x60;
inline constexpr uint16_t kKeyboardControlPort = 0x61;
inline constexpr uint16_t kPicCommandPort = 0x20;
inline constexpr uint8_t kKeyboardIrq = 9;

// A key of the keyboard as set 1 numbers it: grey keys carry the E0 prefix.
struct ScanKey {
    uint8_t code = 0;
    bool extended = false;
};

// The bytes a press or a release of the key sends.
std::vector<uint8_t> key_bytes(ScanKey key, bool pressed);
// A key by name ("A", "Enter", "Up", "KP8", "F1"...) or by number ("0x48",
// "e0:0x48"); nothing for an unknown name.
std::optional<ScanKey> key_by_name(std::string_view name);

// Host side: queue the bytes of a key press or release.
void keyboard_send(ScanKey key, bool pressed);
void keyboard_send_byte(uint8_t byte);

// BIOS keyboard buffer.
struct BiosKey {
    uint8_t ascii = 0;
    uint8_t scan = 0;
};
bool bios_key_available();
BiosKey bios_read_key();  // only when one is available
// The handler the BIOS leaves on interrupt 9.
void bios_keyboard_handler();

}  // namespace pc
