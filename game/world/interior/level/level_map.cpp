/*
 * Checks a level file image before the game uses it, and gives the addresses of a loaded level's
 * records by index. Checker reads the header, tests the counts, and confirms that each table lies
 * inside the image. It then walks the events, actions, monsters, sectors, sides and segments in
 * that order, checking every index and noting each record as a byte span. Finally it sorts the
 * spans to find rewritten data that shares bytes with anything else. The later walks read bytes
 * that earlier steps have already confirmed, so the order of the steps in run() matters.
 */
#include "world/interior/level/level_map.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "pc/machine.h"

namespace {

// memcpy reads a T from any offset in the image, whatever its alignment.
template <class T>
T read_le(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Operand bytes behind the opcode of each level action.
constexpr uint8_t kOperandBytes[MAX_ACTION_OPCODE + 1] = {12, 12, 10, 8, 8, 10, 4, 4, 4, 4, 3, 4, 12, 6, 4, 2,
                                                         0,  0,  2,  0, 6, 4,  4, 4, 4, 0, 0, 0, 4,  2, 4};
// These opcodes take a first operand the checker tests. Each action is two opcode bytes plus
// kOperandBytes[opcode], so opcode 0 takes 2 + 12 = 14 bytes.
constexpr uint16_t kLastSectorAction = 11;  // opcodes 0..11 name a sector first
constexpr uint16_t kSetSideEvent = 20;
constexpr uint16_t kCheckKey = 28;
constexpr uint16_t kOpenTerminal = 29;

// A half-open byte range [start, end) of the image taken by one table or record.
struct Span {
    uint64_t start;
    uint64_t end;
    bool written;  // the game rewrites it while the level runs (or relocates it)
};

// Single use: spans_ grows during run(), so each check builds a fresh Checker, as
// check_level_image does.
class Checker {
public:
    Checker(const uint8_t* image, uint32_t size) : image_(image), size_(size) {}

    LevelCheck run() {
        // The smallest image is the 64-byte header plus the 8-byte start record, so 72 bytes. A
        // larger image than LEVEL_BUFFER_SIZE could not be read into the level buffer.
        if (size_ < sizeof(LevelHeader) + sizeof(LevelStart) || size_ > LEVEL_BUFFER_SIZE) return LEVEL_BAD_SIZE;
        std::memcpy(&h_, image_, sizeof h_);
        // Zero segments or zero sectors are refused; every other count may be zero.
        if (h_.point_count > MAX_LEVEL_POINTS || h_.side_count > MAX_LEVEL_SIDES ||
            h_.segment_count == 0 || h_.segment_count > MAX_LEVEL_SEGMENTS || h_.sector_count == 0 ||
            h_.sector_count > MAX_LEVEL_SECTORS || h_.monster_count > MAX_LEVEL_MONSTERS ||
            h_.event_count > MAX_LEVEL_EVENTS || h_.action_count > MAX_LEVEL_ACTIONS)
            return LEVEL_BAD_COUNT;
        // The header counts as written, so no table or record may share its bytes.
        add(0, sizeof(LevelHeader), true);
        // The lengths are computed in 64 bits, so count times record size cannot wrap around. Side
        // records take 16 bytes each, points 8, and each table entry 4.
        if (!block(h_.start_record, sizeof(LevelStart), true) ||
            !block(h_.event_table, 4ull * h_.event_count, true) ||
            !block(h_.action_table, 4ull * h_.action_count, true) ||
            !block(h_.monster_table, 4ull * h_.monster_count, true) ||
            !block(h_.sector_table, 4ull * h_.sector_count, true) ||
            !block(h_.segment_table, 4ull * h_.segment_count, true) ||
            !block(h_.side_array, 16ull * h_.side_count, true) ||
            !block(h_.point_array, 8ull * h_.point_count, true))
            return LEVEL_BAD_BLOCK;
        // Later steps rely on earlier ones: sides() reads the side array that block() confirmed,
        // and segments() reads sector records and side events checked before it.
        if (LevelCheck c = events(); c != LEVEL_OK) return c;
        if (LevelCheck c = actions(); c != LEVEL_OK) return c;
        if (LevelCheck c = monsters(); c != LEVEL_OK) return c;
        if (LevelCheck c = sectors(); c != LEVEL_OK) return c;
        if (LevelCheck c = sides(); c != LEVEL_OK) return c;
        if (LevelCheck c = segments(); c != LEVEL_OK) return c;
        return overlaps() ? LEVEL_OVERLAP : LEVEL_OK;
    }

private:
    // Written as length <= size_ - offset so the sum cannot overflow. An offset equal to size_
    // passes only with a length of 0.
    bool inside(uint64_t offset, uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
    void add(uint64_t offset, uint64_t length, bool written) {
        // Empty spans are dropped, so an empty table never counts as overlapping.
        if (length) spans_.push_back({offset, offset + length, written});
    }
    bool block(uint64_t offset, uint64_t length, bool written) {
        if (!inside(offset, length)) return false;
        add(offset, length, written);
        return true;
    }
    uint32_t entry(uint32_t table, uint32_t i) const { return read_le<uint32_t>(image_ + table + 4 * i); }
    uint16_t word(uint64_t offset) const { return read_le<uint16_t>(image_ + offset); }

    LevelCheck events() {
        for (uint32_t e = 0; e < h_.event_count; ++e) {
            // An event is a list of action-index bytes ended by a byte with its top bit set. For
            // example, bytes 3, 7, 0xFF name actions 3 and 7 and take a 3-byte span that is never
            // written.
            uint32_t at = entry(h_.event_table, e);
            uint32_t p = at;
            for (;; ++p) {
                if (p >= size_) return LEVEL_BAD_EVENT;  // not terminated inside the file
                auto action = static_cast<int8_t>(image_[p]);
                if (action < 0) break;
                if (static_cast<uint32_t>(action) >= h_.action_count) return LEVEL_BAD_EVENT;
            }
            add(at, p + 1 - at, false);
        }
        return LEVEL_OK;
    }

    // Every operand inside the file, and every number an action uses inside
    // what the level (or the game) has: scripts run without further tests.
    LevelCheck actions() {
        for (uint32_t a = 0; a < h_.action_count; ++a) {
            uint32_t at = entry(h_.action_table, a);
            // The 2 opcode bytes are confirmed to lie inside the image before the opcode is read;
            // the full operand length is checked next.
            if (!inside(at, 2) || word(at) > MAX_ACTION_OPCODE) return LEVEL_BAD_ACTION;
            uint16_t opcode = word(at);
            uint32_t length = 2u + kOperandBytes[opcode];
            if (!inside(at, length)) return LEVEL_BAD_ACTION;
            uint64_t op = at + 2ull;
            if (opcode <= kLastSectorAction && word(op) >= h_.sector_count) return LEVEL_BAD_ACTION;
            if (opcode == kCheckKey && word(op) >= KEY_COLOURS) return LEVEL_BAD_ACTION;
            if (opcode == kOpenTerminal && word(op) >= TERMINAL_COUNT) return LEVEL_BAD_ACTION;
            if (opcode == kSetSideEvent) {
                // The event byte lies 4 bytes into the operands. A set top bit means no event;
                // otherwise the low 6 bits are the index. So 0x45 names event 5, which must be
                // below event_count.
                uint8_t event = image_[op + 4];
                if (!(event & 0x80) && (event & 63) >= h_.event_count) return LEVEL_BAD_ACTION;
            }
            add(at, length, false);
        }
        return LEVEL_OK;
    }

    LevelCheck monsters() {
        for (uint32_t m = 0; m < h_.monster_count; ++m)
            if (!block(entry(h_.monster_table, m), sizeof(Monster), true)) return LEVEL_BAD_MONSTER;
        return LEVEL_OK;
    }

    LevelCheck sectors() {
        for (uint32_t s = 0; s < h_.sector_count; ++s) {
            uint64_t at = entry(h_.sector_table, s);
            // This confirms the 0x36-byte fixed part before the memcpy of the same size.
            if (!inside(at, SECTOR_CHILDREN)) return LEVEL_BAD_SECTOR;
            LevelSector sector;
            std::memcpy(&sector, image_ + at, sizeof sector);
            // Only a sector whose ceiling height exceeds its floor height must name a linked
            // sector in range; the others may hold any value there.
            if (sector.ceiling_height > sector.floor_height && sector.linked_sector >= h_.sector_count)
                return LEVEL_BAD_SECTOR;
            // Device rooms name a device slot by (type - 16) / 4.
            if (sector.room_type > ROOM_DEVICE_LAST) return LEVEL_BAD_SECTOR;
            // The child list is a run of int16 sector indices ended by a negative word. The
            // written span covers the fixed part, the list and its terminator.
            uint64_t p = at + SECTOR_CHILDREN;
            for (;; p += 2) {
                if (!inside(p, 2)) return LEVEL_BAD_SECTOR;
                auto child = static_cast<int16_t>(word(p));
                if (child < 0) break;
                if (static_cast<uint32_t>(child) >= h_.sector_count) return LEVEL_BAD_SECTOR;
            }
            add(at, p + 2 - at, true);
            // side_list is an offset from the start of this sector's record. The list of side
            // indices it points to is ended by 0xFFFF and is only read, so sectors may share one
            // list.
            uint64_t list = at + sector.side_list;
            for (p = list;; p += 2) {
                if (!inside(p, 2)) return LEVEL_BAD_SECTOR;
                uint16_t side = word(p);
                if (side == 0xFFFF) break;
                if (side >= h_.side_count) return LEVEL_BAD_SECTOR;
            }
            add(list, p + 2 - list, false);
        }
        // The loop search runs only after every child list has been checked, because it reads
        // their words without bounds tests.
        return child_lists_loop() ? LEVEL_BAD_SECTOR : LEVEL_OK;
    }

    // The script's tree actions walk the child lists depth first: a list
    // that leads back to a sector on the way would never end.
    bool child_lists_loop() const {
        // This is a depth-first search in three states. Reaching a child that is still kOnPath
        // means a cycle: if sector 0 lists 1 and sector 1 lists 0, then on visiting 1 its child 0
        // is on the path. A child that is kDone, reached from a second parent, is allowed.
        enum : uint8_t { kNew, kOnPath, kDone };
        std::vector<uint8_t> state(h_.sector_count, kNew);
        std::vector<std::pair<uint32_t, uint64_t>> path;  // sector, next child entry
        for (uint32_t root = 0; root < h_.sector_count; ++root) {
            if (state[root] != kNew) continue;
            state[root] = kOnPath;
            path.push_back({root, entry(h_.sector_table, root) + uint64_t(SECTOR_CHILDREN)});
            while (!path.empty()) {
                auto& [sector, next] = path.back();
                auto child = static_cast<int16_t>(word(next));
                if (child < 0) {
                    state[sector] = kDone;
                    path.pop_back();
                    continue;
                }
                // next is advanced before push_back, because push_back may reallocate path and
                // leave sector and next dangling.
                next += 2;
                if (state[uint32_t(child)] == kOnPath) return true;
                if (state[uint32_t(child)] == kNew) {
                    state[uint32_t(child)] = kOnPath;
                    path.push_back({uint32_t(child), entry(h_.sector_table, uint32_t(child)) + uint64_t(SECTOR_CHILDREN)});
                }
            }
        }
        return false;
    }

    LevelCheck sides() {
        for (uint32_t s = 0; s < h_.side_count; ++s) {
            // block() has already confirmed the whole side array, so each record is read without a
            // bounds test. Its first two words are the point indices.
            const uint8_t* side = image_ + h_.side_array + 16ull * s;
            if (read_le<uint16_t>(side) >= h_.point_count || read_le<uint16_t>(side + 2) >= h_.point_count)
                return LEVEL_BAD_SIDE;
        }
        return LEVEL_OK;
    }

    // The segment records lie back to back from the first one, in index
    // order, and the table names each of them: the full scan walks them by
    // their lengths, the rest of the game goes through the table.
    LevelCheck segments() {
        // walk follows the records by their lengths, and each table entry must equal walk. A table
        // out of index order, or one with gaps, is refused.
        uint64_t walk = h_.first_segment;
        for (uint32_t s = 0; s < h_.segment_count; ++s) {
            if (entry(h_.segment_table, s) != walk || !inside(walk, 4)) return LEVEL_BAD_SEGMENT;
            // A record with e edges takes 6 + 6e bytes. With 4 edges that is 30: 4 bytes of flags,
            // chain head and sector, 5 corner words, then 4 edges of 4 bytes each.
            uint32_t edges = image_[walk] & 7;
            // The chain head (byte 1) is rebuilt when the level is entered:
            // a live buffer, as saved games keep it, holds any value there.
            if (edges < 3 || !inside(walk, level_segment_size(edges)))
                return LEVEL_BAD_SEGMENT;
            if ((word(walk + 2) & 0x3FF) >= h_.sector_count) return LEVEL_BAD_SEGMENT;
            // A two-storey segment (flag bit 7) needs its sector's linked sector in range.
            if ((image_[walk] & 0x80) && linked_of(word(walk + 2) & 0x3FF) >= h_.sector_count)
                return LEVEL_BAD_SEGMENT;
            for (uint32_t c = 0; c <= edges; ++c)
                if (word(walk + 4 + 2 * c) >= h_.point_count) return LEVEL_BAD_SEGMENT;
            // The last corner repeats the first, so the outline is closed.
            if (word(walk + 4) != word(walk + 4 + 2 * edges)) return LEVEL_BAD_SEGMENT;
            for (uint32_t e = 0; e < edges; ++e) {
                // The edges start after the e + 1 corners, at 4 + 2(e + 1) = 6 + 2e. Each edge
                // holds a neighbour word, then a side word.
                uint16_t neighbour = word(walk + 6 + 2 * edges + 4 * e);
                uint16_t side = word(walk + 8 + 2 * edges + 4 * e);
                if (!(neighbour & EDGE_NO_NEIGHBOUR) && neighbour >= h_.segment_count) return LEVEL_BAD_SEGMENT;
                if (side != EDGE_NO_SIDE && (side & SIDE_INDEX_MASK) >= h_.side_count) return LEVEL_BAD_SEGMENT;
                // Crossing a portal fires the event of its side unless the side
                // carries the disabled bit.
                if (!(neighbour & EDGE_NO_NEIGHBOUR) && side != EDGE_NO_SIDE) {
                    // side & 0x7FFF is the side index, already found below side_count, so this
                    // byte lies inside the side array.
                    uint8_t event = image_[h_.side_array + 16ull * (side & 0x7FFF) + offsetof(LevelSide, event)];
                    if (!(event & 0x80) && (event & 63) >= h_.event_count) return LEVEL_BAD_EVENT;
                }
            }
            add(walk, level_segment_size(edges), true);
            walk += level_segment_size(edges);
        }
        return LEVEL_OK;
    }

    // Used only after sectors() has confirmed every sector record, including linked_sector at
    // 0x34.
    uint32_t linked_of(uint32_t sector) const {
        return word(entry(h_.sector_table, sector) + offsetof(LevelSector, linked_sector));
    }

    // Relocation rewrites the tables and the running level rewrites its
    // records: a table or record that shares bytes with another would change
    // data that has been checked here.
    bool overlaps() {
        // After sorting by start, a written span may not begin before the end of any earlier span,
        // and any span may not begin before the end of an earlier written span. Two read-only
        // spans may share bytes: an event at 10..13 and another at 12..14 pass, but a monster
        // record starting at 12 would not.
        std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
        uint64_t any_end = 0, written_end = 0;
        for (const Span& s : spans_) {
            if (s.start < (s.written ? any_end : written_end)) return true;
            any_end = std::max(any_end, s.end);
            if (s.written) written_end = std::max(written_end, s.end);
        }
        return false;
    }

    const uint8_t* image_;
    uint32_t size_;
    LevelHeader h_{};
    std::vector<Span> spans_;
};

}  // namespace

// Returns "?" for a value outside the enum.
const char* level_check_text(LevelCheck check) {
    switch (check) {
        case LEVEL_OK: return "ok";
        case LEVEL_BAD_SIZE: return "its size does not fit a level";
        case LEVEL_BAD_COUNT: return "a record count is out of range";
        case LEVEL_BAD_BLOCK: return "a table lies outside the file";
        case LEVEL_BAD_EVENT: return "an event is damaged";
        case LEVEL_BAD_ACTION: return "an action is damaged";
        case LEVEL_BAD_MONSTER: return "a monster record lies outside the file";
        case LEVEL_BAD_SECTOR: return "a sector is damaged";
        case LEVEL_BAD_SIDE: return "a side is damaged";
        case LEVEL_BAD_SEGMENT: return "a segment is damaged";
        case LEVEL_OVERLAP: return "records overlap";
    }
    return "?";
}

LevelCheck check_level_image(const uint8_t* image, uint32_t size) { return Checker(image, size).run(); }

LevelHeader level_header;

namespace {

// The tables may lie at any offset of the level file, so entries are read bytewise.
uint32_t table_entry(uint32_t table, uint32_t i) {
    // The level is relocated here, so table holds an address rather than a file offset.
    // level_sector(3), for example, reads the entry at sector_table + 12.
    uint32_t v;
    std::memcpy(&v, pc::lin(table + 4 * i, 4), 4);
    return v;
}

}  // namespace

// These accessors do no bounds tests; an index must be below the count that was checked at load.
uint32_t level_monster(uint32_t i) { return table_entry(level_header.monster_table, i); }
uint32_t level_sector(uint32_t i) { return table_entry(level_header.sector_table, i); }
uint32_t level_segment(uint32_t i) { return table_entry(level_header.segment_table, i); }
uint32_t level_event(uint32_t i) { return table_entry(level_header.event_table, i); }
uint32_t level_action(uint32_t i) { return table_entry(level_header.action_table, i); }
