/*
 * Sends port reads and writes to the reader and writer attached in the machine's port map. A
 * missing port or reader reads 0xFF, and a missing writer drops the value.
 */
#include "ports.h"

#include "machine.h"

namespace pc {

uint8_t inp(uint16_t port) {
    auto& ports = machine().ports;
    auto it = ports.find(port);
    if (it == ports.end() || !it->second.first) return 0xFF;
    return it->second.first();
}

void outp(uint16_t port, uint8_t value) {
    auto& ports = machine().ports;
    auto it = ports.find(port);
    if (it != ports.end() && it->second.second) it->second.second(value);
}

void attach_port(uint16_t port, PortReader reader, PortWriter writer) {
    // Attaching to a port again replaces both of its handlers.
    machine().ports[port] = {std::move(reader), std::move(writer)};
}

}  // namespace pc
