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

/// Mixes an opaque source pixel into `count` destination pixels by each one's coverage (1 to 254),
/// as Cairo does at the partly covered edge of an opaque shape: per channel s * c / 255 plus
/// d * (255 - c) / 255, each product rounded as Cairo rounds it, the sum saturated.
void LerpSolid(std::uint32_t source, const std::uint8_t* coverage, std::uint32_t* destination, int count);

/// Puts a source pixel, first scaled by each destination pixel's coverage (source in mask, every
/// channel s * c / 255 rounded to nearest), over `count` destination pixels by the rule of
/// BlendOver: the edge of a translucent shape.
void BlendOverSolidMasked(std::uint32_t source, const std::uint8_t* coverage, std::uint32_t* destination, int count);

/// Puts `count` source pixels, each first scaled by its coverage (every channel s * c / 255 rounded to
/// nearest), over the destination pixels by the rule of BlendOver: the partly covered edge of a picture.
void BlendOverMasked(const std::uint32_t* source, const std::uint8_t* coverage, std::uint32_t* destination, int count);

/// The forms BlendOver chooses from (the widest the processor runs); each gives the same pixels.
enum class BlendForm { OnePixel, FourPixels, EightPixels };
/// True when this processor can run the form.
bool CanBlendWith(BlendForm form);
/// BlendOver in the given form, which must be one CanBlendWith accepts; for tests.
void BlendOverWith(BlendForm form, const std::uint32_t* source, std::uint32_t* destination, int count);

} // namespace platform
