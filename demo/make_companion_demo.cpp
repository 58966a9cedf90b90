// Adds the companion's own files to a demo game directory written by
// drune_demo, so that KD_info_setup lying in it has everything it shows,
// plays and installs:
//   kd_companion_demo <folder>
#include <lame/lame.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "testdata/bytes.h"
#include "testdata/companion_files.h"
#include "testdata/images.h"
#include "testdata/sounds.h"

namespace fs = std::filesystem;

namespace {

// Turns a string into its bytes, with no terminator added.
std::vector<uint8_t> text(const std::string& s) {
    return {s.begin(), s.end()};
}

// The music as MP3, through the LAME encoder.
std::vector<uint8_t> encode_mp3(const std::vector<int16_t>& samples, int rate) {
    // The encoder takes one channel at 64 kbit/s; on a failed parameter check it is closed before
    // the throw, so it is never leaked.
    lame_global_flags* lame = lame_init();
    if (!lame) throw std::runtime_error("the MP3 encoder does not start");
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, rate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("the MP3 encoder refuses its settings");
    }
    // LAME's worst-case output size is 1.25 times the sample count plus 7200 bytes; for one second
    // at 22050 Hz that is 27562 + 7200 = 34762 bytes.
    std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200);
    // With one channel set, the same samples are passed as both left and right.
    int n = lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(samples.size()), out.data(),
                               static_cast<int>(out.size()));
    // The flush writes the last frames just after the n encoded bytes, into what is left of the
    // buffer; it is skipped when encoding already failed.
    int tail = n < 0 ? -1 : lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    lame_close(lame);
    if (n < 0 || tail < 0) throw std::runtime_error("the MP3 encoder failed");
    // Trims the buffer to the bytes actually written by both calls.
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

// Files the installer copies that the demo game does not have (yet): small
// ones of our own in their formats, written only where none exists.
void write_missing(const fs::path& root, const std::string& name, const std::vector<uint8_t>& bytes) {
    // Checks only this exact spelling of the path, unlike exists_in_any_case, so an existing file
    // is never overwritten.
    if (!fs::exists(root / name)) testdata::write_file(root / name, bytes);
}

std::vector<uint8_t> blank_screen() {
    // One 640×480 screen of colour 0, packed by pair_pack.
    return testdata::pair_pack(std::vector<uint8_t>(640 * 480, 0));
}

std::vector<uint8_t> small_bank() {
    // A single 8×8 picture filled with colour 15.
    testdata::Picture picture{8, 8, std::vector<int>(64, 15)};
    return testdata::bif_bank({picture});
}

// A one-page PDF of a few lines.
std::vector<uint8_t> readme_pdf() {
    // The page's content: one line of 14-pixel F1 text placed at 60,760 from the bottom-left
    // corner.
    std::string body = "BT /F1 14 Tf 60 760 Td (Kelva Drune: demo readme. All data here are synthetic.) Tj ET";
    // Objects are numbered from 1 in this order (catalog 1, pages 2, page 3, font 4, contents 5);
    // the "N 0 R" references depend on that order.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Records each object's byte offset before it is appended, for the cross-reference table.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    size_t xref = pdf.size();
    // Entry 0 is the required free entry, so the table and /Size count objects plus one: 6 here.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t at : offsets) {
        char line[32];
        // Each entry must be exactly 20 bytes: a 10-digit offset, space, 5-digit generation,
        // space, "n", space, newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
        pdf += line;
    }
    // startxref gives the byte offset of the "xref" keyword, taken before the table was added.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return text(pdf);
}

// Whether a file of this name exists in its folder in any letter case, as
// the companion finds its files.
bool exists_in_any_case(const fs::path& path) {
    // Errors go into ec rather than being thrown, so a missing or unreadable folder ends the loop
    // and returns false.
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string a = it->path().filename().string(), b = path.filename().string();
        // Lengths are compared first, then letters after tolower; the cast to unsigned char keeps
        // tolower defined for bytes above 127.
        if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
            }))
            return true;
    }
    return false;
}

fs::path under(const fs::path& root, std::string windows_path) {
    // "PACS\\X.PAC" becomes root/PACS/X.PAC on any host.
    std::replace(windows_path.begin(), windows_path.end(), '\\', '/');
    return root / windows_path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kd_companion_demo <demo game folder>\n");
        return 2;
    }
    fs::path root = argv[1];
    try {
        // A folder written with --no-galaxy has no STARS.DAT and is refused as well.
        if (!fs::exists(root / "PACS" / "STARS.DAT"))
            throw std::runtime_error(root.string() + " is not a demo game folder (run drune_demo first)");
        const int rate = 22050;
        // The music, the click and the encyclopedia pictures are always rewritten; the files below
        // are written only when missing.
        testdata::write_file(root / "MP3" / "music1.mp3", encode_mp3(testdata::demo_music(rate), rate));
        testdata::write_file(root / "MP3" / "start.wav", testdata::wave_file(testdata::demo_click(rate), rate));
        testdata::write_file(root / "MP3" / "music3.mp3", encode_mp3(testdata::encyclopedia_music(rate), rate));
        for (const auto& [name, bytes] : testdata::encyclopedia_pictures()) testdata::write_file(under(root, name), bytes);
        // The enemies' creatures, where the demo game has none of that name.
        for (const auto& [name, bytes] : testdata::enemy_sprites())
            if (!exists_in_any_case(under(root, name))) testdata::write_file(under(root, name), bytes);

        for (const char* screen : {"COMBASCR", "GNAV", "LNAV", "OPTIONSC", "PODSCRN", "SCANSCR"})
            write_missing(root, std::string("PACS/") + screen + ".PAC", blank_screen());
        for (const char* bank : {"IMPOSHIP", "PODULES"}) write_missing(root, std::string("PACS/") + bank + ".BIF", small_bank());
        // The backup is made once, from the galaxy as it is now.
        if (!fs::exists(root / "PACS" / "STARS.BAK")) fs::copy_file(root / "PACS" / "STARS.DAT", root / "PACS" / "STARS.BAK");
        write_missing(root, "YARDS/MSSDRVR.LST", text("; sound drivers of the demo: none\r\n"));
        write_missing(root, "YARDS/DIG.INI", text("[DIG]\r\nDriver=none\r\n"));
        write_missing(root, "YARDS/MDI.INI", text("[MDI]\r\nDriver=none\r\n"));
        write_missing(root, "KelvaDrune_rus_readme.pdf", readme_pdf());
        write_missing(root, "changes.txt", text("Demo folder: synthetic data written by kd_companion_demo.\r\n"));
        write_missing(root, "relicplay.nfo", text("Kelva Drune demo folder\r\n"));
        write_missing(root, "keyrus.com", {0xC3});  // a DOS program that returns at once
        write_missing(root, "setsound.exe", text("MZ"));
        write_missing(root, "setsound.bat", text("@echo off\r\nsetsound.exe\r\n"));
        write_missing(root, "start.bat", text("@echo off\r\nkeyrus.com\r\ndrune.exe\r\n"));
    } catch (const std::exception& e) {
        // Any failure ends the run with exit code 1; a usage error gives 2.
        std::fprintf(stderr, "kd_companion_demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
