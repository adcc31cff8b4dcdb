#pragma once
// Reads the first path of an SVG file into a geometry: a text scanner, not an XML reader.

#include <memory>
#include <string>

#include "engine/types/MATRIX3X2.h"
#include "engine/types/String.h"

namespace platform {
class Geometry;
class GeometrySink;
class PathGeometry;
} // namespace platform

/// Takes the d attribute after the first "<path" and the first transform attribute anywhere in the
/// file. Each explicit move-to starts a new figure; figures left open are filled as closed. Failures are shown with the
/// engine's message box; the one arc warning goes to its debug output. Main thread.
class SVGLoader {
public:
    SVGLoader();
    virtual ~SVGLoader();

    /// Reads the file. On success stores the new geometry in `result` and returns true; on failure
    /// shows why, leaves `result` untouched and returns false.
    bool Load(String fileName, std::shared_ptr<platform::Geometry>& result);

    /// The path data of the first path element (searched from "<path" to the end of the text).
    static bool ExtractPathData(const std::wstring& text, std::wstring& value);
    /// The value of the first transform attribute anywhere in the text.
    static bool ExtractTransform(const std::wstring& text, std::wstring& value);
    /// The first transform function of the value as a matrix (matrix, rotate, scale, skewX, skewY,
    /// translate); identity when it cannot be read (with "unsupported transform attribute" for an
    /// unknown function).
    static MATRIX3X2 ParseTransform(const std::wstring& value);
    /// Path data into a new, closed path geometry. False after a message when the data cannot be read.
    bool ReadPathData(const std::wstring& data, std::shared_ptr<platform::PathGeometry>& path);
    /// The path under the transform. False when the path data cannot be read.
    bool BuildGeometry(const std::wstring& transformText, const std::wstring& data,
                       std::shared_ptr<platform::Geometry>& result);

private:
    struct ReadState;

    static MATRIX3X2 ParseSkew(const std::wstring& value);

    // One reader per command family; each reads its numbers and feeds the sink.
    bool ReadCommand(ReadState& state, wchar_t command, bool explicitCommand);
    bool ReadMove(ReadState& state, wchar_t command, bool explicitCommand);
    bool ReadLine(ReadState& state, wchar_t command);
    void CloseFigure(ReadState& state);
    bool ReadAxisLine(ReadState& state, wchar_t command);
    bool ReadCubic(ReadState& state, wchar_t command);
    bool ReadQuadratic(ReadState& state, wchar_t command);
    bool ReadArc(ReadState& state, wchar_t command);
    bool ReadPoint(ReadState& state, wchar_t command, bool update, DOUBLE2& point);
    bool ReadNumber(ReadState& state, bool required, double& value);
    bool ReadNumberPlain(ReadState& state, double& value);
    bool ReadFlag(ReadState& state, int& flag);
    void SkipSeparator(ReadState& state, bool required);
    bool CheckFigure(const ReadState& state);
};
