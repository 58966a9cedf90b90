// A readable account of a saved game's layout: each area's offset, size and
// digest, the header and the named fields of the state block. References
// are given as distances from the stored array base and the program's own
// addresses (the creatures' animation tables) are left out of the digests,
// so moving the program's data does not change the account.
#pragma once

#include <string>

std::string describe_save_layout(const std::string& file);
