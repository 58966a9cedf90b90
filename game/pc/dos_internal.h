#pragma once

#include <cstdint>
#include <string>

namespace pc {

struct OpenFile {
    int fd = -1;
    uint8_t mode = 0;  // DosOpenMode
    std::string path;  // as the program named it
    ~OpenFile();
};

inline constexpr int kDosHandles = 40;     // FILES=40
inline constexpr int kFirstFileHandle = 5; // 0-4: the standard devices

}  // namespace pc
