#pragma once
// A picture loaded once, from an image file or from the executable's resources, for the engine's
// bitmap drawing.

#include <memory>

#include "engine/types/String.h"

namespace platform {
class Image;
struct ImagePixels;
} // namespace platform

/// The first frame of an image (PNG, JPEG, BMP, GIF and the other formats SDL2_image reads) as
/// premultiplied 32-bit pixels, drawable on the engine's render target. It is decoded when it is made,
/// at any time (a member of the game class, made before the window, too): its size is known at once,
/// and it draws from the first GamePaint on. Created, drawn and destroyed on the main thread.
class Bitmap {
public:
    /// Loads the image file; relative names resolve against the current directory. When it is missing,
    /// unreadable or undecodable, shows "IMAGE LOADING ERROR File " followed by the name and ends the
    /// process with exit code -1. To try a file and go on without it, use Load.
    explicit Bitmap(String fileName);
    /// Loads the resource of type "IMAGE" with this id (an image file embedded whole). When it is
    /// missing, empty or undecodable, shows "RESOURCE IMAGE LOADING ERROR File. ID: " followed by the id
    /// in decimal; the Bitmap is then not loaded.
    explicit Bitmap(int resourceId);
    /// Loads the image file as the constructor does, but a failure ends nothing: it returns null, and
    /// one line on standard error (no message box) names the file and the cause, so the game can fall
    /// back to something else.
    static std::unique_ptr<Bitmap> Load(String fileName);
    /// Loads the "IMAGE" resource with this id; null and one line on standard error with the cause when
    /// there is none, it is empty or it does not decode.
    static std::unique_ptr<Bitmap> Load(int resourceId);
    virtual ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    /// True when the picture was loaded and can be drawn.
    bool IsLoaded() const;
    /// The picture's size in pixels; 0 when it is not loaded.
    int GetWidth() const;
    /// The height in pixels; 0 when not loaded.
    int GetHeight() const;
    /// The opacity the picture is drawn with; 1.0 at first.
    double GetOpacity() const;
    /// Stores the opacity unchanged (no range is enforced; drawing receives it as it is).
    void SetOpacity(double opacity);
    /// The drawable pixels for the engine's drawing operations; null when not loaded.
    const platform::ImagePixels* GetPixels() const;
    /// The published name of GetPixels, kept for the code that calls it so.
    const platform::ImagePixels* GetD2DBitmap() const { return GetPixels(); }

private:
    /// Loading that reports nothing: the Bitmap is not loaded when it fails.
    struct Quietly {};
    Bitmap(String fileName, Quietly);
    Bitmap(int resourceId, Quietly);

    /// Decodes the file's first frame, scaled with a cubic filter when a target side is non-zero (a
    /// zero side follows the other in proportion), into premultiplied pixels stored in `converter`.
    /// False when any step fails.
    static bool LoadFileImage(const String& fileName, int targetWidth, int targetHeight,
                              std::unique_ptr<platform::Image>& converter);
    /// Decodes the first frame of the embedded resource (id, type) in place, unscaled, into `converter`.
    /// False when the resource is missing or empty or does not decode.
    static bool LoadResourceImage(int resourceId, const String& resourceType,
                                  std::unique_ptr<platform::Image>& converter);
    /// Makes `d2dBitmap` from `formatConverter`, ready for the render target whenever it exists; false
    /// when there is nothing to draw from.
    bool CreateBitmapFromImage();
    /// Decodes into this Bitmap; false when any step fails.
    bool LoadFile();
    bool LoadResource();

    std::unique_ptr<platform::ImagePixels> d2dBitmap;
    std::unique_ptr<platform::Image> formatConverter;
    double opacity = 1.0;
    String fileName;
    int resourceId = 0;
};
