/*
 * Turns picture files and picture data in memory into premultiplied images. Both ways in go
 * through MayDecode, which judges the header and, for a PNG, the extent of its data, then through
 * Decode, which runs the one decoder for that format and checks the size it produced.
 * TakePremultiplied converts the result last. A refusal is reported where it is found, and the
 * callers just pass on an empty result. Pictures from files may also be scaled.
 */
#include "engine/platform/images/ImageDecoder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Diagnostics.h"
#include "engine/platform/FileGuard.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageCodec.h"
#include "engine/platform/images/ImageHeader.h"
#include "engine/platform/images/ImageScaling.h"
#include "engine/platform/images/PngDataCheck.h"

namespace platform {

namespace {
void ReportRefused(long long width, long long height) {
    Diagnostics::Report("Image of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels refused: the most is " + std::to_string(ImageHeader::kMaxSide) + " on a side and " +
                        std::to_string(ImageHeader::kMaxPixels) + " pixels in all");
}

void Refuse(const std::string& name, const std::string& cause) { WriteNotice(FileGuard::Describe(name, cause)); }

// As the name is spoken: "an SVG", "a TIFF".
std::string Article(std::string_view format) {
    return (std::string_view("AEFHILMNORSX").find(format.front()) != std::string_view::npos ? "an " : "a ") +
           std::string(format);
}

// The header of data the decoder may be given, or nothing, said on standard error: the format must be
// one whose header states its size, within the limits, and whose decoding that size bounds.
std::optional<ImageHeader> MayDecode(std::span<const std::byte> bytes, bool maybeTga, const std::string& name) {
    // The kind is tested first because size and scans mean something only once the header is known
    // to be Sized.
    const ImageHeader header = ImageHeader::Read(bytes, maybeTga);
    if (header.GetKind() == ImageHeader::Kind::Unrecognised) {
        const std::string_view format = ImageHeader::UnsizedFormatName(bytes);
        Refuse(name, format.empty() ? "not a picture in a format the engine reads (PNG, JPEG, GIF, BMP, WebP, QOI, "
                                      "PCX, PNM or TGA)"
                                    : Article(format) + " picture, a format that is not read because its size "
                                                        "cannot be checked before decoding");
        return std::nullopt;
    }
    if (header.GetKind() == ImageHeader::Kind::Unreadable) {
        Refuse(name, "the picture's header is cut short or damaged");
        return std::nullopt;
    }
    // Also refuses a side below 1, such as the negative width a BMP can state.
    if (!header.WithinLimits()) {
        ReportRefused(header.GetWidth(), header.GetHeight());
        return std::nullopt;
    }
    // The count is 0 for other formats, so only a JPEG can fail here; 100 scans pass and 101 do
    // not.
    if (header.GetScans() > ImageHeader::kMaxScans) {
        Refuse(name, "a JPEG of " + std::to_string(header.GetScans()) + " scans, and the most is " +
                         std::to_string(ImageHeader::kMaxScans));
        return std::nullopt;
    }
    if (header.GetFormat() == ImageHeader::Format::Png && !IsPngDataWithinHeader(bytes)) {
        Refuse(name, "the PNG's image data runs on past the " + std::to_string(header.GetWidth()) + " x " +
                         std::to_string(header.GetHeight()) + " pixels its header gives");
        return std::nullopt;
    }
    return header;
}

// The decode of data whose header passed, said on standard error when the decoder fails or the
// decoded picture is larger than the limits.
ImageCodec Decode(std::span<const std::byte> bytes, const ImageHeader& header, const std::string& name) {
    ImageCodec codec = ImageCodec::Decode(bytes, header.GetFormat());
    if (!codec.IsDecoded()) {
        Refuse(name, "the picture cannot be decoded: " + codec.GetProblem());
        return codec;
    }
    // The decoder's own size is tested as well, as it need not equal the one in the header. In
    // long long the product cannot wrap: 16384 x 4096 is exactly kMaxPixels and passes, 16384 x
    // 4097 is refused.
    const long long w = codec.GetWidth(), h = codec.GetHeight();
    if (w > ImageHeader::kMaxSide || h > ImageHeader::kMaxSide || w * h > ImageHeader::kMaxPixels) {
        ReportRefused(w, h);
        // With the picture dropped, TakePremultiplied yields nothing, so the callers need no test
        // of their own.
        codec.Drop();
    }
    return codec;
}

// The format hint a name gives: what follows its last dot.
std::string Extension(const std::string& path) {
    // A dot in a folder name counts too: "a.b/pic" gives "b/pic", which IsTga turns down.
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

bool IsTga(const std::string& extension) {
    // Setting bit 0x20 folds ASCII capitals to small letters, so "TGA" and "Tga" also pass.
    return extension.size() == 3 && (extension[0] | 0x20) == 't' && (extension[1] | 0x20) == 'g' &&
           (extension[2] | 0x20) == 'a';
}

std::optional<Image> LoadFile(const std::string& path) {
    std::string problem;
    const auto bytes = FileGuard::ReadWhole(path, FileKind::Picture, problem);
    if (!bytes) {
        Refuse(path, problem);
        return std::nullopt;
    }
    if (bytes->empty()) {
        Refuse(path, "the file is empty");
        return std::nullopt;
    }
    const auto header = MayDecode(*bytes, IsTga(Extension(path)), path);
    if (!header) return std::nullopt;
    return Decode(*bytes, *header, path).TakePremultiplied();
}
} // namespace

std::optional<Image> DecodeImageFile(std::wstring_view path, int targetWidth, int targetHeight) {
    // A C string would end at an embedded NUL and so could name another file.
    if (path.empty() || path.find(L'\0') != std::wstring_view::npos) return std::nullopt;
    if (targetWidth < 0 || targetHeight < 0) return std::nullopt;
    std::optional<Image> image = LoadFile(ToUtf8(path));
    // With both targets 0 the picture keeps its own size. With one at 0 the other sets the scale:
    // 400 x 200 with a target width of 100 becomes 100 x 50.
    if (!image || (targetWidth == 0 && targetHeight == 0)) return image;
    const ImageSize size = ScaledImageSize(image->GetWidth(), image->GetHeight(), targetWidth, targetHeight);
    return ScaleImage(*image, size.width, size.height);
}

std::optional<Image> DecodeImageMemory(std::span<const std::byte> bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto header = MayDecode(bytes, false, "picture data");
    if (!header) return std::nullopt;
    return Decode(bytes, *header, "picture data").TakePremultiplied();
}

// Reads the header just to choose the decoder: MayDecode's tests are not run, and a failure is
// returned but not reported.
bool DecodeWithLibraryOnly(std::span<const std::byte> bytes) {
    return ImageCodec::Decode(bytes, ImageHeader::Read(bytes, false).GetFormat()).IsDecoded();
}

} // namespace platform
