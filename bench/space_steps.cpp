// Runs the benchmark's combat step (or with "c" the cockpit's whole step) a
// given number of times (default 1), for counting instructions under
// callgrind: the difference between two counts divided by the difference of
// steps is the cost of one step.
//   valgrind --tool=callgrind build/release/bin/space_steps 101 [c]
#include <cstdlib>

#include "space_scene.h"

int main(int argc, char** argv) {
    int steps = argc > 1 ? std::atoi(argv[1]) : 1;
    bool cockpit = argc > 2 && argv[2][0] == 'c';
    SpaceScene scene;
    for (int i = 0; i < steps; ++i) {
        scene.restore();
        if (cockpit)
            SpaceScene::cockpit_step();
        else
            update_space_objects();
    }
    return 0;
}
