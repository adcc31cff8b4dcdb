/*
 * Turns text into the inputs of the geometry tests. ReadTable splits a file into rows of trimmed
 * fields, and the tests hand single fields on to ParseShape for a geometry or to ReadPoints for a
 * list of points. ParseShape builds rectangles and ellipses directly, and writes anything else
 * into a path's sink command by command, closing the sink before it returns so that the geometry
 * is ready for queries.
 */
#pragma once
// Reads the test notation of shapes ("rect l t r b", "ellipse cx cy rx ry" or a small path language)
// into kernel geometries, and the case tables written in it.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/geometry/GeometryFactory.h"

namespace testing_support {

inline std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    // Without this return a blank string would ask substr for a start past the end, which throws.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Fields of each non-comment line of a '|'-separated table.
inline std::vector<std::vector<std::string>> ReadTable(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // A '#' marks a comment just as the first character that is not blank; further along the
        // line it is ordinary text.
        if (Trim(line).empty() || Trim(line)[0] == '#') continue;
        std::vector<std::string> fields;
        // getline gives no field after a final '|', so "a|b|" yields two fields. An empty last
        // column needs at least one blank behind the bar to be counted.
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, '|')) fields.push_back(Trim(field));
        rows.push_back(fields);
    }
    return rows;
}

// Pairs are separated by blanks and hold none themselves, as in "1,2 3,4". An empty field gives no
// points, and a loop over them then checks nothing.
inline std::vector<platform::Point2F> ReadPoints(const std::string& text) {
    std::vector<platform::Point2F> points;
    std::stringstream stream(text);
    std::string pair;
    while (stream >> pair) {
        const auto comma = pair.find(',');
        points.push_back({std::stof(pair.substr(0, comma)), std::stof(pair.substr(comma + 1))});
    }
    return points;
}

inline std::shared_ptr<platform::Geometry> ParseShape(const std::string& text) {
    std::stringstream in(text);
    std::string word;
    in >> word;
    if (word == "rect") {
        platform::RectF r{};
        in >> r.left >> r.top >> r.right >> r.bottom;
        return platform::CreateRectangleGeometry(r);
    }
    if (word == "ellipse") {
        platform::EllipseF e{};
        in >> e.center.x >> e.center.y >> e.radiusX >> e.radiusY;
        return platform::CreateEllipseGeometry(e);
    }
    std::vector<std::string> tokens{word};
    while (in >> word) tokens.push_back(word);
    std::size_t i = 0;
    // Running out of tokens gives 0, so "M 5" starts at (5, 0), while a token that does not begin
    // with a number makes stof throw.
    auto number = [&] { return i < tokens.size() ? std::stof(tokens[i++]) : 0.0f; };
    auto point = [&] {
        const float x = number();
        return platform::Point2F{x, number()};
    };
    auto path = platform::CreatePathGeometry();
    auto sink = path->Open();
    bool open = false, hollow = false;
    while (i < tokens.size()) {
        // A token that matches no command is skipped, so each segment needs its own letter: "L 1 0
        // 2 0" adds one line and drops the last two numbers.
        const std::string command = tokens[i++];
        if (command == "W") sink->SetFillMode(platform::FillMode::Winding);
        if (command == "H") hollow = true;
        if (command == "M") {
            if (open) sink->EndFigure(platform::FigureEnd::Open);
            sink->BeginFigure(point(), hollow ? platform::FigureBegin::Hollow : platform::FigureBegin::Filled);
            open = true;
            // H holds for the next figure alone.
            hollow = false;
        }
        if (command == "L") sink->AddLine(point());
        if (command == "Q") {
            const auto c = point();
            sink->AddQuadraticBezier({c, point()});
        }
        if (command == "C") {
            const auto c1 = point();
            const auto c2 = point();
            sink->AddBezier({c1, c2, point()});
        }
        if (command == "A") {
            // The order is both radii, rotation, large flag, clockwise flag and end point: "A 5 5
            // 0 1 0 10 0" is the large counter-clockwise arc of radius 5 to (10, 0).
            platform::ArcSegment arc{};
            arc.size = point();
            arc.rotationAngle = number();
            arc.arcSize = number() != 0.0f ? platform::ArcSize::Large : platform::ArcSize::Small;
            arc.sweepDirection =
                number() != 0.0f ? platform::SweepDirection::Clockwise : platform::SweepDirection::CounterClockwise;
            arc.point = point();
            sink->AddArc(arc);
        }
        if (command == "Z") {
            sink->EndFigure(platform::FigureEnd::Closed);
            open = false;
        }
    }
    if (open) sink->EndFigure(platform::FigureEnd::Open);
    sink->Close();
    return path;
}

} // namespace testing_support
