/*
 * Works out how much of the shield a Nova blast leaves, and lists the outcome for every Stasis
 * part count and power step, in Russian or English. FillSafeLaunchTable reorders the stored powers
 * from weakest to strongest and takes its divisor from StasisDivisor.
 */
#include "safe_launch_table.h"

#include "vcl/cp1251.h"

namespace patch {

int ShieldAfterNova(int power, int parts, int divisor) {
    double p = power;
    // The share of the blast the parts do not absorb comes off 900: power 500, 1 part and divisor
    // 4 give 900 − (500 − 125) = 525. Once parts reach the divisor the loss is zero or less, and
    // the result is 900 or more.
    return vcl::RoundHalfEven(900 - (p - p * parts / divisor));
}

std::vector<std::string> FillSafeLaunchTable(const PatchSettings& s, int lang) {
    bool en = lang == 1;
    // Powers of the 25 %, 50 %, 75 % and 100 % steps.
    int powers[4] = {s.NovaPower[3], s.NovaPower[2], s.NovaPower[1], s.NovaPower[0]};
    int divisor = StasisDivisor(s.StasisDamageLevel, s.NovaMinLaunches);
    std::vector<std::string> lines;
    lines.push_back(en ? "NOVA POWER" : "МОЩНОСТЬ НОВЫ");
    lines.push_back("25 % - " + std::to_string(powers[0]));
    lines.push_back("50 % - " + std::to_string(powers[1]));
    lines.push_back("75 % - " + std::to_string(powers[2]));
    lines.push_back((en ? "FULL - " : "100% - ") + std::to_string(powers[3]));
    lines.emplace_back();

    const char* stepWords[4] = {"25 % ", "50 % ", "75 % ", en ? "FULL " : "100 % "};
    auto outcome = [&](int v) -> std::string {
        // Below 0 means a forbidden launch, 0..899 a damaged shield, 900 and above an undamaged
        // one.
        if (v < 0) return en ? "- The launch is forbidden. It will cause fatal consequences."
                             : "- Пуск запрещен, это приведет к гибели.";
        if (v < 900) return (en ? "- The shield will be damaged to " : "- Щит будет поврежден до ") +
                            std::to_string(v) + " %";
        return en ? "- The shield will not be damaged. " : "- Щит не будет поврежден. ";
    };
    auto steps = [&](int parts) {
        for (int step = 0; step < 4; ++step)
            lines.push_back(std::string(en ? "NOVA POWER " : "МОЩНОСТЬ НОВЫ ") + stepWords[step] + " " +
                            outcome(ShieldAfterNova(powers[step], parts, divisor)));
    };
    for (int parts = 1; parts <= 5; ++parts) {
        std::string word = en ? (parts == 1 ? "part. " : "parts. ")
                              : (parts == 1 ? "часть. " : parts <= 4 ? "части. " : "частей. ");
        lines.push_back((en ? "STASIS - " : "СТАЗИС - ") + std::to_string(parts) + " " + word);
        steps(parts);
    }
    lines.push_back(en ? "STASIS - completed" : "СТАЗИС - собран");
    // Six parts stand for the completed Stasis.
    steps(6);
    return lines;
}

}  // namespace patch
