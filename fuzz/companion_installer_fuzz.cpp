// The installer's walk of its source tree: a tree of folders, files and
// links the input describes (the names the installer looks for, in any case,
// and names of the input's own) is listed and copied into a target folder as
// the installer form does it. Nothing may be written outside the target,
// and nothing but plain files and folders may come out of it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz_tools.h"
#include "installer.h"

namespace fs = std::filesystem;
using namespace drune_fuzz;

namespace {

std::string any_case(std::string name, InputNumbers& numbers) {
    for (char& c : name)
        if (numbers.next() % 3 == 0)
            c = char(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    return name;
}

std::string host(std::string windows) {
    for (char& c : windows)
        if (c == '\\') c = '/';
    return windows;
}

// The input as a tree under `source`: entries of {op, length, name bytes}.
void build_tree(const fs::path& source, const fs::path& outside, const uint8_t* data, size_t size,
                InputNumbers& numbers) {
    std::error_code ec;
    for (size_t at = 0; at + 2 <= size;) {
        const uint8_t op = data[at], length = data[at + 1];
        at += 2;
        std::string own(reinterpret_cast<const char*>(data + at), std::min<size_t>(length, size - at));
        at += own.size();
        std::string relative;
        switch (op >> 4 & 3) {
        case 0: relative = host(companion::kCopiedFolders[numbers.next() % companion::kCopiedFolders.size()]); break;
        case 1: relative = host(companion::kFixedFiles[numbers.next() % companion::kFixedFiles.size()]); break;
        case 2:
            relative = host(companion::kCopiedFolders[numbers.next() % companion::kCopiedFolders.size()]) + own;
            break;
        default: relative = own; break;
        }
        relative = any_case(relative, numbers);
        if (relative.empty() || relative.find('\0') != std::string::npos) continue;
        const fs::path path = (source / relative).lexically_normal();
        // Only the tree itself is built; a name of the input may still say "..".
        if (path.string().rfind(source.string(), 0) != 0) continue;
        fs::create_directories(path.parent_path(), ec);
        switch (op & 3) {
        case 0: fs::create_directories(path, ec); break;
        case 1: std::ofstream(path, std::ios::binary).write(own.data(), std::streamsize(own.size())); break;
        case 2: fs::create_symlink(outside, path, ec); break;
        default: fs::create_directory_symlink(outside, path, ec); break;
        }
    }
}

// Every entry below `folder`: its path and whether it is a plain file or folder.
bool only_plain(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        auto status = it->symlink_status(ec);
        if (!fs::is_regular_file(status) && !fs::is_directory(status)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4000) return -1;
    qt_application();
    const fs::path& root = fresh_folder();
    const fs::path source = root / "source", target = root / "target", outside = root / "outside";
    fs::create_directories(source);
    fs::create_directories(outside / "TEXAS");
    write_file("outside\\keep.txt", reinterpret_cast<const uint8_t*>("keep"), 4);
    InputNumbers numbers(data, size);
    build_tree(source, outside, data, size, numbers);

    companion::TInstallForm form(nullptr);
    form.SourceDir = source;
    form.Edit1->setText(QString::fromStdString(target.string()));
    form.InstallFiles();
    qt_settle();

    std::error_code ec;
    size_t outside_entries = 0;
    for (auto it = fs::recursive_directory_iterator(outside, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        ++outside_entries;
    if (outside_entries != 2 || fs::file_size(outside / "keep.txt", ec) != 4) std::abort();
    if (fs::exists(target, ec) && !only_plain(target)) std::abort();
    return 0;
}
