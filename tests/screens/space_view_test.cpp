// The space view's geometry: the grid, the camera, the projection, the
// heading turn and which objects the view draws (and so turns).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/interrupt_record.h"
#include "space/space_fixture.h"
#include "world/screens/space_screens.h"
#include "world/space/space_view.h"

namespace drune_test {
namespace {

class SpaceViewTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        reset_space_view();
    }
};

TEST_F(SpaceViewTest, GridChordsEndOnTheCircleAndObjectsFollow) {
    SpaceObject& hero = make_hero(100, -8000, 200);
    add(OBJ_VARG_STALKER, NO_POSITION, 0, 0);
    build_space_grid();
    ASSERT_EQ(space_point_count, GRID_POINTS + 4);
    for (int i = 0; i < GRID_POINTS; ++i) {
        const SpacePoint& p = space_points[static_cast<size_t>(i)];
        EXPECT_EQ(p.y, 0);
        EXPECT_NEAR(std::hypot(double(p.x), double(p.z)), 36000.0, 1.0) << i;
    }
    // Chords 6000 apart both ways: x of the first six, z of the next.
    EXPECT_EQ(space_points[0].x, 30000);
    EXPECT_EQ(space_points[1].x, 30000);
    EXPECT_EQ(space_points[0].z, -space_points[1].z);
    EXPECT_EQ(space_points[2].x, -30000);
    EXPECT_EQ(space_points[22].z, 30000);
    // The hero's position and its foot on the plane.
    EXPECT_EQ(space_points[GRID_POINTS].y, -8000);
    EXPECT_EQ(space_points[GRID_POINTS + 1].y, 0);
    EXPECT_EQ(space_points[GRID_POINTS + 1].x, hero.pos_x);
}

TEST_F(SpaceViewTest, ProjectionOfTheCameraSpace) {
    make_hero(0, 0, 0);
    build_space_grid();
    grid_to_camera();
    // The hero at the centre of the plane, 163840 ahead and 65536 below the eye.
    const SpacePoint& centre = space_points[GRID_POINTS];
    EXPECT_EQ(centre.y, 65536);
    EXPECT_EQ(centre.z, 163840);
    Projected p = project_point(centre);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.x, VIEW_CENTRE_X);
    EXPECT_EQ(p.y, 65536 * 1280 / 163840 - 356);
    EXPECT_FALSE(project_point({0, 0, 0}).visible) << "nothing at the camera plane";
    EXPECT_FALSE(project_point({0, 0, -5}).visible) << "nor behind it";
    Projected far = project_point({INT32_MAX, INT32_MIN, 1});
    EXPECT_TRUE(far.visible);
    EXPECT_LE(std::abs(far.x), 1 << 20) << "kept small for the line clipper";
}

TEST_F(SpaceViewTest, TurningTheViewHalfRoundMirrorsThePlane) {
    make_hero(1000, 0, 3000);
    space_view_yaw = 8192;
    build_space_grid();
    grid_to_camera();
    const SpacePoint& p = space_points[GRID_POINTS];
    EXPECT_NEAR(p.x, -1000, 1);
    EXPECT_NEAR(p.z, -3000 + 163840, 1);
}

TEST_F(SpaceViewTest, HeadingsTurnTheShorterWay) {
    SpaceObject& hero = make_hero();
    struct Case {
        int32_t dx, dz;
        uint8_t heading;
        uint8_t after;
    };
    // Desired step: +z is step 0, +x step 16, -z step 32, -x step 48.
    const Case cases[] = {
        {0, 1000, 0, 0},    // already there
        {1000, 0, 0, 1},    // a quarter ahead: one step on
        {-1000, 0, 0, 63},  // a quarter back: one step back, through 0
        {0, -1000, 0, 1},   // half a turn from 0: the direct way, upward
        {0, 1000, 32, 31},  // half a turn from 32: the direct way, downward
    };
    for (const Case& c : cases) {
        hero.dest_x = hero.pos_x + c.dx;
        hero.dest_z = hero.pos_z + c.dz;
        hero.heading = c.heading;
        update_heading(hero, 0);
        EXPECT_EQ(hero.heading, c.after) << c.dx << "," << c.dz << " from " << int(c.heading);
    }
}

TEST_F(SpaceViewTest, BoostersTurnFourStepsOnTheirFramesOnly) {
    struct Case {
        int32_t type;
        uint32_t frame;
        uint8_t after;
    };
    const Case cases[] = {
        {OBJ_HERO_SHIP, 2, 4},   {OBJ_HERO_SHIP, 1, 0},    {OBJ_BLACK_SHIP, 8, 4},   {OBJ_BLACK_SHIP, 4, 0},
        {OBJ_IMP_SCOUT, 2, 4},   {OBJ_IMP_ENFORCER, 4, 4}, {OBJ_IMP_ENFORCER, 2, 0}, {OBJ_IMP_CRUISER, 4, 0},
        {OBJ_IMP_CRUISER, 8, 4}, {OBJ_IMP_STARBASE, 0, 0}, {OBJ_MISSILE, 1, 4},
    };
    make_hero();
    for (const Case& c : cases) {
        SpaceObject& o = add(c.type, 0, 0, 0);
        o.dest_x = 1000;  // step 16
        o.heading = 0;
        o.slots[SLOT_BOOSTER].timer = 50;
        update_heading(o, c.frame);
        EXPECT_EQ(o.heading, c.after) << "type " << c.type << " frame " << c.frame;
    }
}

TEST_F(SpaceViewTest, OnlyDrawnObjectsTurn) {
    SpaceObject& hero = make_hero();
    SpaceObject& cloaked = add(OBJ_VARG_STALKER, 10, 0, 0);
    cloaked.slots[SLOT_CLOAK].timer = 9;
    SpaceObject& away = add(OBJ_IMP_SCOUT, NO_POSITION, 0, 0);
    SpaceObject& shot = add(OBJ_FADING_SHOT_A, 5, 0, 0);
    SpaceObject& dying = add(OBJ_MISSILE, 5, 0, 0);
    dying.hull = 0;
    SpaceObject& ship = add(OBJ_PIR_FRIGATE, 50, 0, 0);
    hero.slots[SLOT_CLOAK].timer = 9;
    EXPECT_TRUE(object_turns_in_view(hero, hero)) << "the cloaked hero is still drawn";
    EXPECT_FALSE(object_turns_in_view(cloaked, hero));
    EXPECT_FALSE(object_turns_in_view(away, hero));
    EXPECT_FALSE(object_turns_in_view(shot, hero));
    EXPECT_FALSE(object_turns_in_view(dying, hero));
    EXPECT_TRUE(object_turns_in_view(ship, hero));
}

TEST_F(SpaceViewTest, ViewKeysTurnTheYaw) {
    make_hero();
    SharedIrqRecord& r = irq_record();
    r.key_bits = 1 << 3;  // Left or A
    handle_view_keys();
    EXPECT_EQ(space_view_yaw, YAW_STEP);
    r.key_bits = 1 << 2;  // Right or D
    handle_view_keys();
    handle_view_keys();
    EXPECT_EQ(space_view_yaw, -YAW_STEP);
    r.key_bits = (1 << 2) | (1 << 3);
    handle_view_keys();
    EXPECT_EQ(space_view_yaw, -YAW_STEP) << "both held: no turn";
    r.key_bits = 0;
}

}  // namespace
}  // namespace drune_test
