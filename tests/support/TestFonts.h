#pragma once
// Font files made at test time: a copy of an installed font whose family has a name no machine has.

#include <filesystem>
#include <string>

namespace testing_support {

/// The installed monospaced font copied from.
inline constexpr char kMonoSource[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
/// The family name the copy carries instead of the source's "DejaVu Sans Mono" (as long as it).
inline constexpr char kRenamedMonoFamily[] = "Zumvo Tests Mono";

/// Copies kMonoSource to `target`, with every name of its family in the font's name table replaced by
/// kRenamedMonoFamily. False when the source is missing or carries no such name.
bool MakeRenamedMonoFont(const std::filesystem::path& target);

} // namespace testing_support
