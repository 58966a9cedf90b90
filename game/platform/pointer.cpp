// The mouse: polled by the tick, queued as clicks, drawn as the pointer on the
// display page being shown.
#include <algorithm>

#include "interrupt_record.h"
#include "pc/dpmi.h"
#include "video.h"

namespace {

constexpr uint8_t kMouseInterrupt = 0x33;
constexpr uint16_t kLeft = 0x0001;
constexpr uint16_t kRight = 0x0200;
constexpr uint16_t kRightClick = 0x8000;

void queue_click(SharedIrqRecord& r, uint16_t x, uint16_t y) {
    if (r.click_count >= CLICK_QUEUE_BYTES) return;
    r.click_queue[(r.click_head % CLICK_QUEUE_BYTES) / 4] = ClickEntry{x, y};
    r.click_head += 4;
    r.click_count += 4;
}

// Walks the pointer's 20 rows on the page being shown, starting at `offset`
// in the page: selects the banks as it goes (a row may run over the end of
// the window into the next bank) and hands each pixel's place to `pixel`.
template <class PixelFn>
void walk_pointer(uint32_t offset, PixelFn pixel) {
    SharedIrqRecord& r = irq_record();
    uint16_t bank = uint16_t((r.draw_page ^ PAGE_BANKS) + offset / BANK_SIZE);
    if (bank != r.bank) {
        r.bank = bank;
        video.bank_routine();
    }
    uint32_t position = offset % BANK_SIZE;
    auto advance = [&](uint32_t bytes) {
        position += bytes;
        if (position >= BANK_SIZE) {
            position -= BANK_SIZE;
            r.bank += 1;
            video.bank_routine();
        }
    };
    for (int row = 0; row < POINTER_HEIGHT; ++row) {
        for (int column = 0; column < POINTER_WIDTH; ++column) {
            pixel(row * POINTER_WIDTH + column, pc::lin(video.window_base + position));
            advance(1);
        }
        advance(SCREEN_WIDTH - POINTER_WIDTH);
    }
}

}  // namespace

void poll_pointer() {
    SharedIrqRecord& r = irq_record();
    // The game polls only after it found a driver; should no service answer
    // at all, nothing moves and no button is held.
    pc::Regs regs;
    regs.set_ax(0x05);
    uint16_t state = pc::int386(kMouseInterrupt, regs) ? regs.ax() : 0;
    bool left = state & 1;
    bool right = state & 6;  // the middle button counts as right

    regs = pc::Regs{};
    regs.set_ax(0x0B);
    if (!pc::int386(kMouseInterrupt, regs)) regs = pc::Regs{};
    int32_t x = int32_t(r.pointer_x) + 2 * int16_t(regs.cx());
    int32_t y = int32_t(r.pointer_y) + 2 * int16_t(regs.dx());
    x = std::clamp<int32_t>(x, 0, POINTER_X_MAX);
    y = std::clamp<int32_t>(y, 0, POINTER_Y_MAX);
    r.pointer_x = uint16_t(x & ~1);
    r.pointer_y = uint16_t(y);

    uint16_t buttons = uint16_t((left ? kLeft : 0) | (right ? kRight : 0));
    uint16_t old = r.buttons;
    if (buttons == old) return;
    r.drawn_x = 0xFFFF;  // the image may change
    r.buttons = buttons;
    if ((buttons ^ old) & kLeft) {
        if (buttons & kLeft) queue_click(r, r.pointer_x, r.pointer_y);
    } else if (buttons & kRight) {
        queue_click(r, r.pointer_x, uint16_t(r.pointer_y | kRightClick));
    }
}

void pointer_draw() {
    SharedIrqRecord& r = irq_record();
    RealModeObject& object = real_mode_object();
    uint32_t offset = uint32_t(r.pointer_y) * SCREEN_WIDTH + r.pointer_x;
    object.pointer_save.offset = offset;
    const uint8_t* image = object.pointer_image[r.buttons != 0 ? 1 : 0];
    uint8_t* save = object.pointer_save.pixels;
    walk_pointer(offset, [&](int i, uint8_t* screen) {
        save[i] = *screen;
        if (image[i] != 0) *screen = image[i];
    });
}

void pointer_restore() {
    RealModeObject& object = real_mode_object();
    const uint8_t* save = object.pointer_save.pixels;
    // The offset comes back from the record; keep the walk on the page.
    uint32_t offset = std::min<uint32_t>(object.pointer_save.offset,
                                         uint32_t(POINTER_Y_MAX) * SCREEN_WIDTH + POINTER_X_MAX);
    walk_pointer(offset, [&](int i, uint8_t* screen) { *screen = save[i]; });
}

void pointer_update() {
    SharedIrqRecord& r = irq_record();
    if (r.pointer_y == r.drawn_y && r.pointer_x == r.drawn_x) return;
    r.drawn_y = r.pointer_y;
    r.drawn_x = r.pointer_x;
    wait_retrace_start(retrace_status_port());
    uint16_t bank = r.bank;
    pointer_restore();
    pointer_draw();
    if (r.bank != bank) {
        r.bank = bank;
        video.bank_routine();
    }
}

void pointer_draw_locked() {
    SharedIrqRecord& r = irq_record();
    r.drawn_y = r.pointer_y;
    r.drawn_x = r.pointer_x;
    pointer_draw();
}

bool click_pop(Click* click) {
    SharedIrqRecord& r = irq_record();
    // Counts of other than 4, 8 ... 32 bytes do not occur; one above the
    // queue's size still reads inside it.
    auto take = [click](const ClickEntry* queue, uint32_t head, uint32_t count) {
        const ClickEntry& entry = queue[((head - count) % CLICK_QUEUE_BYTES) / 4];
        click->x = entry.x;
        click->y = entry.y;
        return count - std::min<uint32_t>(count, 4);
    };
    if (r.hot_count != 0) {
        r.hot_count = take(r.hot_queue, r.hot_head, r.hot_count);
        return true;
    }
    if (r.click_count != 0) {
        r.click_count = take(r.click_queue, r.click_head, r.click_count);
        return true;
    }
    return false;
}

void click_push(uint16_t x, uint16_t y) {
    SharedIrqRecord& r = irq_record();
    if (r.hot_count >= CLICK_QUEUE_BYTES) return;
    r.hot_queue[(r.hot_head % CLICK_QUEUE_BYTES) / 4] = ClickEntry{x, y};
    r.hot_head += 4;
    r.hot_count += 4;
}

void click_in_rect(const HotZone& zone) {
    SharedIrqRecord& r = irq_record();
    if (r.buttons == 0) return;
    if (r.pointer_x < zone.x_min || r.pointer_x > zone.x_max || r.pointer_y < zone.y_min || r.pointer_y > zone.y_max)
        return;
    click_push(r.pointer_x, r.pointer_y);
}

int32_t c_poll_click() {
    Click click;
    if (!click_pop(&click)) return -1;
    return int32_t(uint32_t(click.x) << 16 | click.y);
}
