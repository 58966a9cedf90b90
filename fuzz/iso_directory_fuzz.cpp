// A directory sector of the CD as the path walk and the clip lookup search
// it: records from the third on, by name length and name.
#include <cstring>
#include <initializer_list>

#include "platform/cd_access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > CD_SECTOR) return -1;
    uint8_t sector[CD_SECTOR] = {};
    if (size) std::memcpy(sector, data, size);
    for (const char* name : {"ANIMS", "PL", "PLINTRO.MPG", "VSCFL.MPG", "A", ""})
        (void)iso_find_record(sector, name, static_cast<uint32_t>(std::strlen(name)));
    return 0;
}
