// Screenshots of the game's own picture.
#include <string>
#include <thread>

#include "engine/core/GameEngine.h"
#include "engine/platform/Diagnostics.h"
#include "engine/platform/FileGuard.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/images/PngEncoder.h"
#include "engine/platform/record/PaintCycle.h"

// Writes the picture kept by the paint cycle to a PNG file, after a chain of checks in which the
// first failure sets the refusal and ends the chain. The write itself is the last condition, so it
// runs only when every check before it has passed.
bool GameEngine::SaveScreenshot(String fileName) const {
    const std::string path = platform::ToUtf8(fileName.ToWideText());
    const char* refusal = nullptr;
    std::string problem;
    // The thread comes first, so that the painting flag and the paint cycle are read on the main
    // thread only.
    if (std::this_thread::get_id() != mainThreadId) {
        refusal = "call it from the main thread";
    } else if (painting) {
        refusal = "inside GamePaint the picture is half drawn; call it outside GamePaint";
    } else if (!paintCycle || !paintCycle->IsPictureShown()) {
        // The null test here is what lets the next branch use paintCycle directly.
        refusal = "no picture has been presented yet";
    } else if (const platform::Canvas* renderTarget = paintCycle->GetCanvas();
               !platform::WritePngFile(path, renderTarget->GetPixels(), renderTarget->GetWidth(),
                                       renderTarget->GetHeight(), renderTarget->GetStride(), problem)) {
        refusal = "the file cannot be written";
    }
    // A refusal still null means that the file was written.
    if (refusal == nullptr) return true;
    platform::Diagnostics::Report("SaveScreenshot: \"" + path + "\": " + refusal);
    // Why, when the file system said: a FIFO or a directory in its place, no such folder, no room.
    if (!problem.empty()) platform::WriteNotice(platform::FileGuard::Describe(path, problem));
    return false;
}
