/*
 * Writers that put the tool's settings into an in-memory image of the game program at fixed
 * offsets. They go through PatchFile, which checks every seek and write against the image size and
 * stores values little-endian. The site table pairs each group of byte ranges with a function that
 * runs through every value the writers can put there. known_patterns runs each of these once on a
 * zero-filled scratch image and records the bytes of the ranges after each variant.
 * SitesRecognised then accepts an image only if it has the exact size and every site holds one of
 * its recorded patterns.
 */
#include "game_program_sites.h"

#include <QString>
#include <functional>
#include <set>

#include "vcl/files.h"
#include "vcl/messages.h"

namespace patch {
namespace {

// Machine-code bytes written as hexadecimal text. The pieces of one array are written back to
// back, so splitting a sequence into pieces changes nothing.
constexpr std::string_view kShippedHealthCode[] = {
    "0BDB", "792C", "F7DB", "8BC3", "33DB", "83F864", "7208", "BB02000000", "83E864", "83F80A",
    "7204", "43",   "83E80A", "0BC0", "7401", "43",   "830DD09A010000", "7902", "F7DB"};
constexpr std::string_view kIllHealthCode[] = {"6BDB02", "0BDB", "791E",   "F7DB", "8BC3",
                                               "83F864", "7207", "83E300", "90"};
// The middle and tail pieces go to their own offsets, so the bytes between the three pieces keep
// whatever was there before.
constexpr std::string_view kIllHealthCodeMiddle[] = {"9090"};
constexpr std::string_view kIllHealthCodeTail[] = {"F7DB", "90", "D125D09A0100", "9090909090"};
constexpr std::string_view kShippedHealthLimit = "833DCC9A010064";
constexpr std::string_view kIllHealthLimit = "833DCC9A010062";

// Entries are 4 bytes wide, so entry 10 starts 40 bytes past kRouteTable.
uint32_t route_entry(int k) {
    return kRouteTable + 4 * static_cast<uint32_t>(k);
}

// N is deduced from the array, so every string in it is written, in order.
template <size_t N>
void write_hex_strings(PatchFile& f, const std::string_view (&strings)[N]) {
    for (auto s : strings) WriteHexString(f, s);
}

}  // namespace

void PatchFile::Seek(uint64_t position) {
    // Seeking to exactly the end is allowed, but a write from there throws.
    if (position > bytes_.size()) throw vcl::EInOutError("seek past the end of drune.exe");
    position_ = position;
}

void PatchFile::WriteByte(uint8_t value) {
    // The index advances after each byte, so successive writes fill consecutive bytes.
    if (position_ >= bytes_.size()) throw vcl::EInOutError("write past the end of drune.exe");
    bytes_[position_++] = value;
}

// Little-endian order: 0x1234 is written as 34 then 12.
void PatchFile::Write16(uint16_t value) {
    WriteByte(static_cast<uint8_t>(value));
    WriteByte(static_cast<uint8_t>(value >> 8));
}

void PatchFile::Write32(int32_t value) {
    // The cast keeps the two's-complement bits, so -2 is written as FE FF FF FF.
    auto v = static_cast<uint32_t>(value);
    Write16(static_cast<uint16_t>(v));
    Write16(static_cast<uint16_t>(v >> 16));
}

uint32_t SpellCostOffset(int ability) {
    // The table is indexed by the game's spell id for the ability, not by the tool's ability
    // number, with 4 bytes per entry.
    return kSpellCostTable + 4 * static_cast<uint32_t>(GameSpellId(ability));
}

void WriteEnergyValue(PatchFile& f, uint16_t value) {
    // The same value goes to both energy sites.
    f.Seek(kEnergyResetSite);
    f.Write16(value);
    f.Seek(kEnergySite);
    f.Write16(value);
}

void WriteHealthValue(PatchFile& f, uint16_t value, int32_t healthPosition) {
    f.Seek(kHealthSite);
    // The value is stored with 3 added for a positive health position and 1 added otherwise. Value
    // 100 at position 0 is stored as 101.
    f.Write16(static_cast<uint16_t>(value + (healthPosition > 0 ? 3 : 1)));
}

void WriteBonusPrice(PatchFile& f, uint16_t value) {
    f.Seek(kBonusPriceSite);
    f.Write16(value);
}

void WriteSpellSlotMap(PatchFile& f, const PatchSettings& s) {
    f.Seek(kSlotMapSite);
    // One byte per slot, in slot order, holding the game's spell id rather than the ability
    // number.
    for (int i = 1; i <= kAbilityCount; ++i) f.WriteByte(static_cast<uint8_t>(GameSpellId(s.SlotAbility[i])));
}

void WriteSpellCosts(PatchFile& f, const PatchSettings& s) {
    for (int i = 1; i <= kAbilityCount; ++i) {
        f.Seek(SpellCostOffset(i));
        // Only the low 2 bytes of each 4-byte entry are written.
        f.Write16(static_cast<uint16_t>(s.AbilityCost[i]));
    }
}

void WriteNovaPowers(PatchFile& f, const PatchSettings& s) {
    // The table runs from the 25 % step up; NovaPower from 100 % down.
    for (int step = 0; step < 4; ++step) {
        f.Seek(kNovaDamageSite + 4 * static_cast<uint32_t>(step));
        // Step 0 at kNovaDamageSite takes NovaPower[3], and step 3 at kNovaDamageSite + 12 takes
        // NovaPower[0].
        f.Write16(static_cast<uint16_t>(s.NovaPower[static_cast<size_t>(3 - step)]));
    }
}

void WriteStasisDivisor(PatchFile& f, uint8_t value) {
    f.Seek(kStasisDivisorSite);
    f.WriteByte(value);
}

void WriteStasisShift(PatchFile& f, uint8_t value) {
    f.Seek(kStasisShiftSite);
    f.WriteByte(value);
}

void WriteDarkBeingsRoute(PatchFile& f, int32_t ravagedStarsIndex) {
    struct Entry {
        int k;
        int32_t value;
    };
    // Entries 9, 10, 19, 20, 29 and 30 are reset to fixed values on every call, so a route written
    // earlier is undone before the new one.
    for (Entry e : {Entry{10, 47}, Entry{20, 17}, Entry{30, 57}, Entry{9, 19}, Entry{19, 8}, Entry{29, 34}}) {
        f.Seek(route_entry(e.k));
        f.Write32(e.value);
    }
    int end = 0;
    // Index 1, 2 or 3 picks entry 30, 20 or 10. Index 0 and any other value keep the values just
    // reset. For index 2, entry 20 gets -2 and entry 19 gets 94.
    switch (ravagedStarsIndex) {
    case 3: end = 10; break;
    case 2: end = 20; break;
    case 1: end = 30; break;
    default: return;
    }
    f.Seek(route_entry(end));
    f.Write32(-2);
    f.Seek(route_entry(end - 1));
    f.Write32(94);
}

// The order matters: the middle and tail pieces go on top of the sequence written from
// kHealthCodeSite.
void PatchHealthCode(PatchFile& f) {
    f.Seek(kHealthCodeSite);
    write_hex_strings(f, kIllHealthCode);
    f.Seek(0x2E327);
    write_hex_strings(f, kIllHealthCodeMiddle);
    f.Seek(0x2E32F);
    write_hex_strings(f, kIllHealthCodeTail);
    f.Seek(kHealthLimitSite);
    WriteHexString(f, kIllHealthLimit);
}

void RestoreHealthCode(PatchFile& f) {
    f.Seek(kHealthCodeSite);
    write_hex_strings(f, kShippedHealthCode);
    f.Seek(kHealthLimitSite);
    WriteHexString(f, kShippedHealthLimit);
}

// Only digits and uppercase A-F are accepted. Anything else, lowercase letters included, gives 17,
// which HexPairValue rejects because it is above 15.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 17;
}

