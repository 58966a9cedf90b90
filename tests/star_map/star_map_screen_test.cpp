// The star map: projection, hot zones, hyperlinks, markers, panels and the
// search by name, on a prepared state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/fixed_point_maths.h"
#include "platform/primitives.h"
#include "star_map_fixture.h"
#include "world/campaign/new_campaign.h"
#include "world/campaign/planet_picture.h"
#include "world/screens/text_field.h"
#include "world/texts.h"

namespace drune_test {
namespace {

// Runs the star map's drawing and handlers directly. Each tile is filled with one known colour, so
// a pixel's value names the tile that covered it.
class StarMapScreenTest : public StarMapTest {
protected:
    void SetUp() override {
        StarMapTest::SetUp();
        current_screen = SCREEN_STAR_MAP;
        // Tiles that tell themselves apart: every pixel of tile t is A0h + t.
        for (int t = 0; t < TILE_COUNT; ++t) std::memset(tile_store[t], 0xA0 + t, sizeof tile_store[t]);
        // Clips to the whole 640 by 480 screen, so no earlier clip rectangle can hide or cut a
        // drawing.
        clip_rect = {0, 0, 639, 479};
    }
    void clear() { std::memset(back(0, 0), 0, BACK_BUFFER_SIZE); }
    // Projects first because the line pass works from the projected positions; clearing first
    // leaves only this galaxy's lines to count.
    void draw_links() {
        clear();
        project_stars();
        draw_hyperlink_lines();
    }
};

TEST_F(StarMapScreenTest, ProjectionOfStars) {
    struct Case {
        const char* what;
        int32_t yaw, pitch, lift, distance;
        int64_t x, y, z;
        int32_t screen_x, screen_y;
        int64_t depth;
        int32_t brightness;
    };
    // With yaw, pitch and lift at 0, depth is distance + z and the screen point is 208 +
    // x·250/depth, 187 − y·250/depth, each quotient truncated. For example, distance 300 and (10,
    // 20, 0) give 208 + 8 = 216 and 187 − 16 = 171. At depth 1, (1, 1) lands at (458, −63). Depth
    // 0 is off screen. Brightness falls from 15 at depth 25 to 8 at 480 and is held at those ends.
    // INT32_MAX at depth 600 still fits in 32 bits: 208 + 894784852 = 894785060.
    const Case cases[] = {
        {"straight ahead", 0, 0, 0, 250, 10, 20, 0, 218, 167, 250, 12},
        {"farther away", 0, 0, 0, 300, 10, 20, 0, 216, 171, 300, 12},
        {"lifted", 0, 0, 30, 250, 10, 20, 0, 218, 137, 250, 12},
        {"a quarter turn of yaw", QUARTER_TURN, 0, 0, 250, 0, 0, 50, 158, 187, 250, 12},
        {"a quarter turn of pitch", 0, QUARTER_TURN, 0, 250, 0, 40, 0, 208, 187, 290, 11},
        {"nearest brightness", 0, 0, 0, 250, 0, 0, -225, 208, 187, 25, 15},
        {"farthest brightness", 0, 0, 0, 250, 0, 0, 230, 208, 187, 480, 8},
        {"nearer than the rule knows", 0, 0, 0, 250, 0, 0, -240, 208, 187, 10, 15},
        {"farther than the rule knows", 0, 0, 0, 600, 0, 0, 1000, 208, 187, 1600, 8},
        {"behind the camera", 0, 0, 0, 250, 0, 0, -250, NOT_ON_SCREEN, NOT_ON_SCREEN, 0, 15},
        {"just in front", 0, 0, 0, 250, 1, 1, -249, 458, -63, 1, 15},
        {"far out of the screen's range", 0, 0, 0, 250, INT32_MAX, 0, -249, NOT_ON_SCREEN, NOT_ON_SCREEN, 1, 15},
        {"far out yet in range", 0, 0, 0, 600, INT32_MAX, 0, 0, 894785060, 187, 600, 12},
    };
    for (const Case& c : cases) {
        GameState& g = game_state();
        g.map_yaw = c.yaw;
        g.map_pitch = c.pitch;
        g.map_lift = c.lift;
        g.map_distance = c.distance;
        // project_star reads the view from the game state set just above, so each case's yaw,
        // pitch, lift and distance apply.
        StarProjection p = project_star(c.x, c.y, c.z);
        EXPECT_EQ(p.screen_x, c.screen_x) << c.what;
        EXPECT_EQ(p.screen_y, c.screen_y) << c.what;
        EXPECT_EQ(p.depth, c.depth) << c.what;
        EXPECT_EQ(p.colour, c.brightness) << c.what;
    }
}

// The depth-250 brightness of 12 is added to the colour class: 0x40 + 12 = 0x4C. Stars b and c
// would both be 0x0C. b projects to x −92, left of the map, and c sits at depth −50, so neither
// may appear.
TEST_F(StarMapScreenTest, StarPointsTakeTheirColourClassAndStayInTheMap) {
    StarSystem a = star(0, 0, 0), b = star(-300, 0, 0), c = star(0, 0, -300);
    a.colour_class = 0x40;
    set_galaxy({a, b, c});
    project_stars();
    EXPECT_EQ(star_projections[0].colour, 0x40 + 12);
    draw_star_points();
    EXPECT_EQ(pixel(208, 187), 0x4C);
    EXPECT_EQ(count(0, 0, 639, 479, 0x0C), 0);  // left of the map, and behind the camera
}

// All four corners of every zone resolve to that zone, so the bounds are inclusive and no earlier
// zone covers another's corner. (405, 20) lies in none.
TEST_F(StarMapScreenTest, EveryZoneCornerHitsItsZone) {
    for (int zone = 0; zone < STARMAP_ZONE_COUNT; ++zone) {
        const HotZone& z = STARMAP_HOT_ZONES[zone];
        for (auto [x, y] : {std::pair{z.x_min, z.y_min}, {z.x_max, z.y_min}, {z.x_min, z.y_max}, {z.x_max, z.y_max}})
            EXPECT_EQ(hit_test_hot_zones(STARMAP_HOT_ZONES, STARMAP_ZONE_COUNT - 1, x, y), zone) << x << "," << y;
    }
    EXPECT_EQ(hit_test_hot_zones(STARMAP_HOT_ZONES, STARMAP_ZONE_COUNT - 1, 405, 20), -1);
}

TEST_F(StarMapScreenTest, AClickPicksTheLowestIndexWithinThreePixels) {
    set_galaxy({star(50, 0, 0), star(0, 0, 0), star(1, 0, 0), star(0, 0, -300)});
    project_stars();
    STARMAP_HANDLERS[MAP_ZONE_MAP](209, 187);
    EXPECT_EQ(game_state().selected_system, 1);
    STARMAP_HANDLERS[MAP_ZONE_MAP](212, 190);
    EXPECT_EQ(game_state().selected_system, 2);
    STARMAP_HANDLERS[MAP_ZONE_MAP](213, 187);
    EXPECT_EQ(game_state().selected_system, -1);
    STARMAP_HANDLERS[MAP_ZONE_MAP](258, 187 | 0x8000);  // the right button picks as well
    EXPECT_EQ(game_state().selected_system, 0);
}

// Zoom buttons step the distance by 10 and undo any step past the limits: 585 → 595 → 605 undone,
// and −95 → −105 undone. Lift stops at 100 from 97, and a step down from −98 is undone. Pitch and
// yaw buttons move 48 per click, wrapped by ANGLE_MASK. The held keys for zoom clamp to 600 and
// −100 instead of undoing.
TEST_F(StarMapScreenTest, ViewButtonsAndKeysStopAtTheirLimits) {
    GameState& g = game_state();
    g.map_distance = 585;
    for (int i = 0; i < 3; ++i) STARMAP_HANDLERS[MAP_ZONE_ZOOM_OUT](0, 0);
    EXPECT_EQ(g.map_distance, 595);  // 605 is undone
    g.map_distance = -95;
    STARMAP_HANDLERS[MAP_ZONE_ZOOM_IN](0, 0);
    EXPECT_EQ(g.map_distance, -95);
    g.map_lift = 97;
    for (int i = 0; i < 3; ++i) STARMAP_HANDLERS[MAP_ZONE_LIFT_PLUS](0, 0);
    EXPECT_EQ(g.map_lift, 100);
    g.map_lift = -98;
    STARMAP_HANDLERS[MAP_ZONE_LIFT_MINUS](0, 0);
    EXPECT_EQ(g.map_lift, -98);
    g.map_pitch = g.map_yaw = 0;
    STARMAP_HANDLERS[MAP_ZONE_PITCH_PLUS](0, 0);
    STARMAP_HANDLERS[MAP_ZONE_YAW_MINUS](0, 0);
    EXPECT_EQ(g.map_pitch, 48);
    EXPECT_EQ(g.map_yaw, (-48) & ANGLE_MASK);
    // Keys: pairs 7 and 8 clamp instead.
    g.map_distance = 595;
    starmap_held_keys(uint16_t(1 << (8 - 7)));
    EXPECT_EQ(g.map_distance, 600);
    g.map_distance = -95;
    starmap_held_keys(uint16_t(1 << (8 - 8)));
    EXPECT_EQ(g.map_distance, -100);
}

// Pair p is bit 1 << (8 − p) of the held-key word. Keys turn by 32 and zoom by 10. Pairs 2 to 4
// change none of pitch, yaw or distance.
TEST_F(StarMapScreenTest, KeyPairsTurnAndZoom) {
    struct Case {
        int pair;
        int32_t pitch, yaw, distance;
    };
    const Case cases[] = {{0, 32, 0, 300},  {1, -32, 0, 300}, {2, 0, 0, 300}, {3, 0, 0, 300}, {4, 0, 0, 300},
                          {5, 0, -32, 300}, {6, 0, 32, 300},  {7, 0, 0, 310}, {8, 0, 0, 290}};
    for (const Case& c : cases) {
        GameState& g = game_state();
        g.map_pitch = g.map_yaw = 0;
        g.map_distance = 300;
        starmap_held_keys(uint16_t(1 << (8 - c.pair)));
        EXPECT_EQ(g.map_pitch, c.pitch & ANGLE_MASK) << c.pair;
        EXPECT_EQ(g.map_yaw, c.yaw & ANGLE_MASK) << c.pair;
        EXPECT_EQ(g.map_distance, c.distance) << c.pair;
    }
}

// The stars project to x 108 and 308 on row 187, so a drawn link is 308 − 108 + 1 = 201 pixels of
// one colour with its midpoint at 208. With course_only set to 1, a link is drawn only when the
// course flag 0x80 is set, as it is on both ends here.
TEST_F(StarMapScreenTest, HyperlinkColoursAndFilters) {
    struct Case {
        const char* what;
        uint8_t race_a, race_b;
        int32_t hero;
        uint8_t filter;
        bool flagged;
        uint8_t colour;  // at the midpoint, 0 = not drawn
    };
    const Case cases[] = {
        {"same race", 0, 0, -1, 0x80, false, 0x45},
        {"race 1", 1, 1, -1, 0x80, false, 0x34},
        {"same race at the hero", 2, 2, 0, 0x80, false, 0x26},
        {"races differ", 0, 1, -1, 0x80, false, 0xF6},
        {"races differ at the hero", 0, 1, 1, 0x80, false, 0xF8},
        {"races above 3 count as mixed", 7, 3, -1, 0x80, false, 0x54},
        {"no links", 0, 0, -1, 0, false, 0},
        {"course only, off the course", 0, 0, -1, 1, false, 0},
        {"course only, on the course", 0, 0, -1, 1, true, 0x45},
    };
    for (const Case& c : cases) {
        StarSystem a = star(-100, 0, 0), b = star(100, 0, 0);
        a.race = c.race_a;
        b.race = c.race_b;
        a.course_flag = b.course_flag = c.flagged ? 0x80 : 0;
        set_galaxy({a, b});
        link(0, 1);
        game_state().hero_system = c.hero;
        course_only = c.filter;
        draw_links();
        EXPECT_EQ(pixel(208, 187), c.colour) << c.what;
        EXPECT_EQ(count(16, 29, 399, 343, c.colour), c.colour ? 201 : count(16, 29, 399, 343, 0)) << c.what;
    }
}

// Star 1 has depth 250 − 400 = −150, so the link is cut where depth reaches 1 and runs from (108,
// 187) off to the right, leaving 292 pixels in the map, whose right edge is x 399.
TEST_F(StarMapScreenTest, ALinkWithOneEndBehindIsCutAtDepthOne) {
    set_galaxy({star(-100, 0, 0), star(100, 0, -400)});
    link(0, 1);
    draw_links();
    // From the visible end at (108, 187) to the cut far right, clipped to the map.
    EXPECT_EQ(count(16, 29, 399, 343, 0x45), 399 - 108 + 1);
    EXPECT_EQ(pixel(399, 187), 0x45);
    EXPECT_EQ(pixel(107, 187), 0);
    // Both behind: nothing.
    set_galaxy({star(-100, 0, -300), star(100, 0, -400)});
    link(0, 1);
    draw_links();
    EXPECT_EQ(count(0, 0, 639, 479, 0x45), 0);
    // The visible end at depth 1: skipped.
    set_galaxy({star(-1, 0, -249), star(100, 0, -400)});
    link(0, 1);
    draw_links();
    EXPECT_EQ(count(0, 0, 639, 479, 0x45), 0);
}

// The ends sit at the extremes of int32. Drawing must still produce some clipped line inside the
// map.
TEST_F(StarMapScreenTest, FarLinkEndsAreClippedWithoutOverflow) {
    set_galaxy({star(-100, 0, 0), star(INT32_MAX, INT32_MIN + 1, -100), star(INT32_MIN, INT32_MAX, -249)});
    link(0, 1);
    link(0, 2);
    link(1, 2);
    game_state().map_distance = 600;
    draw_links();  // under the sanitizers: no overflow
    EXPECT_GT(count(16, 29, 399, 343, 0x45), 0);
}

// A marker is drawn only when its centre lies strictly between x 9 and 406 and y 21 and 349. Each
// check point lies at the map's edge, within the 15-pixel tile the marker would draw there. Tile 2
// (0xA2) is the hero marker's tile at z 0.
TEST_F(StarMapScreenTest, MarkersAreDrawnStrictlyInsideTheirBounds) {
    struct Case {
        int32_t x, y;
        int check_x, check_y;
        bool drawn;
    };
    const Case cases[] = {
        {-199, 0, 16, 187, false},  {-198, 0, 16, 187, true},   // x 9 and 10
        {198, 0, 399, 187, false},  {197, 0, 399, 187, true},   // x 406 and 405
        {0, 166, 208, 29, false},   {0, 165, 208, 29, true},    // y 21 and 22
        {0, -162, 208, 343, false}, {0, -161, 208, 343, true},  // y 349 and 348
    };
    for (const Case& c : cases) {
        clear();
        set_galaxy({star(c.x, c.y, 0)});
        game_state().hero_system = 0;
        game_state().dark_beings_pos[0] = 5000;  // out of sight
        draw_map_markers();
        EXPECT_EQ(pixel(c.check_x, c.check_y), c.drawn ? 0xA2 : 0) << c.x << "," << c.y;
    }
}

// The hero's marker uses tiles 0 to 3, from far to near: depth 450 and 850 give tile 0, 350 gives
// 1, 250 gives 2, and 150 and 1 give 3. The Dark Beings' marker, placed at dark_beings_pos x, y,
// z, uses the same choice shifted by 4 tiles. Either marker is a whole 15 × 15 tile centred on the
// point.
TEST_F(StarMapScreenTest, MarkerTilesByDepth) {
    struct Case {
        int32_t z;
        int tile;
    };
    const Case cases[] = {{200, 0}, {100, 1}, {0, 2}, {-100, 3}, {-249, 3}, {600, 0}};
    for (const Case& c : cases) {
        int32_t* pos = game_state().dark_beings_pos;
        // The hero's marker, the Dark Beings far out of sight.
        clear();
        set_galaxy({star(0, 0, c.z)});
        game_state().hero_system = 0;
        pos[0] = 5000;
        draw_map_markers();
        EXPECT_EQ(pixel(208, 187), 0xA0 + c.tile) << c.z;
        EXPECT_EQ(count(0, 0, 639, 479, uint8_t(0xA0 + c.tile)), 15 * 15) << c.z;
        // The Dark Beings' marker alone.
        clear();
        game_state().hero_system = -1;
        pos[0] = pos[1] = 0;
        pos[2] = c.z;
        draw_map_markers();
        EXPECT_EQ(pixel(208, 187), 0xA4 + c.tile) << c.z;
        EXPECT_EQ(count(0, 0, 639, 479, uint8_t(0xA4 + c.tile)), 15 * 15) << c.z;
    }
}

// Row n of COURSE_PANEL_POINTS holds the hero at index 0 and its n neighbours after it. Each point
// gets tile 8 (0xA8) and a name a few rows below. The caption appears only when there is a
// neighbour. Nothing is drawn outside x 416 to 623.
TEST_F(StarMapScreenTest, TheCoursePanelShowsTheHeroAndZeroToFourNeighbours) {
    for (int n = 0; n <= 4; ++n) {
        clear();
        std::vector<StarSystem> stars = {star(0, 0, 0, "Hero")};
        for (int k = 0; k < n; ++k) stars.push_back(star(10 * k, 0, 0, "Next"));
        set_galaxy(stars);
        for (int k = 0; k < n; ++k) link(0, k + 1);
        game_state().hero_system = 0;
        selected_link = n > 0 ? 0 : -1;
        draw_course_panel();
        for (int k = 0; k <= n; ++k) {
            const MapPoint& p = COURSE_PANEL_POINTS[n][k];
            EXPECT_EQ(pixel(p.x, p.y), 0xA8) << n << " " << k;
            EXPECT_GT(nonzero(p.x - 20, p.y + 10, p.x + 20, p.y + 16), 0) << "name " << n << " " << k;
        }
        EXPECT_EQ(nonzero(416, 417, 623, 440) > 0, n > 0) << "caption " << n;
        EXPECT_EQ(nonzero(0, 0, 415, 479) + nonzero(624, 0, 639, 479), 0);
    }
}

TEST_F(StarMapScreenTest, InformationLinesByShipsField) {
    const SystemInfoTexts& t = SYSTEM_INFO_TEXTS;
    PlanetLayout layout{};
    layout.count = 5;
    layout.base_index = 2;
    struct Case {
        const char* what;
        uint32_t ships;
        int16_t base;
        uint8_t race;
        std::string line0, line1;
    };
    const Case cases[] = {
        {"nothing known", 0, -1, 0, "Imperial, five planets", t.no_ships_known},
        {"ships", 0x12, -1, 1, "Varg, five planets", t.ships_present},
        {"a station among them", 0x312, -1, 2, "Pirate, five planets", t.station},
        {"the Didoz Uraz", SHIPS_DARK_BEINGS, -1, 3, "Mixed, five planets", t.dark_beings_ship},
        {"a stored list", 0x05FF, -1, 9, "Mixed, five planets", t.ships_present},
        {"an empty stored list", SHIPS_NO_LIST, -1, 0, "Imperial, five planets", t.no_ships_known},
        {"a base", 0xF1, 12, 0, "Imperial, five planets", std::string(t.base) + " " + t.planet_names[2]},
        {"destroyed", SHIPS_DESTROYED, -1, 0, t.destroyed, t.no_ships_known},
    };
    for (const Case& c : cases) {
        StarSystem s = star(0, 0, 0);
        s.ships = c.ships;
        s.base_planet = c.base;
        s.race = c.race;
        s.links[1] = 3;
        SystemInfoLines info = system_info_lines(s, layout);
        EXPECT_EQ(info.line[0], c.line0) << c.what;
        EXPECT_EQ(info.line[1], c.line1) << c.what;
        EXPECT_EQ(info.line[2], std::string("one ") + t.link_singular) << c.what;
    }
    StarSystem s = star(0, 0, 0);
    EXPECT_EQ(system_info_lines(s, layout).line[2], std::string("no ") + t.link_plural);
}

// With selected_system at −1, the panel describes the hero's system (1) and leaves the selection
// alone. On the bridge screen it draws nothing.
TEST_F(StarMapScreenTest, TheInformationPanelShowsTheHerosSystemWhileNothingIsSelected) {
    set_galaxy({star(0, 0, 0, "Alpha"), star(5, 0, 0, "Beta")});
    game_state().hero_system = 1;
    draw_system_info();
    EXPECT_GT(nonzero(416, 17, 623, 30), 0);    // the name
    EXPECT_EQ(pixel(520, 78), 0xA8);            // the star of the picture
    EXPECT_GT(nonzero(424, 126, 618, 175), 0);  // the three lines
    EXPECT_EQ(game_state().selected_system, -1);
    current_screen = SCREEN_BRIDGE;
    clear();
    draw_system_info();
    EXPECT_EQ(nonzero(0, 0, 639, 479), 0);
}

// Below 6 stasis units, the status names STASIS_BASE_SYSTEMS[units]. From 6 on, a ravaged system
// wins, and dark_beings_halted chooses its text. Otherwise the first route entry that is not −1 is
// the system approached. The remaining count takes the entries that are not −1 before the −2: 7
// and 8 give 2. A route with no such entry names HOME_SYSTEM.
TEST_F(StarMapScreenTest, StatusLineAndRemainingCount) {
    const StarMapTexts& t = STAR_MAP_TEXTS;
    GameState& g = game_state();
    for (int units = 0; units < 6; ++units) {
        g.stasis_units = units;
        EXPECT_EQ(starmap_status().system, STASIS_BASE_SYSTEMS[units]);
        EXPECT_EQ(starmap_status().text, t.stasis);
    }
    g.stasis_units = 6;
    g.ravaged_system = 12;
    g.dark_beings_halted = 1;
    EXPECT_EQ(starmap_status().text, t.halted);
    EXPECT_EQ(starmap_status().system, 12);
    g.dark_beings_halted = 0;
    EXPECT_EQ(starmap_status().text, t.ravaging);
    EXPECT_EQ(starmap_status().system, 12);
    g.ravaged_system = -1;
    int32_t route[DARK_BEINGS_ROUTE_LENGTH] = {-1, -1, 7, 8, -2};
    std::memcpy(g.dark_beings_route, route, sizeof route);
    EXPECT_EQ(starmap_status().text, t.approaching);
    EXPECT_EQ(starmap_status().system, 7);
    EXPECT_EQ(dark_beings_remaining(), 2);
    g.dark_beings_route[2] = -1;
    EXPECT_EQ(dark_beings_remaining(), 1);
    g.dark_beings_route[3] = -1;
    EXPECT_EQ(starmap_status().system, HOME_SYSTEM);  // the route has ended
    EXPECT_EQ(dark_beings_remaining(), 0);
}

// System 70 is past the one-star galaxy, so the status text's first row is drawn but its second,
// the name, stays empty. Clicking the status course zone then leaves the selection unchanged.
TEST_F(StarMapScreenTest, AStasisSystemBeyondASmallGalaxyIsNotNamed) {
    set_galaxy({star(0, 0, 0, "Alpha")});
    game_state().stasis_units = 0;  // system 70
    draw_starmap_status_line();
    EXPECT_EQ(status_system, 70);
    EXPECT_GT(nonzero(36, 435, 259, 445), 0);
    EXPECT_EQ(nonzero(36, 446, 259, 455), 0);
    int32_t selected = game_state().selected_system;
    STARMAP_HANDLERS[MAP_ZONE_STATUS_COURSE](100, 440);
    EXPECT_EQ(game_state().selected_system, selected);
}

// The route holds n entries and then −2. No entries draws in 0x3F; one or more draws with both
// 0x8B and 0x2A present.
TEST_F(StarMapScreenTest, RemainingCountWords) {
    GameState& g = game_state();
    for (int n : {1, 3, 0}) {
        clear();
        for (int i = 0; i < DARK_BEINGS_ROUTE_LENGTH; ++i) g.dark_beings_route[i] = i < n ? i : -2;
        draw_dark_beings_remaining();
        if (n == 0) {
            EXPECT_GT(count(44, 13, 371, 24, 0x3F), 0);
        } else {
            EXPECT_GT(count(44, 13, 371, 24, 0x8B), 0);
            EXPECT_GT(count(44, 13, 371, 24, 0x2A), 0);
        }
    }
}

// The lambda writes the typed text space-padded to 15 bytes with a terminator, then reads the
// system the match selected. "Aaltir" still reaches ALTAIR, a tie between Vega and Vela keeps
// index 2, and a best score not above 1 falls back to the hero's system.
TEST_F(StarMapScreenTest, BestNameMatch) {
    set_galaxy({star(0, 0, 0, "Antares"), star(0, 0, 0, "ALTAIR"), star(0, 0, 0, "Vega"), star(0, 0, 0, "Vela")});
    game_state().hero_system = 2;
    auto match = [](const char* typed) {
        std::memset(text_field_buffer, ' ', 15);
        std::memcpy(text_field_buffer, typed, std::strlen(typed));
        text_field_buffer[15] = 0;
        best_name_match();
        return game_state().selected_system;
    };
    EXPECT_EQ(match("Altair"), 1);  // case folded
    EXPECT_EQ(match("ANTARES"), 0);
    EXPECT_EQ(match("Vel"), 3);
    EXPECT_EQ(match("Vega"), 2);
    EXPECT_EQ(match("Aaltir"), 1);  // letters one place off still count
    EXPECT_EQ(match("Ve"), 2);      // a tie keeps the lowest index
    EXPECT_EQ(match(""), 2);        // nothing typed: the hero's system
    EXPECT_EQ(match("Q"), 2);       // nothing scores above 1
}

}  // namespace
}  // namespace drune_test
