/*
 * Turns key names into set-1 scancodes and queues their bytes for the pump. It also holds the BIOS
 * handler that, until the game hooks interrupt 9, reads those bytes from port 60h and decodes them
 * into ASCII and scan pairs for the BIOS key buffer. The E0 prefix and the shift state are kept in
 * the machine's bios_keyboard between interrupts, because one key can arrive as two bytes. Bytes
 * pass through keyboard_send, then the pump, then the handler.
 */
#include "keyboard.h"

#include <cctype>
#include <charconv>
#include <string>

#include "machine.h"
#include "ports.h"

namespace pc {

namespace {

struct NamedKey {
    const char* name;
    uint8_t code;
    bool extended;
};

// Names match case-insensitively and the first match wins. Grey keys reuse base codes (Up is 0x48
// like KP8) and differ only by the extended flag.
constexpr NamedKey kKeys[] = {
    {"Esc", 0x01, false},   {"1", 0x02, false},     {"2", 0x03, false},      {"3", 0x04, false},
    {"4", 0x05, false},     {"5", 0x06, false},     {"6", 0x07, false},      {"7", 0x08, false},
    {"8", 0x09, false},     {"9", 0x0A, false},     {"0", 0x0B, false},      {"Minus", 0x0C, false},
    {"Equals", 0x0D, false}, {"Backspace", 0x0E, false}, {"Tab", 0x0F, false}, {"Q", 0x10, false},
    {"W", 0x11, false},     {"E", 0x12, false},     {"R", 0x13, false},      {"T", 0x14, false},
    {"Y", 0x15, false},     {"U", 0x16, false},     {"I", 0x17, false},      {"O", 0x18, false},
    {"P", 0x19, false},     {"LeftBracket", 0x1A, false}, {"RightBracket", 0x1B, false},
    {"Enter", 0x1C, false}, {"LCtrl", 0x1D, false}, {"A", 0x1E, false},      {"S", 0x1F, false},
    {"D", 0x20, false},     {"F", 0x21, false},     {"G", 0x22, false},      {"H", 0x23, false},
    {"J", 0x24, false},     {"K", 0x25, false},     {"L", 0x26, false},      {"Semicolon", 0x27, false},
    {"Quote", 0x28, false}, {"Backquote", 0x29, false}, {"LShift", 0x2A, false}, {"Backslash", 0x2B, false},
    {"Z", 0x2C, false},     {"X", 0x2D, false},     {"C", 0x2E, false},      {"V", 0x2F, false},
    {"B", 0x30, false},     {"N", 0x31, false},     {"M", 0x32, false},      {"Comma", 0x33, false},
    {"Period", 0x34, false}, {"Slash", 0x35, false}, {"RShift", 0x36, false}, {"KPMultiply", 0x37, false},
    {"LAlt", 0x38, false},  {"Space", 0x39, false}, {"CapsLock", 0x3A, false}, {"F1", 0x3B, false},
    {"F2", 0x3C, false},    {"F3", 0x3D, false},    {"F4", 0x3E, false},     {"F5", 0x3F, false},
    {"F6", 0x40, false},    {"F7", 0x41, false},    {"F8", 0x42, false},     {"F9", 0x43, false},
    {"F10", 0x44, false},   {"NumLock", 0x45, false}, {"ScrollLock", 0x46, false}, {"KP7", 0x47, false},
    {"KP8", 0x48, false},   {"KP9", 0x49, false},   {"KPMinus", 0x4A, false}, {"KP4", 0x4B, false},
    {"KP5", 0x4C, false},   {"KP6", 0x4D, false},   {"KPPlus", 0x4E, false}, {"KP1", 0x4F, false},
    {"KP2", 0x50, false},   {"KP3", 0x51, false},   {"KP0", 0x52, false},    {"KPPeriod", 0x53, false},
    {"F11", 0x57, false},   {"F12", 0x58, false},
    {"KPEnter", 0x1C, true}, {"RCtrl", 0x1D, true}, {"KPDivide", 0x35, true}, {"RAlt", 0x38, true},
    {"Home", 0x47, true},   {"Up", 0x48, true},     {"PageUp", 0x49, true},  {"Left", 0x4B, true},
    {"Right", 0x4D, true},  {"End", 0x4F, true},    {"Down", 0x50, true},    {"PageDown", 0x51, true},
    {"Insert", 0x52, true}, {"Delete", 0x53, true},
};

// Casts to unsigned char because std::tolower on a negative char value is undefined.
bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Characters of the BIOS for codes 00h..39h, without and with shift.
constexpr char kPlain[] = "\0\x1b" "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./\0*\0 ";
constexpr char kShifted[] = "\0\x1b" "!@#$%^&*()_+\b\tQWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?\0*\0 ";
static_assert(sizeof(kPlain) == 0x3A + 1 && sizeof(kShifted) == 0x3A + 1);

}  // namespace

std::vector<uint8_t> key_bytes(ScanKey key, bool pressed) {
    std::vector<uint8_t> bytes;
    if (key.extended) bytes.push_back(0xE0);
    // Bit 7 marks a release, so releasing Up sends E0 C8 (0x48 | 0x80). Masking the press keeps a
    // code with bit 7 set from reading as a release.
    bytes.push_back(pressed ? uint8_t(key.code & 0x7F) : uint8_t(key.code | 0x80));
    return bytes;
}

std::optional<ScanKey> key_by_name(std::string_view name) {
    for (const auto& k : kKeys)
        if (same(name, k.name)) return ScanKey{k.code, k.extended};
    bool extended = false;
    // The prefix is stripped only when something follows it, so "e0:0x48" goes on as "0x48" with
    // the extended flag set.
    if (name.size() > 3 && same(name.substr(0, 3), "e0:")) {
        extended = true;
        name.remove_prefix(3);
    }
    if (name.size() > 2 && same(name.substr(0, 2), "0x")) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), value, 16);
        // All the digits must be consumed, and only 1..0x7F is accepted, so "0x0", "0x80" and
        // "0x1g" all give nothing.
        if (ec == std::errc() && end == name.data() + name.size() && value > 0 && value < 0x80)
            return ScanKey{static_cast<uint8_t>(value), extended};
    }
    return std::nullopt;
}

