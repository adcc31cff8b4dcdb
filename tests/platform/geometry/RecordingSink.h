#pragma once
// A simplified sink for tests: records every call in order and keeps the figures it received as
// polylines (curves sampled finely), so that areas and points can be checked independently of the
// kernel.

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/geometry/SimplifiedSink.h"

namespace testing_support {

struct RecordedFigure {
    platform::FigureBegin begin = platform::FigureBegin::Filled;
    platform::FigureEnd end = platform::FigureEnd::Open;
    bool ended = false;
    std::vector<platform::Point2F> points; // the start, then every segment's end (curves sampled)
    int lineCount = 0;
    int bezierCount = 0;
};

class RecordingSink : public platform::SimplifiedSink {
public:
    std::vector<std::string> calls;
    std::vector<RecordedFigure> figures;
    platform::FillMode fillMode = platform::FillMode::Alternate;
    bool closed = false;

    void SetFillMode(platform::FillMode mode) override {
        calls.push_back("SetFillMode");
        fillMode = mode;
    }
    void BeginFigure(platform::Point2F start, platform::FigureBegin begin) override {
        calls.push_back("BeginFigure");
        RecordedFigure figure;
        figure.begin = begin;
        figure.points.push_back(start);
        figures.push_back(figure);
    }
    void AddLines(const platform::Point2F* points, std::size_t count) override {
        calls.push_back("AddLines");
        for (std::size_t i = 0; i < count; ++i) figures.back().points.push_back(points[i]);
        figures.back().lineCount += static_cast<int>(count);
    }
    void AddBeziers(const platform::BezierSegment* beziers, std::size_t count) override {
        calls.push_back("AddBeziers");
        for (std::size_t i = 0; i < count; ++i) {
            const platform::Point2F p0 = figures.back().points.back();
            const auto& b = beziers[i];
            const double xs[4] = {p0.x, b.point1.x, b.point2.x, b.point3.x};
            const double ys[4] = {p0.y, b.point1.y, b.point2.y, b.point3.y};
            for (int k = 1; k <= kSamples; ++k) {
                const double t = static_cast<double>(k) / kSamples, s = 1.0 - t;
                const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
                figures.back().points.push_back(
                    {static_cast<float>(w0 * xs[0] + w1 * xs[1] + w2 * xs[2] + w3 * xs[3]),
                     static_cast<float>(w0 * ys[0] + w1 * ys[1] + w2 * ys[2] + w3 * ys[3])});
            }
        }
        figures.back().bezierCount += static_cast<int>(count);
    }
    void EndFigure(platform::FigureEnd end) override {
        calls.push_back("EndFigure");
        figures.back().end = end;
        figures.back().ended = true;
    }
    bool Close() override {
        calls.push_back("Close");
        closed = true;
        return true;
    }

    // Signed shoelace sum over every figure (each taken as closed): for non-overlapping output of a
    // combination, outer rings and holes have opposite signs, so the magnitude is the area.
    double NetArea() const {
        double sum = 0.0;
        for (const auto& f : figures) sum += SignedArea(f.points);
        return std::abs(sum);
    }
    static double SignedArea(const std::vector<platform::Point2F>& pts) {
        double sum = 0.0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const auto& a = pts[i];
            const auto& b = pts[(i + 1) % pts.size()];
            sum += static_cast<double>(a.x) * static_cast<double>(b.y) -
                   static_cast<double>(b.x) * static_cast<double>(a.y);
        }
        return sum / 2.0;
    }

private:
    static constexpr int kSamples = 64;
};

} // namespace testing_support
