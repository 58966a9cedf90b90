// Runs the benchmark's combat step (or with "c" the cockpit's whole step) a
// given number of times (default 1), for counting instructions under
// callgrind: the difference between two counts divided by the difference of
// steps is the cost of one step. The third argument is the number of ships
// (default 40).
//   valgrind --tool=callgrind build/release/bin/space_steps 101 [s|c] [ships]
#include <cstdlib>

#include "space_scene.h"

int main(int argc, char** argv) {
    int steps = argc > 1 ? std::atoi(argv[1]) : 1;
    bool cockpit = argc > 2 && argv[2][0] == 'c';
    int ships = argc > 3 ? std::atoi(argv[3]) : 40;
    SpaceScene scene(ships > 0 && ships <= 400 ? ships : 40);
    for (int i = 0; i < steps; ++i) {
        scene.restore();
        if (cockpit)
            SpaceScene::cockpit_step();
        else
            update_space_objects();
    }
    return 0;
}
