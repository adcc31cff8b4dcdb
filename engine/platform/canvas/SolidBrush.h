#pragma once
// The single-colour brush every shape and text of the canvas is drawn with.

namespace platform {

/// A colour of four floats from 0 to 1, straight (not premultiplied) alpha.
struct ColorF {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;
};

/// Holds one colour, exactly as given: GetColor returns the floats SetColor received. Main thread.
class SolidBrush {
public:
    /// A brush of the given colour (opaque black by default).
    explicit SolidBrush(ColorF initial = {}) : color(initial) {}

    void SetColor(ColorF newColor) { color = newColor; }
    ColorF GetColor() const { return color; }

private:
    ColorF color;
};

} // namespace platform
