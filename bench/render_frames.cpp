// Draws the demo hall a given number of times (default 1), for counting
// instructions under callgrind: the difference between two counts divided by
// the difference of frames is the cost of one frame, without the set-up.
//   valgrind --tool=callgrind build/release/bin/render_frames 21 [s|t] [0|1|2]
// s: still (default), t: turning; the view record: 640x400, 320x200, 320x160;
// then h: the hall (default), e: an empty room, c: the room with 30 creatures
// and 30 objects in view.
#include <cstdlib>

#include "render_scene.h"

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    bool turning = argc > 2 && argv[2][0] == 't';
    int record = argc > 3 ? std::atoi(argv[3]) : 0;
    char map = argc > 4 ? argv[4][0] : 'h';
    SceneMap which = map == 'c' ? SceneMap::crowded_room : map == 'e' ? SceneMap::empty_room : SceneMap::hall;
    RenderScene scene(record >= 0 && record < VIEW_RECORD_COUNT ? record : 0, which);
    scene.frame(0, true);
    for (int i = 0; i < frames; ++i) scene.frame(turning ? 7 * (i % 80) : 0, turning);
    return 0;
}
