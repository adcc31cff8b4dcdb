#pragma once
// Compositing of premultiplied 32-bit pixels, for pictures drawn pixel for pixel.

#include <cstdint>

namespace platform {

/// Puts `count` source pixels over the destination pixels ("over" of premultiplied ARGB32): each
/// channel becomes s + d * (255 - source alpha) / 255, the product rounded to nearest and the sum
/// saturated at 255, which is exactly what Cairo's image compositing gives for an unscaled picture.
/// Any thread; the two ranges must not overlap.
void BlendOver(const std::uint32_t* source, std::uint32_t* destination, int count);

/// Puts one source pixel over `count` destination pixels, by the same rule as BlendOver.
void BlendOverSolid(std::uint32_t source, std::uint32_t* destination, int count);

/// The forms BlendOver chooses from (the widest the processor runs); each gives the same pixels.
enum class BlendForm { OnePixel, FourPixels, EightPixels };
/// True when this processor can run the form.
bool CanBlendWith(BlendForm form);
/// BlendOver in the given form, which must be one CanBlendWith accepts; for tests.
void BlendOverWith(BlendForm form, const std::uint32_t* source, std::uint32_t* destination, int count);

} // namespace platform
