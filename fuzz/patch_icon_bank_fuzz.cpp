// The spell-icon bank (PACS\spelstuf.bif) as the patch tool reads it: checked,
// the icons of every ability greyed as for a lost one, and written back. What
// the tool writes it must read again.
#include <cstdlib>
#include <vector>

#include "fuzz_tools.h"
#include "spell_icon_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return -1;
    patch::SpellIconBank bank;
    try {
        bank = patch::LoadSpellIconBank(std::vector<uint8_t>(data, data + size));
    } catch (const patch::BankDamaged&) {
        return 0;
    }
    for (int ability = 0; ability < 15; ++ability)
        for (int n : {patch::LargeIconImage(ability), patch::SmallIconImage(ability)}) {
            try {
                patch::GreyIconImage(bank, n);
            } catch (const patch::BankDamaged&) {
            }
        }
    const std::vector<uint8_t> written = patch::SaveSpellIconBank(bank);
    try {
        const patch::SpellIconBank again = patch::LoadSpellIconBank(written);
        if (again.BifImageCount != bank.BifImageCount) std::abort();
    } catch (const patch::BankDamaged&) {
        std::abort();
    }
    return 0;
}
