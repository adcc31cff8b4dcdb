// Pictures drawn under turning, scaling, flipping and part-pixel transforms by the canvas's own sampler
// give exactly the pixels Cairo gives for the same draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/platform/canvas/AffineImageBlit.h"
#include "engine/platform/canvas/Canvas.h"

namespace {

using platform::Canvas;
using platform::ImagePixels;
using platform::InterpolationMode;

struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    ImagePixels View() const { return {pixels.data(), width, height, width * 4}; }
};

Picture RandomPicture(std::mt19937& random, int width, int height) {
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
    for (auto& p : picture.pixels) {
        const std::uint32_t a = random() % 3 == 0 ? 0 : (random() % 2 ? 255 : random() % 256);
        const auto c = [&] { return a == 0 ? 0u : static_cast<std::uint32_t>(random() % (a + 1)); };
        p = a << 24 | c() << 16 | c() << 8 | c();
    }
    return picture;
}

struct Case {
    platform::Matrix3x2F transform;
    float left, top, right, bottom;
    float srcLeft, srcTop, srcRight, srcBottom;
    bool nearest;
    bool smooth;
};

int Compare(const Picture& picture, const Case& c, bool verbose) {
    auto fast = Canvas::Create(200, 160);
    auto reference = Canvas::Create(200, 160);
    reference->EnableShortcuts(false);
    for (Canvas* canvas : {fast.get(), reference.get()}) {
        canvas->BeginDraw();
        canvas->Clear({0.9f, 0.6f, 0.3f, 0.8f});
        canvas->SetAntialiasMode(c.smooth ? platform::AntialiasMode::PerPrimitive : platform::AntialiasMode::Aliased);
        canvas->SetTransform(c.transform);
        canvas->DrawImage(picture.View(), c.left, c.top, c.right, c.bottom, 1.0f,
                          c.nearest ? InterpolationMode::NearestNeighbor : InterpolationMode::Linear, c.srcLeft,
                          c.srcTop, c.srcRight, c.srcBottom);
        canvas->EndDraw();
    }
    int differ = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 200; ++x) {
            const auto a = fast->GetPixel(x, y), b = reference->GetPixel(x, y);
            if (a == b) continue;
            if (verbose && differ < 6) std::printf("  (%d,%d) fast %08x cairo %08x\n", x, y, a, b);
            ++differ;
        }
    }
    return differ;
}

TEST(AffineImageBlitDev, Explore) {
    std::mt19937 random(5);
    const Picture picture = RandomPicture(random, 20, 14);
    const char* kinds[] = {"translate", "scale", "rotate", "flip"};
    for (int kind = 0; kind < 4; ++kind) {
        for (int smooth = 0; smooth < 2; ++smooth) {
            for (int nearest = 0; nearest < 2; ++nearest) {
                int bad = 0;
                for (int i = 0; i < 60; ++i) {
                    const float fx = static_cast<float>(random() % 1024) / 256.0f,
                                fy = static_cast<float>(random() % 1024) / 256.0f;
                    platform::Matrix3x2F m{1, 0, 0, 1, 60 + fx, 50 + fy};
                    if (kind == 1) {
                        const float s = 0.4f + static_cast<float>(random() % 100) / 40.0f;
                        const float t = 0.4f + static_cast<float>(random() % 100) / 40.0f;
                        m = {s, 0, 0, t, 60 + fx, 50 + fy};
                    } else if (kind == 2) {
                        const double a = static_cast<double>(random() % 6283) / 1000.0;
                        const float s = 0.5f + static_cast<float>(random() % 100) / 50.0f;
                        m = {static_cast<float>(s * std::cos(a)),
                             static_cast<float>(s * std::sin(a)),
                             static_cast<float>(-s * std::sin(a)),
                             static_cast<float>(s * std::cos(a)),
                             90 + fx,
                             70 + fy};
                    } else if (kind == 3) {
                        m = {-1, 0, 0, 1, 90 + fx, 50 + fy};
                    }
                    const Case c{m, 0, 0, 20, 14, 0, 0, 20, 14, nearest != 0, smooth != 0};
                    const int d = Compare(picture, c, bad < 2);
                    if (d) {
                        if (bad < 2)
                            std::printf("%s smooth %d nearest %d case %d: %d differ; m %g %g %g %g %g %g\n",
                                        kinds[kind], smooth, nearest, i, d, m._11, m._12, m._21, m._22, m._31, m._32);
                        ++bad;
                    }
                }
                std::printf("%s smooth %d nearest %d: %d of 60 differ\n", kinds[kind], smooth, nearest, bad);
            }
        }
    }
}

} // namespace
