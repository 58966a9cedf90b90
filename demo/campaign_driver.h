// A headless campaign for tests and the drune_campaign program: a new
// campaign in the loaded galaxy, the Dark Beings' advance called as the star
// map or the bridge calls it (the destruction clip ending after a fixed
// number of calls), and travel over the hyperlinks as a player would make
// it: plot a course, fly to the gate, fill the gauge, jump. Needs a booted
// PC with the sine table, a back buffer and the star map's tiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/campaign/star_system.h"

// The calls the destruction clip lasts in the driver.
inline constexpr int32_t DRIVER_CLIP_CALLS = 40;

class CampaignDriver {
public:
    // Seeds both generators (main from the low byte, never 0; second from the
    // next) and starts a campaign in the galaxy of the game-state block.
    explicit CampaignDriver(uint32_t seed);
    // `calls` calls of the advance as the star map (or the bridge) makes them.
    // False once the campaign is lost.
    bool advance(int32_t calls, bool bridge);
    // Jumps hop by hop along a course to `target`, the advance running between
    // jumps as on the bridge. False when there is no course or the campaign is lost.
    bool travel(int32_t target);
    // One jump through gate `gate` of the hero's system.
    bool jump_through(int32_t gate);
    bool lost() const { return lost_; }
    int32_t jumps() const { return jumps_; }
    // What happened so far, a line each, and the state now.
    const std::vector<std::string>& events() const { return events_; }
    std::string describe() const;

private:
    void one_call(bool bridge);
    std::vector<StarSystem> pristine_;
    int64_t calls_ = 0;
    int32_t jumps_ = 0;
    int32_t clip_left_ = 0;
    bool lost_ = false;
    std::vector<std::string> events_;
};

// Draws system s at both scales (the bridge's and the star map's panel) into
// the back buffer, cleared first.
void draw_system_pictures(int32_t s);
// The name of system s without its padding.
std::string star_name(int32_t s);
