/*
 * Finds paths under the program folder that were written Windows-style, with backslashes and
 * arbitrary letter case, on a case-sensitive file system. Each component is matched to an existing
 * entry by case-insensitive comparison. ProgramFolder uses the running executable's folder unless
 * an override is set.
 */
#include "vcl/paths.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace vcl {
namespace {

fs::path& folder_override() {
    static fs::path folder;
    return folder;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    // The comparison folds case one byte at a time with tolower, so only single-byte letters
    // compare equal across case.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

fs::path ProgramFolder() {
    // An empty override means no override, so SetProgramFolder with an empty path restores the
    // executable's folder.
    if (!folder_override().empty()) return folder_override();
    return fs::path(QCoreApplication::applicationDirPath().toStdString());
}

void SetProgramFolder(const fs::path& folder) {
    folder_override() = folder;
}

fs::path ResolvePath(const fs::path& folder, std::string_view windowsPath) {
    fs::path result = folder;
    size_t start = 0;
    // Using <= also processes the text after the last separator. Empty parts from doubled, leading
    // or trailing separators are skipped, as is ".".
    while (start <= windowsPath.size()) {
        size_t end = windowsPath.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = windowsPath.size();
        std::string part(windowsPath.substr(start, end - start));
        start = end + 1;
        if (part.empty() || part == ".") continue;
        std::error_code ec;
        // The folder is scanned only when the exact spelling is missing. If several entries match
        // ignoring case, the first one listed wins.
        if (!fs::exists(result / part, ec)) {
            // If the folder built so far does not exist, opening it fails and the part is kept as
            // written. Example: "Data\\New\\x.wav" with only "data" present gives data/New/x.wav.
            for (fs::directory_iterator it(result, ec), last; !ec && it != last; it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (same_ignoring_case(name, part)) {
                    part = name;
                    break;
                }
            }
        }
        result /= part;
    }
    return result;
}

fs::path ProgramPath(std::string_view windowsPath) {
    return ResolvePath(ProgramFolder(), windowsPath);
}

}  // namespace vcl
