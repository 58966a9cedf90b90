// The Dark Beings' advance: they travel through the galaxy in straight steps
// along their route, stay a while at each system on it with their Didoz
// Uraz, then destroy it with every ship in it. Destroying the route's last
// system loses the campaign. The advance runs while the star map is shown and
// while the simulation runs on the bridge.
#pragma once

#include <cstdint>

inline constexpr int32_t DARK_BEINGS_ROUTE_END = -2;
inline constexpr int32_t DARK_BEINGS_ROUTE_VISITED = -1;
inline constexpr int32_t DARK_BEINGS_STEP_RELOAD = 10;  // a step every 11 calls
inline constexpr int32_t DARK_BEINGS_STAY = 180;
inline constexpr int32_t DARK_BEINGS_CLIP_WAIT = 0x7FFFFFFF;
inline constexpr int32_t DESTROYED_MESSAGE_FRAMES = 69;
// After the destruction clip the star map restarts the timer at 5, the bridge at 0.
inline constexpr int32_t STAR_MAP_CLIP_RESTART = 5;
inline constexpr int32_t BRIDGE_CLIP_RESTART = 0;
inline constexpr int DESTRUCTION_CLIP_SLOT = 0;

void dark_beings_tick();
// The move of one axis from q = 2 x distance / largest distance: q / 2
// rounded away from zero.
int32_t dark_beings_axis_step(int32_t q);
// The first route entry still to visit (entries naming no system of the
// galaxy count as visited), or -1 when the route has ended.
int32_t dark_beings_next_route_index();
// Whether the advance waits for the destruction clip to end. The bridge's
// calls count the wait down too, so it is any value above the longest
// countdown of a stay.
bool dark_beings_wait_for_clip();
