#pragma once
// Text extents of the pictures' labels, and the placement that keeps every label clear of the
// others. The extents are the advance widths of the face the pictures name first; a renderer
// that falls back to a narrower face only leaves more room between labels.

#include <string>
#include <string_view>
#include <vector>

namespace laddersim {

// The face the pictures ask for, first choice first.
inline constexpr const char* picture_font = "DejaVu Sans, sans-serif";

// Advance width in pixels of one line of UTF-8 text at the given size.
double text_width(std::string_view text, double font_size);

// Height above and depth below the baseline that the face's glyphs reach.
double text_ascent(double font_size);
double text_descent(double font_size);

// An axis-aligned box in picture coordinates (y grows downwards).
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Boxes closer than `gap` count as touching.
bool overlaps(const Box& a, const Box& b, double gap = 0);
bool contains(const Box& outer, const Box& inner);

enum class Anchor { start, middle, end };  // as SVG's text-anchor

Box text_box(std::string_view text, double font_size, double x, double baseline, Anchor anchor);

// A label that belongs at a position along a line, such as a band edge above a plot: it stands
// in a row above the line, to one side of x, the preferred side first, and a stem joins it to
// the line.
struct RowLabel {
    double x = 0;
    std::string text;
    bool left_of_x = false;
};

struct PlacedLabel {
    int row = 0;        // 0 is the row nearest the line
    Anchor anchor = Anchor::start;
    double text_x = 0;  // where the text starts, ends or is centred, as the anchor says
};

// Each label in the lowest row where it fits between lo_x and hi_x, clear of the labels placed
// before it by `gap` and with its stem clear of their text: on its preferred side of x, else on
// the other, else centred on x. `offset` keeps the text off its own stem. Where no row lets
// the stem pass clear (a label whose text covers the x of a later one), the stem may cross
// text; no text ever covers another.
std::vector<PlacedLabel> place_in_rows(const std::vector<RowLabel>& labels, double font_size,
                                       double row_height, double lo_x, double hi_x,
                                       double gap = 4, double offset = 3);

}  // namespace laddersim