// Returns -1 for a piece that is not exactly 2 characters or has a bad digit. "7F" gives 7 * 16 +
// 15 = 127.
int HexPairValue(std::string_view pair) {
    if (pair.size() != 2) return -1;
    int high = HexDigitValue(pair[0]);
    int low = HexDigitValue(pair[1]);
    if (high > 15 || low > 15) return -1;
    return 16 * high + low;
}

// An odd length is rejected before anything is written. A bad pair stops the write after the pairs
// before it have already gone in. Both cases show an error box rather than throwing.
void WriteHexString(PatchFile& f, std::string_view hex) {
    auto report = [&] {
        vcl::MessageBox(nullptr,
                        QString::fromUtf8("Ошибка в строке - ") +
                            QString::fromUtf8(hex.data(), static_cast<qsizetype>(hex.size())),
                        vcl::MsgKind::Error);
    };
    if (hex.size() % 2 != 0) {
        report();
        return;
    }
    for (size_t i = 0; i < hex.size(); i += 2) {
        int value = HexPairValue(hex.substr(i, 2));
        if (value < 0) {
            report();
            return;
        }
        f.WriteByte(static_cast<uint8_t>(value));
    }
}

namespace {

struct Range {
    uint32_t offset, length;
};

// A site: the byte ranges one group of writers covers, and the writes that
// produce every value the tool can put there.
struct Site {
    // Each variants function writes one candidate value and then calls the callback, once for each
    // value the tool can produce.
    std::vector<Range> ranges;
    void (*variants)(PatchFile&, const std::function<void()>&);
};

// Concatenates the bytes of the ranges into one comparable key. There is no bounds check here.
// SitesRecognised checks the image size before calling it.
std::string take(const std::vector<uint8_t>& bytes, const std::vector<Range>& ranges) {
    std::string out;
    for (auto r : ranges) out.append(reinterpret_cast<const char*>(bytes.data()) + r.offset, r.length);
    return out;
}

// The ten-byte slot map plus the two low bytes of each cost entry, exactly what WriteSpellSlotMap
// and WriteSpellCosts touch.
std::vector<Range> cost_ranges() {
    std::vector<Range> ranges{{kSlotMapSite, 10}};
    for (int i = 1; i <= kAbilityCount; ++i) ranges.push_back({SpellCostOffset(i), 2});
    return ranges;
}

const std::vector<Site>& sites() {
    // Built on first use. Pattern i in known_patterns belongs to site i here, so the order must
    // stay in step.
    static const std::vector<Site> all = {
        {{{kEnergyResetSite, 2}, {kEnergySite, 2}},
         [](PatchFile& f, const std::function<void()>& seen) {
             PatchSettings s;
             // Four energy values, one for each psionics level.
             for (int p = 0; p <= 3; ++p) {
                 WriteEnergyValue(f, static_cast<uint16_t>(EnergyForPsionics(s, p)));
                 seen();
             }
         }},
        {{{kHealthSite, 2}},
         [](PatchFile& f, const std::function<void()>& seen) {
             // The value written at position 0 (100, stored as 101), then 7 × 4 = 28 degradation
             // and psionics pairs at position 1.
             WriteHealthValue(f, 100, 0);
             seen();
             PatchSettings s;
             for (int d = 0; d <= 6; ++d)
                 for (int p = 0; p <= 3; ++p) {
                     s.degradation = d;
                     s.psionics = p;
                     WriteHealthValue(f, static_cast<uint16_t>(HealthValueFor(s, 1)), 1);
                     seen();
                 }
         }},
        {{{kBonusPriceSite, 2}},
         [](PatchFile& f, const std::function<void()>& seen) {
             PatchSettings s;
             for (int d = 0; d <= 6; ++d) {
                 WriteBonusPrice(f, static_cast<uint16_t>(BonusPriceForDegradation(s, d)));
                 seen();
             }
         }},
        {cost_ranges(),
         [](PatchFile& f, const std::function<void()>& seen) {
             // s carries over between iterations, as the form's model does between slider moves,
             // and each pair goes through the same three steps as TrackBar1Change.
             PatchSettings s;
             for (int d = 0; d <= 6; ++d)
                 for (int p = 0; p <= 3; ++p) {
                     ApplyAbilityLoss(s, d);
                     SetAbilityCosts(s, p);
                     MarkLostAbilities(s);
                     WriteSpellSlotMap(f, s);
                     WriteSpellCosts(f, s);
                     seen();
                 }
         }},
        {{{kNovaDamageSite, 2}, {kNovaDamageSite + 4, 2}, {kNovaDamageSite + 8, 2}, {kNovaDamageSite + 12, 2}},
         [](PatchFile& f, const std::function<void()>& seen) {
             PatchSettings s;
             for (int n = 1; n <= 3; ++n) {
                 SetNovaPowersForLaunches(s, n);
                 WriteNovaPowers(f, s);
                 seen();
             }
         }},
        {{{kStasisDivisorSite, 1}, {kStasisShiftSite, 1}},
         [](PatchFile& f, const std::function<void()>& seen) {
             // 3 × 4 = 12 divisor and shift pairs.
             for (int n = 1; n <= 3; ++n)
                 for (int level = 0; level <= 3; ++level) {
                     WriteStasisDivisor(f, StasisDivisor(level, n));
                     WriteStasisShift(f, StasisDamageShift(level, n));
                     seen();
                 }
         }},
        {{{route_entry(9), 8}, {route_entry(19), 8}, {route_entry(29), 8}},
         [](PatchFile& f, const std::function<void()>& seen) {
             for (int index = 0; index <= 3; ++index) {
                 WriteDarkBeingsRoute(f, index);
                 seen();
             }
         }},
        {{{kHealthCodeSite, kHealthCodeLength}, {kHealthLimitSite, kHealthLimitLength}},
         [](PatchFile& f, const std::function<void()>& seen) {
             // Two patterns: the restored code and the patched code.
             RestoreHealthCode(f);
             seen();
             PatchHealthCode(f);
             seen();
         }},
    };
    return all;
}

// The byte patterns each site may hold, made once by running the writers on
// a scratch image.
const std::vector<std::set<std::string>>& known_patterns() {
    // A static local initialised by a lambda, so the patterns are built once, on the first call.
    static const std::vector<std::set<std::string>> patterns = [] {
        std::vector<std::set<std::string>> out;
        // A blank image of the game program's size. Bytes outside the ranges are never compared.
        PatchFile scratch(std::vector<uint8_t>(GAME_PROGRAM_SIZE, 0));
        for (const auto& site : sites()) {
            std::set<std::string> known;
            // The ill code leaves some shipped bytes in place: start from them.
            RestoreHealthCode(scratch);
            // Each callback records the bytes that the site's ranges hold at that moment.
            site.variants(scratch, [&] { known.insert(take(scratch.Bytes(), site.ranges)); });
            out.push_back(std::move(known));
        }
        return out;
    }();
    return patterns;
}

}  // namespace

bool SitesRecognised(const std::vector<uint8_t>& bytes) {
    // The size must match exactly. Then the first site whose bytes are not among its patterns
    // rejects the image.
    if (bytes.size() != GAME_PROGRAM_SIZE) return false;
    const auto& patterns = known_patterns();
    for (size_t i = 0; i < sites().size(); ++i)
        if (!patterns[i].count(take(bytes, sites()[i].ranges))) return false;
    return true;
}

}  // namespace patch