void keyboard_send(ScanKey key, bool pressed) {
    for (uint8_t b : key_bytes(key, pressed)) keyboard_send_byte(b);
}

void keyboard_send_byte(uint8_t byte) { machine().keyboard_queue.push_back(byte); }

bool bios_key_available() { return !machine().bios_keys.empty(); }

BiosKey bios_read_key() {
    auto& keys = machine().bios_keys;
    BiosKey key = keys.front();
    keys.pop_front();
    return key;
}

void bios_keyboard_handler() {
    uint8_t byte = inp(kKeyboardDataPort);
    auto& s = machine().bios_keyboard;
    // The prefix byte only arms the flag and returns before the end-of-interrupt write below; the
    // next byte clears the flag.
    if (byte == 0xE0) {
        s.extended = true;
        return;
    }
    bool extended = s.extended;
    s.extended = false;
    uint8_t code = byte & 0x7F;
    bool release = byte & 0x80;
    // Only non-extended 2Ah and 36h change shift, on press and on release alike; these keys never
    // enter the buffer.
    if (!extended && (code == 0x2A || code == 0x36)) {
        s.shift = !release;
        return;
    }
    if (release) return;
    BiosKey key{0, code};
    if (extended) {
        // Grey Enter and keypad divide keep their characters, while other grey keys get ASCII 0
        // with their scan code, for example Up becomes {0, 0x48}.
        key.ascii = code == 0x1C ? '\r' : code == 0x35 ? '/' : 0;
    } else if (code < sizeof(kPlain) - 1) {
        key.ascii = static_cast<uint8_t>(s.shift ? kShifted[code] : kPlain[code]);
    }
    // When the buffer already holds 15 keys, the new key is dropped.
    if (machine().bios_keys.size() < 15) machine().bios_keys.push_back(key);  // the BIOS buffer holds 15 keys
    // Writes the end-of-interrupt command to the PIC's command port.
    outp(kPicCommandPort, 0x20);
}

}  // namespace pc
