// The Varg tower's deck map (SPAM\VARG\tower.klv) as the patch tool checks it
// before it sets its one byte; the byte is set only in a map that passed.
#include <cstdlib>
#include <vector>

#include "fuzz_tools.h"
#include "tower_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 260000) return -1;
    std::vector<uint8_t> file(data, data + size);
    if (!patch::IsExpectedTowerMap(file)) return 0;
    if (patch::FixTowerMap(file).size() != size) std::abort();
    return 0;
}
