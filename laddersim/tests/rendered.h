#pragma once
// The pictures as a real renderer (rsvg-convert) draws them: each text's ink from the
// renderer's own glyph outlines, each stroked line's extent, and the checks that no text
// covers another, a line, or the picture's edge.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "laddersim/rendering/text_layout.h"
#include "laddersim/tests/run.h"

namespace laddersim::test {

// The value of attribute `name` of every element `tag` in an SVG text (std::regex recurses per
// character and overflows the stack on a long path).
inline std::vector<std::string> attributes(const std::string& svg, const std::string& tag, const std::string& name) {
    std::vector<std::string> out;
    for (std::size_t at = svg.find("<" + tag + " "); at != std::string::npos; at = svg.find("<" + tag + " ", at + 1)) {
        const std::size_t end = svg.find('>', at);
        const std::size_t a = svg.find(" " + name + "=\"", at);
        if (a == std::string::npos || a > end) continue;
        const std::size_t from = a + name.size() + 3;
        out.push_back(svg.substr(from, svg.find('"', from) - from));
    }
    return out;
}

// The numbers of a list such as "1.5,2 3,4" or a path's "M 1 2 C 3 4 ...", in order.
inline std::vector<double> numbers_in(const std::string& text) {
    std::vector<double> out;
    for (const char* p = text.c_str(); *p;) {
        if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '.') {
            char* end = nullptr;
            out.push_back(std::strtod(p, &end));
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// The pictures are checked with a real renderer. CI installs it and must run these; on a
// machine without it they are skipped, saying what to install.
class Rendered : public testing::Test {
protected:
    void SetUp() override {
        LADDERSIM_NEEDS_TOOL(test::have_command("rsvg-convert"),
                             "rsvg-convert is not installed (Debian package librsvg2-bin)",
                             "the pictures are not rendered");
    }
};

struct Picture {
    double width = 0, height = 0;
    std::vector<Box> texts;    // the ink of each text as the renderer lays it out
    std::vector<Box> strokes;  // the extent of each stroked path, its line's width included
};

// The extent of a path's points; the last pair of a text's outline is the move past its last
// glyph, not ink.
inline Box extent_of(const std::vector<double>& v, std::size_t pairs) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (std::size_t k = 0; k < 2 * pairs; k += 2) {
        b.x0 = std::min(b.x0, v[k]);
        b.x1 = std::max(b.x1, v[k]);
        b.y0 = std::min(b.y0, v[k + 1]);
        b.y1 = std::max(b.y1, v[k + 1]);
    }
    return b;
}

// Renders the SVG to PNG, failing on any complaint; then renders its text alone back to SVG,
// where the renderer writes each text as one outline path, and takes each path's extent.
inline Picture render(const std::string& svg, const std::string& name) {
    TempDir dir;
    const std::string in = dir.write(name + ".svg", svg);
    const auto png = run("rsvg-convert -f png -o '" + (dir.path / "p.png").string() + "' '" + in + "' 2>&1");
    EXPECT_EQ(png.status, 0) << name << ": " << png.out;
    // Any complaint fails, except fontconfig's notes on its cache on a fresh machine.
    std::istringstream said(png.out);
    for (std::string l; std::getline(said, l);)
        EXPECT_EQ(l.rfind("Fontconfig", 0), 0u) << name << ": " << l;

    std::istringstream lines(svg);
    std::string only_text;
    std::size_t texts = 0;
    for (std::string l; std::getline(lines, l);)
        for (const char* keep : {"<?xml", "<svg", "</svg>", "<g", "</g>", "<text"})
            if (l.rfind(keep, 0) == 0) {
                only_text += l + "\n";
                texts += std::string(keep) == "<text";
                break;
            }
    const std::string t = dir.write("t.svg", only_text);
    const auto out = run("rsvg-convert -f svg '" + t + "'");
    EXPECT_EQ(out.status, 0);

    Picture p;
    p.width = std::stod(attributes(svg, "svg", "width").at(0));
    p.height = std::stod(attributes(svg, "svg", "height").at(0));
    for (const std::string& d : attributes(out.out, "path", "d")) {
        const std::vector<double> v = numbers_in(d);
        if (v.size() >= 4) p.texts.push_back(extent_of(v, v.size() / 2 - 1));
    }
    // The whole picture back to SVG: every line the renderer strokes comes out as a path of
    // its own, its control points bounding it (a Bezier curve lies within their hull).
    const auto all = run("rsvg-convert -f svg '" + in + "'");
    EXPECT_EQ(all.status, 0);
    for (std::size_t at = all.out.find("<path "); at != std::string::npos; at = all.out.find("<path ", at + 1)) {
        const std::string element = all.out.substr(at, all.out.find('>', at) - at);
        const std::size_t width = element.find("stroke-width:");
        if (element.find("fill:none") == std::string::npos || width == std::string::npos) continue;
        const std::vector<double> v = numbers_in(attributes(element + ">", "path", "d").at(0));
        if (v.size() < 2) continue;
        Box b = extent_of(v, v.size() / 2);
        const double half = std::strtod(element.c_str() + width + 13, nullptr) / 2;
        p.strokes.push_back({b.x0 - half, b.y0 - half, b.x1 + half, b.y1 + half});
    }
    EXPECT_EQ(p.texts.size(), texts) << name << ": one outline per text";
    return p;
}

inline void expect_clear(const Picture& p, const std::string& name) {
    const Box picture{0, 0, p.width, p.height};
    for (std::size_t i = 0; i < p.texts.size(); ++i) {
        EXPECT_TRUE(contains(picture, p.texts[i])) << name << ": text " << i << " leaves the picture";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlaps(p.texts[i], p.texts[j])) << name << ": texts " << j << " and " << i;
    }
}

// No text covers a stroked line: a label beside its symbol, not on it.
inline void expect_clear_of_lines(const Picture& p, const std::string& name) {
    for (std::size_t i = 0; i < p.texts.size(); ++i)
        for (std::size_t j = 0; j < p.strokes.size(); ++j)
            EXPECT_FALSE(overlaps(p.texts[i], p.strokes[j])) << name << ": text " << i << " and line " << j;
}

}  // namespace laddersim::test
