/*
 * Turns a library file into loaded code whose game factory can be called, and undoes that on
 * destruction. Load reads the file into memory once, checks those bytes as an ELF image, writes
 * them to the copy path, opens the copy and looks up its entry points; an object exists only when
 * all of this succeeded. The handle and the copy on disk share one life: the destructor gives up
 * both, or neither once the library is marked to stay loaded.
 */
#include "tools/run/GameLibrary.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/GameMain.h"

namespace {
using InterfaceVersionFunction = int (*)();

// An unreadable file and an empty one both give an empty vector, which Load reports as one error.
std::vector<char> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A library still being written ends early: its section table or a loaded segment lies past its end.
// Loading such a file would map pages that do not exist, so it is refused before the loader sees it.
bool IsWholeSharedObject(const std::vector<char>& bytes, std::string& error) {
    Elf64_Ehdr header{};
    if (bytes.size() < sizeof header || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) {
        error = "not a shared library";
        return false;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN) {
        error = "not a 64-bit shared library";
        return false;
    }
    // Subtracting instead of adding keeps huge header values from wrapping round. In a 1000-byte
    // file, offset 900 with size 100 fits and size 101 does not; offset 1001 fails the first test
    // before the subtraction could underflow.
    const auto fits = [&](std::uint64_t offset, std::uint64_t size) {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    };
    // The counts are widened to 64 bits first, since the product of two 16-bit fields can exceed
    // an int.
    if (!fits(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize) ||
        !fits(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr))) {
        error = "the file ends early (still being written?)";
        return false;
    }
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        // Copied out because the table may lie unaligned in the buffer; the check above keeps the
        // read inside it.
        std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // The size in the file counts, not the size in memory: zero-filled data takes up memory
        // but no bytes of the file.
        if (segment.p_type == PT_LOAD && !fits(segment.p_offset, segment.p_filesz)) {
            error = "the file ends early (still being written?)";
            return false;
        }
    }
    return true;
}

bool WriteCopy(const std::vector<char>& bytes, const std::string& copyPath) {
    std::ofstream copy(copyPath, std::ios::binary | std::ios::trunc);
    copy.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a late write error, such as a full disk, while it can still be
    // returned. A copy that could not be opened also gives false.
    return static_cast<bool>(copy.flush());
}
} // namespace

std::unique_ptr<GameLibrary> GameLibrary::Load(const std::string& path, const std::string& copyPath,
                                               std::string& error) {
    const std::vector<char> bytes = ReadWhole(path);
    if (bytes.empty()) {
        error = "cannot read the file";
        return nullptr;
    }
    // The copy is made from the bytes checked, so a file rewritten meanwhile cannot slip past the check.
    if (!IsWholeSharedObject(bytes, error)) return nullptr;
    if (!WriteCopy(bytes, copyPath)) {
        error = "cannot write the private copy " + copyPath;
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here rather than in the middle of a game.
    // RTLD_LOCAL keeps the symbols of one build out of the lookups of libraries loaded later.
    void* const handle = dlopen(copyPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* const cause = dlerror();
        error = cause ? cause : "the loader refused it";
        std::error_code ignored;
        std::filesystem::remove(copyPath, ignored);
        return nullptr;
    }
    const auto version = reinterpret_cast<InterfaceVersionFunction>(dlsym(handle, "ZumvoGameInterfaceVersion"));
    const auto create = reinterpret_cast<CreateFunction>(dlsym(handle, "ZumvoCreateGame"));
    if (version == nullptr || create == nullptr) {
        error = "no game in it: ZUMVO_GAME(<class>) missing, or not built with zumvo_add_game(... RELOADABLE ...)";
    } else if (version() != kZumvoGameInterfaceVersion) {
        error = "built for game interface " + std::to_string(version()) + ", this host runs " +
                std::to_string(kZumvoGameInterfaceVersion) + ": rebuild it against this engine";
    } else {
        return std::unique_ptr<GameLibrary>(new GameLibrary(handle, copyPath, create));
    }
    // Both refusals end here. The message is complete by now, as it calls version(), whose code
    // goes away with the handle.
    dlclose(handle);
    std::error_code ignored;
    std::filesystem::remove(copyPath, ignored);
    return nullptr;
}

GameLibrary::~GameLibrary() {
    // The copy stays on disk too, which is how GameReloader::Swap tells a library kept on purpose
    // from one that failed to unload.
    if (keepLoaded) return;
    dlclose(handle);
    std::error_code ignored;
    std::filesystem::remove(copyPath, ignored);
}

// The loader names the object holding the address by the path it was loaded from. Each load has
// its own copy path, so two builds of the same library are told apart.
bool GameLibrary::Owns(const void* address) const {
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_fname != nullptr && copyPath == info.dli_fname;
}

bool GameLibrary::IsMapped(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // The path is the last field; a removed file shows as "<path> (deleted)".
        if (line.find(path) != std::string::npos) return true;
    }
    return false;
}
