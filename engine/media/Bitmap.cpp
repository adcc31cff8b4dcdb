/*
 * Loads a picture from a file or an IMAGE resource and keeps it ready for drawing. Loading has two
 * steps: the decoder's image is moved into formatConverter, then d2dBitmap is made as a
 * description that points into those pixels. The public constructors report a failure in a message
 * box, while the Load functions build through the Quietly constructors and return null instead.
 * Whether a picture is there is judged by d2dBitmap alone.
 */
#include "engine/media/Bitmap.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/GameEngine.h"
#include "engine/platform/Diagnostics.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/images/Image.h"
#include "engine/platform/images/ImageDecoder.h"
#include "engine/platform/resources/Resources.h"

namespace {
// Passes the length along, so a null character inside the name stays visible to the check in Load.
// The view borrows the string's text and must not outlive it.
std::wstring_view View(const String& text) { return {text.ToWideText(), static_cast<std::size_t>(text.GetLength())}; }

// The cause of a failed load, for the line on standard error under the message.
std::wstring FileFailureCause(const String& fileName) {
    // Worked out after the load has failed, by looking at the disk again; the load itself returns
    // only true or false.
    std::error_code error;
    if (!std::filesystem::exists(platform::ToUtf8(View(fileName)), error)) {
        return L"the file does not exist (looked for from " +
               platform::FromUtf8(std::filesystem::current_path(error).string()) + L")";
    }
    return L"the file is not an image that can be decoded";
}

std::wstring ResourceFailureCause(int resourceId) {
    const auto bytes = platform::FindResource(resourceId, L"IMAGE");
    // Tested from the outside in: no resource, then no bytes, and only then data that does not
    // decode.
    if (!bytes) return L"the program has no IMAGE resource " + std::to_wstring(resourceId);
    if (bytes->empty()) return L"the IMAGE resource " + std::to_wstring(resourceId) + L" is empty";
    return L"the resource is not an image that can be decoded";
}
} // namespace

Bitmap::Bitmap(String file) : fileName(file) {
    if (!LoadFile()) {
        // Has to come before ShowMessage, as it sets the explanation for the message that follows.
        platform::ExplainNextMessage(FileFailureCause(fileName));
        GameEngine::Instance()->ShowMessage(String("IMAGE LOADING ERROR File ") + fileName);
        // Ends the whole process, so no caller of this constructor ever sees an unloaded Bitmap.
        // Code that must survive a bad file uses Load.
        std::exit(-1);
    }
}

// Unlike the file constructor this one returns after the message, leaving an object whose IsLoaded
// is false and whose size is 0 by 0.
Bitmap::Bitmap(int id) : fileName(L""), resourceId(id) {
    if (!LoadResource()) {
        platform::ExplainNextMessage(ResourceFailureCause(id));
        GameEngine::Instance()->ShowMessage(String("RESOURCE IMAGE LOADING ERROR File. ID: ") + id);
    }
}

// The result of LoadFile is dropped on purpose: Load asks IsLoaded afterwards.
Bitmap::Bitmap(String file, Quietly) : fileName(file) { LoadFile(); }

Bitmap::Bitmap(int id, Quietly) : fileName(L""), resourceId(id) { LoadResource(); }

std::unique_ptr<Bitmap> Bitmap::Load(String file) {
    std::unique_ptr<Bitmap> bitmap(new Bitmap(file, Quietly{}));
    if (bitmap->IsLoaded()) return bitmap;
    // The decoder names the file and the cause of every failure but a name that is no file's at all.
    const std::wstring_view name = View(file);
    if (name.empty() || name.find(L'\0') != std::wstring_view::npos) {
        platform::Diagnostics::Report("Bitmap::Load: \"" + file.ToUtf8() + "\" is no file name");
    }
    return nullptr;
}

std::unique_ptr<Bitmap> Bitmap::Load(int id) {
    std::unique_ptr<Bitmap> bitmap(new Bitmap(id, Quietly{}));
    if (bitmap->IsLoaded()) return bitmap;
    // Data that does not decode has its line from the decoder; a missing or empty resource has none.
    const auto bytes = platform::FindResource(id, L"IMAGE");
    // The resource is looked up again only to tell these two cases from a failed decode, which
    // would otherwise be reported twice.
    if (!bytes || bytes->empty()) {
        platform::Diagnostics::Report("Bitmap::Load: resource " + std::to_string(id) +
                                      " not loaded: " + platform::ToUtf8(ResourceFailureCause(id)));
    }
    return nullptr;
}

// The order matters: the second step reads the formatConverter that the first one fills, and is
// skipped when decoding fails.
bool Bitmap::LoadFile() { return LoadFileImage(fileName, 0, 0, formatConverter) && CreateBitmapFromImage(); }

bool Bitmap::LoadResource() {
    return LoadResourceImage(resourceId, String("IMAGE"), formatConverter) && CreateBitmapFromImage();
}

Bitmap::~Bitmap() {
    // The drawable first: it points into the converted pixels.
    d2dBitmap.reset();
    formatConverter.reset();
}

bool Bitmap::IsLoaded() const { return d2dBitmap != nullptr; }

int Bitmap::GetWidth() const { return d2dBitmap ? d2dBitmap->width : 0; }

int Bitmap::GetHeight() const { return d2dBitmap ? d2dBitmap->height : 0; }

double Bitmap::GetOpacity() const { return opacity; }

void Bitmap::SetOpacity(double value) {
    // Stored as given, without clamping, and also when no picture is loaded.
    opacity = value;
    // Drawing takes the opacity per call; the version still follows every change of the picture.
    if (d2dBitmap) d2dBitmap->stamp.Bump();
}

// Null when nothing was loaded. The Bitmap keeps ownership, so the pointer is good only as long as
// the Bitmap lives.
const platform::ImagePixels* Bitmap::GetPixels() const { return d2dBitmap.get(); }

bool Bitmap::LoadFileImage(const String& fileName, int targetWidth, int targetHeight,
                           std::unique_ptr<platform::Image>& converter) {
    std::optional<platform::Image> image = platform::DecodeImageFile(View(fileName), targetWidth, targetHeight);
    if (!image) return false;
    // The caller's pointer is replaced only on success; a failed decode leaves it as it was.
    converter = std::make_unique<platform::Image>(std::move(*image));
    return true;
}

bool Bitmap::LoadResourceImage(int resourceId, const String& resourceType,
                               std::unique_ptr<platform::Image>& converter) {
    const auto bytes = platform::FindResource(resourceId, View(resourceType));
    // Empty data is refused here and does not reach the decoder, which is why Load reports that
    // case itself.
    if (!bytes || bytes->empty()) return false;
    std::optional<platform::Image> image = platform::DecodeImageMemory(*bytes);
    if (!image) return false;
    converter = std::make_unique<platform::Image>(std::move(*image));
    return true;
}

bool Bitmap::CreateBitmapFromImage() {
    // The pixels are the canvas's own layout, so they need no render target to be drawable later.
    if (!formatConverter || formatConverter->IsEmpty()) return false;
    // The pixel address is taken only now that the image has its final place on the heap.
    // Replacing formatConverter later without rebuilding this would leave it pointing at freed
    // pixels. The fresh stamp marks this as new content.
    d2dBitmap = std::make_unique<platform::ImagePixels>(
        platform::ImagePixels{formatConverter->GetPixels(), formatConverter->GetWidth(), formatConverter->GetHeight(),
                              formatConverter->GetStride(), platform::ContentStamp::Fresh()});
    return true;
}
