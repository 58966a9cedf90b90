// What the patch tool's targets share: settings the input chooses, and the
// tool's two actions run on a folder as its buttons run them, checking that a
// refused or failed action leaves every file it edits as it was.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "fuzz_input.h"
#include "patch_actions.h"
#include "patch_settings.h"
#include "vcl/files.h"

namespace drune_fuzz {

inline patch::PatchSettings fuzz_patch_settings(InputNumbers& numbers) {
    patch::PatchSettings s;
    s.degradation = int32_t(numbers.next() % 7);
    s.psionics = int32_t(numbers.next() % 4);
    s.health = int32_t(numbers.next() % 2);
    patch::ApplyAbilityLoss(s, s.degradation);
    patch::SetAbilityCosts(s, s.psionics);
    patch::MarkLostAbilities(s);
    patch::EnergyForPsionics(s, s.psionics);
    patch::HealthValueFor(s, s.health);
    patch::BonusPriceForDegradation(s, s.degradation);
    s.NovaMinLaunches = int32_t(1 + numbers.next() % 3);
    patch::SetNovaPowersForLaunches(s, s.NovaMinLaunches);
    s.StasisDamageLevel = int32_t(numbers.next() % 4);
    s.LinksDamageIndex = int32_t(numbers.next() % 3);
    s.EnemyShipsIndex = int32_t(numbers.next() % 9);
    s.RavagedStarsIndex = int32_t(numbers.next() % 4);
    return s;
}

// The bytes of the four files the actions edit (none for a missing one).
inline std::vector<std::optional<std::vector<uint8_t>>> edited_files(const std::filesystem::path& folder) {
    std::vector<std::optional<std::vector<uint8_t>>> files;
    for (const char* name : {"drune.exe", "PACS/STARS.DAT", "PACS/SPELSTUF.BIF", "SPAM/VARG/TOWER.KLV"}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(folder / name, ec)) {
            files.emplace_back();
            continue;
        }
        try {
            files.emplace_back(vcl::ReadFileBytes(folder / name));
        } catch (const vcl::EInOutError&) {
            files.emplace_back();
        }
    }
    return files;
}

// PATCH with the settings, then RESTORE. A refusal or an I/O failure must
// leave every edited file whole and unchanged.
inline void patch_then_restore(const std::filesystem::path& folder, const patch::PatchSettings& settings) {
    auto all_or_nothing = [&](auto&& action) {
        const auto before = edited_files(folder);
        try {
            action();
        } catch (const patch::PatchRefused&) {
            if (edited_files(folder) != before) std::abort();
        } catch (const vcl::EInOutError&) {
            if (edited_files(folder) != before) std::abort();
        }
    };
    all_or_nothing([&] { patch::PatchFiles(settings, folder); });
    all_or_nothing([&] { patch::RestoreFiles(folder); });
}

}  // namespace drune_fuzz
