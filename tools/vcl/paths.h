// Paths under the program's own folder, written as the Windows programs wrote
// them (backslashes, any case) and found on a case-sensitive file system.
#pragma once

#include <filesystem>
#include <string_view>

namespace vcl {

// The folder of the running program; tests set it to a folder of their own.
std::filesystem::path ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder);

// Resolves a relative Windows path (backslashes) under folder: each component
// that exists with another case is taken as it exists, components that do not
// exist are kept as written (so a file can be created under that name).
std::filesystem::path ResolvePath(const std::filesystem::path& folder, std::string_view windowsPath);

// ResolvePath under ProgramFolder().
std::filesystem::path ProgramPath(std::string_view windowsPath);

}  // namespace vcl
