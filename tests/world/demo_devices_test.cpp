// What the demo game offers the device screens: the terminals of the start
// map and the hero's deck, and the bays of device rooms on every deck.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testdata/demo_maps.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/device_rooms.h"
#include "world/interior/level/level_loading.h"
#include "world_fixture.h"

namespace drune_test {
namespace {

// Loads demo level files into the level buffer and reads back their terminal actions and
// device-room layout to compare with expected sets.
class DemoDevicesTest : public WorldTest {
protected:
    void load(const std::vector<uint8_t>& bytes) {
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        // Only converts the file's offsets so level_action and level_sector can be used;
        // init_level_state is not run.
        level_offsets_to_pointers();
    }
    const std::vector<uint8_t>& file(const std::string& path) {
        for (const auto& f : demo_files())
            if (f.first == path) return f.second;
        // An unknown path throws, failing the test instead of reading whatever the buffer holds.
        throw std::invalid_argument(path);
    }
    // The terminals the level's actions open.
    std::set<int> terminals() {
        std::set<int> out;
        for (uint32_t i = 0; i < level_header.action_count; ++i) {
            // Each action starts with two little-endian 16-bit words, its code and its argument;
            // for code 29 the argument is the terminal.
            const uint8_t* a = pc::lin(level_action(i), 4);
            if ((a[0] | a[1] << 8) == 29) out.insert(a[2] | a[3] << 8);
        }
        return out;
    }
    // Device room index -> the kinds it has, each block and gauge linked to its room.
    std::map<int, std::set<int>> bay() {
        std::map<int, std::set<int>> out;
        for (uint32_t i = 0; i < level_header.sector_count; ++i) {
            const LevelSector& s = *pc::at<LevelSector>(level_sector(i));
            if (!is_device_room(s.room_type)) continue;
            // Room types come in groups of four per device room, so the offset from
            // ROOM_DEVICE_FIRST divided by 4 is the room's index.
            const int index = (s.room_type - ROOM_DEVICE_FIRST) / 4, kind = device_room_kind(s.room_type);
            out[index].insert(kind);
            if (kind == DEVICE_BLOCK || kind == LEVEL_GAUGE) {
                EXPECT_LT(s.linked_sector, level_header.sector_count);
                const LevelSector& room = *pc::at<LevelSector>(level_sector(s.linked_sector));
                // Kind 2 of the same index is the device room proper, which each block and gauge
                // must link to.
                EXPECT_EQ(room.room_type, ROOM_DEVICE_FIRST + 4 * index + 2) << "linked to its own room";
            }
        }
        return out;
    }
};

TEST_F(DemoDevicesTest, TheHerosDecksOfferEveryTerminalAndABay) {
    // Device rooms 0, 1 and 13 each have kinds 0, 1 and 2, on the start map and the base deck
    // alike.
    const std::map<int, std::set<int>> hero_bay = {{0, {0, 1, 2}}, {1, {0, 1, 2}}, {13, {0, 1, 2}}};
    load(file("MAP.KLV"));
    // The start map may open more terminals than these; the base deck must open exactly 3, 4 and
    // 5.
    for (int t : {0, 2, 3, 4, 5}) EXPECT_TRUE(terminals().count(t)) << "start map, terminal " << t;
    EXPECT_EQ(bay(), hero_bay);
    load(file("SPAM\\BASE\\PL4.KLV"));
    EXPECT_EQ(terminals(), (std::set<int>{3, 4, 5}));
    EXPECT_EQ(bay(), hero_bay);
}

TEST_F(DemoDevicesTest, ShipDecksOfferRemoteWarfareAndTheScanner) {
    const std::map<int, std::set<int>> ship_bay = {{8, {0, 1, 2}}, {9, {0, 1, 2}}, {11, {0, 1, 2}}};
    // Each of these ship decks has device rooms 8, 9 and 11 and no terminal action.
    for (const char* path : {"SPAM\\IMP\\SCOUT1.KLV", "SPAM\\PIR\\GALLEON6.KLV", "SPAM\\VARG\\STALKER.KLV"}) {
        load(file(path));
        EXPECT_EQ(bay(), ship_bay) << path;
        EXPECT_TRUE(terminals().empty()) << path;
    }
}

}  // namespace
}  // namespace drune_test
