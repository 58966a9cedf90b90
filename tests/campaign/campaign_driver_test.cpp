#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "campaign/campaign_fixture.h"
#include "campaign_driver.h"
#include "demo_program.h"
#include "world/campaign/course_and_jump.h"
#include "world/campaign/dark_beings.h"
#include "world/campaign/new_campaign.h"
#include "world/campaign/program_image.h"

namespace drune_test {
namespace {

// The driver's texts are compared byte for byte with the files in golden/.
// After a change that is meant, look at the difference and write them anew:
//   DRUNE_UPDATE_GOLDENS=1 build/asan/tests/campaign_tests --gtest_filter='CampaignGolden*'
void expect_golden(const std::string& name, const std::string& text) {
    const std::string path = std::string(CAMPAIGN_GOLDEN_DIR) + "/" + name;
    if (std::getenv("DRUNE_UPDATE_GOLDENS") != nullptr) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden " << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}

class CampaignGolden : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        set_galaxy(testdata::demo_galaxy());
    }
    void TearDown() override {
        program_constants() = ProgramConstants{};
        CampaignTest::TearDown();
    }
};

TEST_F(CampaignGolden, ASeededNewCampaignOnTheDemoGalaxy) {
    CampaignDriver driver(1);
    std::string text = driver.describe();
    expect_golden("new_campaign.txt", text);
    // The same seed in the same galaxy gives the same campaign.
    restore_star_table();
    CampaignDriver again(1);
    EXPECT_EQ(again.describe(), text);
}

TEST_F(CampaignGolden, AShortenedRouteEndsInTheLossOfTheCampaign) {
    program_constants().default_dark_beings_route[9] = 94;
    program_constants().default_dark_beings_route[10] = -2;
    CampaignDriver driver(7);
    for (int i = 0; i < 2000 && driver.advance(100, false); ++i) {}
    ASSERT_TRUE(driver.lost());
    EXPECT_EQ(game_state().star_table[94].ships, SHIPS_DESTROYED);
    expect_golden("shortened_route.txt", driver.describe());
}

// The demo's route: a player who waits on the bridge at time factor 16 (one
// call a frame of 4 ticks) is overtaken within a few minutes, and one who
// plays the walkthrough (some 400 calls to the first blast) is far from it.
TEST_F(CampaignGolden, TheDemoRouteOvertakesAPlayerWhoWaitsOnTheBridgeWithinMinutes) {
    program_constants() = demo_program_constants();
    CampaignDriver driver(1);
    ASSERT_TRUE(driver.advance(1600, true)) << "lost at the walkthrough's pace";
    ASSERT_FALSE(driver.advance(1000, true)) << "not lost after 2,600 calls (over three minutes at factor 16)";
    const GameState& g = game_state();
    EXPECT_EQ(g.hero_system, HOME_SYSTEM);
    for (int32_t kept : {HOME_SYSTEM, 54})  // the home system and Verita, with the Didoz Uraz
        EXPECT_NE(g.star_table[kept].ships, SHIPS_DESTROYED) << kept;
    for (int32_t stasis : STASIS_BASE_SYSTEMS) EXPECT_NE(g.star_table[stasis].ships, SHIPS_DESTROYED) << stasis;
    expect_golden("demo_route.txt", driver.describe());
}

TEST_F(CampaignGolden, TenJumps) {
    CampaignDriver driver(3);
    ASSERT_TRUE(driver.travel(80));
    std::mt19937 gates(3);
    while (driver.jumps() < 10) {
        if (!driver.jump_through(static_cast<int32_t>(gates() % 4))) continue;
        driver.advance(DARK_BEINGS_STEP_RELOAD + 1, true);
    }
    expect_golden("ten_jumps.txt", driver.describe());
    expect_each_record_once();
}

// Thousands of jumps with the advance between: every record stays in exactly
// one place and the pool never runs out.
TEST_F(CampaignGolden, ALongRunKeepsThePoolWhole) {
    std::mt19937 rng(11);
    int campaigns = 0, jumps = 0;
    while (jumps < 3000) {
        restore_star_table();
        CampaignDriver driver(static_cast<uint32_t>(rng()));
        ++campaigns;
        while (!driver.lost() && jumps < 3000) {
            if (driver.jump_through(static_cast<int32_t>(rng() % 4))) ++jumps;
            driver.advance(static_cast<int32_t>(rng() % 40), rng() % 3 != 0);
            ASSERT_LE(game_state().object_high_water, MAX_SPACE_OBJECTS);
            if (jumps % 50 == 0) {
                expect_each_record_once();
                if (HasFatalFailure()) return;
            }
        }
    }
    expect_each_record_once();
    EXPECT_GE(campaigns, 1);
}

}  // namespace
}  // namespace drune_test
