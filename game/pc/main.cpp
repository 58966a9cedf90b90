/*
 * Starts the process under the name "drune" with dos_main as its entry.
 */
#include "entry.h"

int main(int argc, char** argv) { return pc::run_process("drune", &pc::dos_main, argc, argv); }
