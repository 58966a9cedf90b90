// Windows-1251 text: the code page of the tools' Russian texts and files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// Characters without a code in the page become '?'.
std::string Utf8ToCp1251(std::string_view text);
std::string Cp1251ToUtf8(std::string_view bytes);

// Writes the lines (UTF-8) as a CP1251 text file, each line ended by CR LF,
// the last one too; throws EInOutError.
void SaveLinesCp1251(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);

}  // namespace vcl
