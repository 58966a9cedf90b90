/*
 * Lists the plain, non-hidden files of one folder and returns their names in a case-insensitive
 * order. A folder that cannot be opened or stepped through throws EInOutError.
 */
#include "vcl/file_list.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "vcl/files.h"

namespace fs = std::filesystem;

namespace vcl {

std::vector<std::string> FileListBoxItems(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) throw EInOutError("cannot list " + folder.string() + ": " + ec.message());
    std::vector<std::string> names;
    for (fs::directory_iterator last; it != last; it.increment(ec)) {
        if (ec) throw EInOutError("cannot list " + folder.string() + ": " + ec.message());
        std::string name = it->path().filename().string();
        std::error_code kind;
        // A leading dot marks a hidden name. An entry whose type cannot be read gives false from
        // is_regular_file and is skipped rather than failing the listing.
        if (name.empty() || name[0] == '.' || !it->is_regular_file(kind)) continue;
        names.push_back(name);
    }
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        std::string la = lower(a), lb = lower(b);
        // Names that are equal ignoring case fall back to byte order, so "A.txt" sorts before
        // "a.txt" and the result does not depend on directory order.
        return la != lb ? la < lb : a < b;
    });
    return names;
}

}  // namespace vcl
