// Runs the benchmark's combat step a given number of times (default 1), for
// counting instructions under callgrind: the difference between two counts
// divided by the difference of steps is the cost of one step.
//   valgrind --tool=callgrind build/release/bin/space_steps 101
#include <cstdlib>

#include "space_scene.h"

int main(int argc, char** argv) {
    int steps = argc > 1 ? std::atoi(argv[1]) : 1;
    SpaceScene scene;
    for (int i = 0; i < steps; ++i) {
        scene.restore();
        update_space_objects();
    }
    return 0;
}
