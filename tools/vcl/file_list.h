// The file list box of the class library, as a list: the plain files of a
// folder (no folders, no hidden files) in the box's sorted order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vcl {

// Names sorted without regard to case; throws EInOutError when the folder
// cannot be read.
std::vector<std::string> FileListBoxItems(const std::filesystem::path& folder);

}  // namespace vcl
