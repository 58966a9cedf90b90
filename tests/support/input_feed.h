// Keys and clicks that reach the interrupt record one every few ticks, as the
// keyboard handler and the mouse driver would, while a screen waits for them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "pc/pump.h"
#include "platform/interrupt_record.h"

namespace drune_test {

struct FedInput {
    uint8_t key = 0;  // a scan code as the last key, or 0 for a click
    uint16_t x = 0, y = 0;
};
inline FedInput key_input(uint8_t key) { return {key, 0, 0}; }
inline FedInput click_input(uint16_t x, uint16_t y) { return {0, x, y}; }

class InputFeed {
public:
    explicit InputFeed(std::vector<FedInput> inputs, uint32_t ticks_apart = 5) : inputs_(std::move(inputs)) {
        timer_ = pc::timer_create([this] {
            if (next_ >= inputs_.size()) return;
            const FedInput& in = inputs_[next_++];
            if (in.key != 0) irq_record().last_key = in.key;
            else click_push(in.x, in.y);
        });
        pc::timer_set_period(timer_, TICK_MICROSECONDS * ticks_apart);
        pc::timer_start(timer_);
    }
    ~InputFeed() {
        pc::timer_stop(timer_);
        pc::timer_release(timer_);
    }
    InputFeed(const InputFeed&) = delete;
    InputFeed& operator=(const InputFeed&) = delete;
    size_t used() const { return next_; }

private:
    std::vector<FedInput> inputs_;
    size_t next_ = 0;
    int timer_;
};

}  // namespace drune_test
