/*
 * Checks a font file in steps, registers it with fontconfig and then has Pango's default font map
 * forget what it resolved. Fonts given as bytes take the same path: they are written to a numbered
 * file first, which is deleted again if registering it fails and otherwise stays, since fontconfig
 * goes on reading the font from its path.
 */
#include "engine/platform/text/FontFiles.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/platform/FileGuard.h"
#include "engine/platform/PrivateFolder.h"

namespace platform {

namespace {

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

/// The number of faces FreeType finds in the file.
unsigned CountFaces(const std::filesystem::path& file) {
    std::unique_ptr<FcFontSet, FontSetDeleter> faces(FcFontSetCreate());
    if (!faces) return 0;
    const auto* name = reinterpret_cast<const FcChar8*>(file.c_str());
    // The index -1 asks for the whole file, so a collection counts each of its faces; the set only
    // receives the patterns and is freed on return.
    return FcFreeTypeQueryAll(name, -1, nullptr, nullptr, faces.get());
}

// Reads one byte instead of only opening, so an empty file counts as unreadable too.
bool Readable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char byte = 0;
    return in.read(&byte, 1).good();
}

void TellFontMaps() {
    // The map of the engine's text and the thread's default map (the controls' text) share fontconfig's
    // fonts; they only forget what they resolved before.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    // The default map may belong to another backend, so its type is checked before the cast.
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
}

} // namespace

bool FontFiles::AddFile(const std::filesystem::path& file, std::string& error) {
    std::error_code failed;
    if (!std::filesystem::exists(file, failed)) {
        error = "no such file";
        return false;
    }
    std::string problem;
    if (!FileGuard::CheckReadable(file.string(), FileKind::Font, problem) || !Readable(file)) {
        error = "the file cannot be read" + (problem.empty() ? std::string() : ": " + problem);
        return false;
    }
    if (CountFaces(file) == 0) {
        error = "the file holds no font";
        return false;
    }
    const auto* name = reinterpret_cast<const FcChar8*>(file.c_str());
    // A null configuration stands for fontconfig's current one, the one font lookups use by
    // default.
    if (!FcConfigAppFontAddFile(nullptr, name)) {
        error = "fontconfig refused the file";
        return false;
    }
    TellFontMaps();
    return true;
}

bool FontFiles::AddData(std::span<const std::byte> bytes, std::string& error) {
    static std::atomic<int> count{0};
    std::string folderError;
    const std::filesystem::path folder = PrivateFolder::Path(folderError);
    if (folder.empty()) {
        error = "no folder for the font's file (" + folderError + ")";
        return false;
    }
    // Counting up before use makes the first name font-1, and the atomic keeps two calls from
    // getting the same number.
    const std::filesystem::path file = folder / ("font-" + std::to_string(++count));
    {
        // The inner block ends the stream's life, which flushes and closes the file before AddFile
        // opens it by its path.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "the font's file cannot be written";
            return false;
        }
    }
    if (AddFile(file, error)) return true;
    // The removal has its own error code, so the cause AddFile left in `error` reaches the caller.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return false;
}

} // namespace platform
