#pragma once
// A picture of a ladder's response as data: panels of curves and shaded areas over their axes,
// marks at the band edges, and the legend they make. The SVG, the text plot and the CSV are all
// made from it, so that a further trace (a tolerance envelope, a return loss) is one more entry
// here, not more drawing code.

#include <optional>
#include <string>
#include <vector>

#include "laddersim/rendering/ticks.h"

namespace laddersim {

struct LineStyle {
    std::string colour;  // SVG colour
    std::string dash;    // SVG dash array; empty for a solid line
    double width = 1.5;
};

struct Axis {
    std::string name;  // "frequency", "loss", "group delay"
    Unit unit;
    long double lo = 0, hi = 1;
    bool log = false;
    bool downwards = false;  // the values grow down the picture, as a loss does
};

enum class Side { left, right };  // which vertical axis a trace is measured on

struct Curve {
    std::string label;   // in the legend; empty: not in it
    std::string column;  // the CSV heading; empty: not in the CSV
    LineStyle style;
    Side side = Side::left;
    std::vector<long double> x, y;  // the same length; y is infinite at a transmission zero
    bool marks_off_scale = false;   // mark each place where it runs beyond the far end of its axis
    char text_mark = 0;  // in the text plot; 0: '*' for the first loss, 'o' for the others
};

// A shaded region between two bounds over x. A bound beyond its axis, or infinite, reaches the
// frame: a requirement's stop band is the area from the top of the frame to the rejection.
struct Area {
    std::string label;
    std::string colour;
    double opacity = 0.2;
    Side side = Side::left;
    std::vector<long double> x, lower, upper;  // bounds between the x given, on a log scale
    // In the text plot: '.' tints every other blank cell (the requirement's mask); another
    // mark fills the blank cells between the bounds (the band of a tolerance run).
    char text_mark = '.';
    // Drawn as stripes rather than a tint: another area under it (the band of a tolerance run)
    // keeps its own colour between them instead of mixing with this one into a third.
    bool hatched = false;
};

// An area's bounds at x, within its x range.
struct Bounds {
    long double lower, upper;
};
Bounds bounds_at(const Area& area, long double x);

// A band edge: a line across the frame, and above it its name and frequency in the unit of the
// axis ("FC 1 kHz").
struct EdgeMark {
    long double x = 0;
    std::string name;
    bool pass = true;         // an edge of a pass band, or of a stop band
    bool label_left = false;  // on the side of lower frequencies
    // A measured point ("3 dB"), not an edge of the requirement: drawn as the edges are in
    // the SVG, left out of the text plot, whose columns are too coarse to part it from FC.
    bool measured = false;
    bool mark = false;  // a frequency the user marked (M1, ...): a solid line, M in the text plot
};

struct Panel {
    std::string title;  // over the frame; empty for the main panel
    Axis x, y;
    std::optional<Axis> y2;  // on the right
    std::vector<Area> areas;
    std::vector<Curve> curves;  // the first drawn over the others
    std::vector<EdgeMark> edges;
};

struct Plot {
    std::string title;
    Panel main;
    // Full width under the main panel, on the same frequencies: a figure of another scale (the
    // return loss), which on the loss axis would read as loss against the mask.
    std::vector<Panel> below;
    std::vector<Panel> details;  // side by side below those, one per pass band
    // Columns of the CSV that the pictures draw as something other than a curve: the trials'
    // least and greatest loss, which they shade as a band.
    std::vector<Curve> data_only;
};

// Where a value lies along an axis, from 0 at lo to 1 at hi (beyond: less than 0 or more
// than 1; infinite values beyond the end they tend to).
long double axis_fraction(const Axis& axis, long double v);

// Curves and areas that carry a label, each label once, in the order the panels hold them.
struct LegendEntry {
    std::string label;
    const Curve* curve = nullptr;  // a line sample
    const Area* area = nullptr;    // or a shaded swatch
};
std::vector<LegendEntry> legend_of(const Plot& plot);

}  // namespace laddersim
