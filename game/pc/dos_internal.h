#pragma once

#include <cstdint>

namespace pc {

struct OpenFile {
    int fd = -1;
    uint8_t mode = 0;  // DosOpenMode
    ~OpenFile();
};

inline constexpr int kDosHandles = 40;     // FILES=40
inline constexpr int kFirstFileHandle = 5; // 0-4: the standard devices

}  // namespace pc
