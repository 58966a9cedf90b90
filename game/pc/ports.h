// I/O ports. Devices attach readers and writers; a port nothing answers reads
// 0xFF and ignores writes.
#pragma once

#include <cstdint>
#include <functional>

namespace pc {

uint8_t inp(uint16_t port);
void outp(uint16_t port, uint8_t value);

using PortReader = std::function<uint8_t()>;
using PortWriter = std::function<void(uint8_t)>;
void attach_port(uint16_t port, PortReader reader, PortWriter writer);

}  // namespace pc
