// A headless host whose sound output is pulled by hand: the mix of the next
// frames, as an audio device would take it.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/host/headless.h"

namespace drune_test {

class PullHost : public pc::HeadlessHost {
public:
    bool open_audio(pc::AudioSource source) override {
        source_ = std::move(source);
        return true;
    }
    void close_audio() override { source_ = nullptr; }
    std::vector<int16_t> pull(int frames) {
        std::vector<int16_t> out(size_t(frames) * 2);
        source_(out.data(), frames);
        return out;
    }

private:
    pc::AudioSource source_;
};

}  // namespace drune_test
