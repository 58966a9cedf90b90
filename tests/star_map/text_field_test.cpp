// The text field: key sequences to buffer, cursor and result.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "star_map_fixture.h"
#include "world/screens/text_field.h"

namespace drune_test {
namespace {

// Scan codes.
constexpr uint8_t kEsc = 1, kBackspace = 14, kEnter = 28, kCapsLock = 58, kHome = 71, kLeft = 75, kRight = 77,
                  kEnd = 79, kInsert = 82, kDelete = 83, kF1 = 59;
// Letter keys and the codes the table gives them.
constexpr uint8_t kKeyA = 30;   // 0x46
constexpr uint8_t kKeyW = 17;   // 0x43
constexpr uint8_t kKey1 = 2;    // 0x31
constexpr uint8_t kSpace = 57;  // 0x20

// The text must be at most 15 characters; the rest is spaces, and byte 15 is the terminator the
// editor keeps.
void set_buffer(const std::string& text) {
    std::memset(text_field_buffer, ' ', 15);
    std::memcpy(text_field_buffer, text.data(), text.size());
    text_field_buffer[15] = 0;
}
std::string buffer() { return std::string(text_field_buffer, 15); }
// Pads to the 15 bytes buffer() returns, so text must be at most 15 long.
std::string padded(const std::string& text) { return text + std::string(15 - text.size(), ' '); }

// The result starts at 1, so a run with no keys reports the field as still being edited.
struct Typed {
    int32_t result = 1;  // 1: still editing
    TextFieldState state;
};
// One TextFieldState carries the cursor across the keys. The loop stops at the first result other
// than 1, so keys after an accept or cancel are never applied.
Typed type(const std::vector<uint8_t>& keys) {
    Typed run;
    for (uint8_t k : keys) {
        run.result = text_field_key(k, 15, run.state);
        if (run.result != 1) break;
    }
    return run;
}

// text_field_insert outlasts an edit, so each test starts it in insert mode rather than inherit
// the last test's setting.
class TextFieldTest : public StarMapTest {
protected:
    void SetUp() override {
        StarMapTest::SetUp();
        text_field_insert = true;
    }
};

// Checks mapped control keys, the second Enter at 114, the four letter and space values, and 113 →
// 0x2E. F1, 0 and 127 map to TEXT_KEY_IGNORED.
TEST_F(TextFieldTest, TheTableHoldsItsControlsAndCharacters) {
    const std::pair<uint8_t, uint8_t> entries[] = {{kEsc, TEXT_KEY_ESCAPE},
                                                   {kBackspace, TEXT_KEY_BACKSPACE},
                                                   {kEnter, TEXT_KEY_ENTER},
                                                   {114, TEXT_KEY_ENTER},
                                                   {kCapsLock, TEXT_KEY_CASE},
                                                   {kHome, TEXT_KEY_HOME},
                                                   {kEnd, TEXT_KEY_END},
                                                   {kInsert, TEXT_KEY_INSERT},
                                                   {kDelete, TEXT_KEY_DELETE},
                                                   {kKeyA, 0x46},
                                                   {kKeyW, 0x43},
                                                   {kKey1, 0x31},
                                                   {kSpace, 0x20},
                                                   {113, 0x2E},
                                                   {kF1, TEXT_KEY_IGNORED},
                                                   {0, TEXT_KEY_IGNORED},
                                                   {127, TEXT_KEY_IGNORED}};
    for (auto [scan, value] : entries) EXPECT_EQ(TEXT_KEY_TABLE[scan], value) << int(scan);
    // No key gives S (53h).
    for (uint8_t v : TEXT_KEY_TABLE) EXPECT_NE(v, 0x53);
}

// The cursor starts at 0. Inserting W (0x43, C) into "FC" gives "CFC" with the cursor at 1;
// overwriting gives "CC". A full field in insert mode overwrites at the cursor instead of pushing
// a letter out. At cursor 15, typing and Delete do nothing. Esc clears a non-empty field and keeps
// editing, while Esc on an empty field cancels. Caps Lock turns F into f and leaves 1 as it is.
TEST_F(TextFieldTest, KeySequences) {
    struct Case {
        const char* what;
        std::string before;
        bool insert;
        std::vector<uint8_t> keys;
        std::string after;
        int32_t cursor;
        int32_t result;
    };
    const Case cases[] = {
        {"typing", "", true, {kKeyA, kKeyW, kKey1}, "FC1", 3, 1},
        {"insert before the end", "FC", true, {kKeyW}, "CFC", 1, 1},
        {"overwrite", "FC", false, {kKeyW}, "CC", 1, 1},
        {"full field in insert mode overwrites", "ABCDEFGHIJKLMNO", true, {kRight, kKeyA}, "AFCDEFGHIJKLMNO", 2, 1},
        {"typing at the limit does nothing", "ABCDEFGHIJKLMNO", true, {kEnd, kKeyA}, "ABCDEFGHIJKLMNO", 15, 1},
        {"backspace at 0", "AB", true, {kBackspace}, "AB", 0, 1},
        {"backspace", "AB", true, {kRight, kBackspace}, "B", 0, 1},
        {"delete at the limit", "ABCDEFGHIJKLMNO", true, {kEnd, kDelete}, "ABCDEFGHIJKLMNO", 15, 1},
        {"delete", "ABC", true, {kDelete}, "BC", 0, 1},
        {"home and end", "ABC", true, {kEnd, kLeft, kHome, kRight, kRight}, "ABC", 2, 1},
        {"end of an empty text", "", true, {kEnd}, "", 0, 1},
        {"left at 0", "", true, {kLeft}, "", 0, 1},
        {"right to the limit", "", true, std::vector<uint8_t>(20, kRight), "", 15, 1},
        {"ignored keys", "A", true, {kF1, 0}, "A", 0, 1},
        {"Esc clears", "ABC", true, {kRight, kEsc}, "", 0, 1},
        {"Esc twice cancels", "ABC", true, {kEsc, kEsc}, "", 0, TEXT_FIELD_CANCEL},
        {"Esc on an empty field cancels", "", true, {kEsc}, "", 0, TEXT_FIELD_CANCEL},
        {"Enter accepts", "AB", true, {kKeyA, kEnter}, "FAB", 1, TEXT_FIELD_ACCEPT},
        {"Caps Lock toggles letters only", "", true, {kCapsLock, kKeyA, kKey1, kCapsLock, kKeyW}, "f1C", 3, 1},
    };
    for (const Case& c : cases) {
        set_buffer(c.before);
        text_field_insert = c.insert;
        Typed run = type(c.keys);
        EXPECT_EQ(buffer(), padded(c.after)) << c.what;
        EXPECT_EQ(run.state.cursor, c.cursor) << c.what;
        EXPECT_EQ(run.result, c.result) << c.what;
    }
}

// text_field_edit reads the queued keys. Insert turned off in the first edit stays off for the
// second, while Caps Lock from the first does not carry over, so A types a capital F over the A of
// "AB".
TEST_F(TextFieldTest, InsertIsToggledAndKeptBetweenEditsWhileTheCaseStartsOver) {
    set_font(FONT_12X22);
    set_buffer("");
    press_keys({kInsert, kCapsLock, kEnter});
    EXPECT_EQ(text_field_edit(100, 100, 15, text_field_no_callback), TEXT_FIELD_ACCEPT);
    EXPECT_FALSE(text_field_insert);
    set_buffer("AB");
    press_keys({kKeyA, kEnter});
    EXPECT_EQ(text_field_edit(100, 100, 15, text_field_no_callback), TEXT_FIELD_ACCEPT);
    EXPECT_EQ(buffer(), padded("FB"));  // overwritten, in capitals
    EXPECT_EQ(text_field_buffer[15], 0);
}

// Counts the callback's runs and records the field's first character at each one.
int calls = 0;
std::string seen;
void count_call() {
    ++calls;
    seen += text_field_buffer[0];
}

// Runs with the field empty (' '), after A ('F'), after F1 ('F'), after W, which inserts at cursor
// 1 and leaves 'F' first, and after the first Esc, which clears the field (' '). The second Esc
// cancels and runs no callback, which gives five calls and " FFF ".
TEST_F(TextFieldTest, TheCallbackRunsBeforeTheFirstKeyAndAfterEveryKey) {
    set_font(FONT_12X22);
    set_buffer("");
    calls = 0;
    seen.clear();
    press_keys({kKeyA, kF1, kKeyW, kEsc, kEsc});
    EXPECT_EQ(text_field_edit(100, 100, 15, count_call), TEXT_FIELD_CANCEL);
    EXPECT_EQ(calls, 5);  // before the first key, then after the four that do not end the edit
    EXPECT_EQ(seen, " FFF ");
}

// The field at (100, 100) clears 192 pixels, 16 widths of the 12-pixel font, and nothing outside
// them. After Right, the cursor cell covers the second character; its pixels have 3 as their high
// nibble, which row 110 counts.
TEST_F(TextFieldTest, TheFieldAndItsCursorCellAreDrawn) {
    set_font(FONT_12X22);
    set_buffer("AB");
    std::memset(back(0, 0), 0x55, 640 * 200);
    press_keys({kRight, kEnter});
    ASSERT_EQ(text_field_edit(100, 100, 15, text_field_no_callback), TEXT_FIELD_ACCEPT);
    // The 192 pixels of the field were cleared, past them nothing changed.
    EXPECT_EQ(pixel(100 + 191, 100), 0);
    EXPECT_EQ(pixel(100 + 192, 100), 0x55);
    EXPECT_EQ(pixel(99, 100), 0x55);
    // Text in 7Ch; the cursor cell over the second character: (p AND 0Fh) OR 38h.
    EXPECT_GT(count(100, 100, 120, 121, 0x7C), 0);
    int cursor_cells = 0;
    for (int x = 100; x < 140; ++x) cursor_cells += (pixel(x, 110) & 0xF0) == 0x30;
    EXPECT_GT(cursor_cells, 3);
}

}  // namespace
}  // namespace drune_test
