/*
 * Turns a Plot into one SVG picture, 800 pixels wide and as tall as its content needs. Each panel
 * is first laid out, with its ticks chosen, its edge labels put in rows and its frame placed, and
 * then drawn from back to front into a body string. The panels stack downwards: main, those below
 * it, the details side by side, and last the legend, each starting from the bottom reached before.
 * Whether a curve left a mark beyond the scale travels back as a bool from draw_curves through
 * draw_panel to the legend. The SVG header is written last, when the height is known.
 */
#include "laddersim/rendering/svg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "laddersim/model/units.h"
#include "laddersim/rendering/svg_document.h"
#include "laddersim/rendering/text_layout.h"

namespace laddersim {

namespace {

constexpr double picture_width = 800;
constexpr double title_size = 14, label_size = 11, axis_title_size = 12, legend_size = 11;
// Heights of the frames alone: titles, edge labels, tick labels and axis titles come on top of
// them.
constexpr double main_height = 300, detail_height = 150;
constexpr double edge_row_height = 14;
constexpr double tick_length = 4;
constexpr double mark_size = 7;  // the off-scale triangle
const char* const mark_colour = "#c01070";  // the lines of --mark

// The pictures' shared primitives, under this file's short names.
std::string num(double v) { return svg_number(v); }
std::string escaped(const std::string& s) { return xml_escaped(s); }

const char* anchor_name(Anchor a) {
    return a == Anchor::start ? "start" : a == Anchor::middle ? "middle" : "end";
}

// Escapes `t` but writes `extra` as it stands, so a caller passes complete attributes there,
// beginning with a blank.
void text(std::ostream& s, double x, double y, const std::string& t, double size, Anchor a,
          const std::string& extra = "") {
    s << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" font-size=\"" << num(size)
      << "\" text-anchor=\"" << anchor_name(a) << "\"" << extra << ">" << escaped(t)
      << "</text>\n";
}

// The choice of ticks depends on the length, so left_room and right_room must ask with the same
// height as lay_out, or the room they keep belongs to other labels.
Ticks ticks_of(const Axis& a, double length, bool horizontal) {
    const TickRoom room{length, horizontal, label_size};
    return a.log ? log_ticks(a.lo, a.hi, a.unit, room) : linear_ticks(a.lo, a.hi, a.unit, room);
}

// The unit is taken from the ticks, so the title agrees with their labels; without a unit the
// comma goes too.
std::string axis_title(const Axis& a, const Ticks& t) { return t.unit.empty() ? a.name : a.name + ", " + t.unit; }

double widest(const Ticks& t) {
    double w = 0;
    for (const Tick& k : t.major) w = std::max(w, text_width(k.label, label_size));
    return w;
}

// A panel's place in the picture, worked out before anything is drawn.
struct Frame {
    // The bounds of the frame itself in pixels; y0 is its top, as SVG's y grows downwards.
    double x0, x1, y0, y1;
    Ticks x_ticks, y_ticks, y2_ticks;
    std::vector<PlacedLabel> edge_labels;
    int edge_rows = 0;

    double x_of(const Axis& a, long double v) const {
        return x0 + static_cast<double>(axis_fraction(a, v)) * (x1 - x0);
    }
    // y of an axis fraction: the lo end at the bottom, or at the top for a downwards axis.
    double y_at(const Axis& a, double f) const {
        // In a frame from y0 = 100 to y1 = 400 a fraction of 0.25 gives 325, or 175 on a downwards
        // axis.
        return a.downwards ? y0 + f * (y1 - y0) : y1 - f * (y1 - y0);
    }
};

// Both the layout and draw_edges take the text from here, so the room kept for a label fits what
// is printed.
std::string edge_label(const EdgeMark& e, const Ticks& t) { return e.name + " " + axis_value(e.x, t); }

// One label for each edge, in the order of p.edges and including those outside the frame, because
// draw_edges finds an edge's label by its index.
std::vector<RowLabel> row_labels(const Panel& p, const Frame& f) {
    std::vector<RowLabel> labels;
    for (const EdgeMark& e : p.edges) labels.push_back({f.x_of(p.x, e.x), edge_label(e, f.x_ticks), e.label_left});
    return labels;
}

// Lays out the frame's horizontal extent, ticks and edge-label rows; the vertical place follows
// from `top` (where the panel's title or labels begin).
Frame lay_out(const Panel& p, double x0, double x1, double top, double height) {
    Frame f{x0, x1, 0, 0, {}, {}, {}, {}, 0};
    f.x_ticks = ticks_of(p.x, x1 - x0, true);
    f.y_ticks = ticks_of(p.y, height, false);
    if (p.y2) f.y2_ticks = ticks_of(*p.y2, height, false);
    // Needs f.x_ticks already set, as the labels write their values by them. The number of rows
    // found here then pushes the frame down.
    f.edge_labels = place_in_rows(row_labels(p, f), label_size, edge_row_height, x0, x1);
    for (const PlacedLabel& l : f.edge_labels) f.edge_rows = std::max(f.edge_rows, l.row + 1);
    // 18 for a title, 14 for each row of labels and a gap of 4: with no title and two rows, a top
    // of 34 puts the frame at 34 + 28 + 4 = 66.
    f.y0 = top + (p.title.empty() ? 0 : 18) + f.edge_rows * edge_row_height + 4;
    f.y1 = f.y0 + height;
    return f;
}

// Room a panel needs left of its frame for the tick labels and the axis title, and right of
// it for the second axis.
double left_room(const Panel& p, double height) {
    // The widest label plus 32 for the tick, the gaps and the title. draw_axes sets the title's
    // baseline 15 pixels further out than the label width, so a larger offset there needs more
    // room here.
    return widest(ticks_of(p.y, height, false)) + tick_length + 4 + axis_title_size + 12;
}
double right_room(const Panel& p, double height) {
    // Without a second axis the 24 pixels still take the half of an x label that hangs over when
    // its tick is at the frame's right end.
    return p.y2 ? widest(ticks_of(*p.y2, height, false)) + tick_length + 4 + axis_title_size + 12 : 24;
}

struct Point {
    double x, y;
};

// A curve cut where it leaves its axis: the runs within the frame, and the places where it runs
// beyond the far end of the axis. Nothing is drawn along the frame as if the loss stopped there.
struct Clipped {
    std::vector<std::vector<Point>> runs;
    std::vector<double> beyond_x;
};

// Walks the curve in axis fractions, where 0 to 1 is inside, with the previous point in px and py.
// Which of the two points lie inside decides the step: extend the run, leave, enter, or pass right
// across; two points beyond the same edge draw nothing.
Clipped clip(const Curve& c, const Axis& x_axis, const Axis& y_axis, const Frame& f) {
    Clipped out;
    std::vector<Point> run;
    auto finish = [&] {
        // A single point makes no line, so a run needs two.
        if (run.size() >= 2) out.runs.push_back(run);
        run.clear();
    };
    auto place = [&](double fx, double fy) {
        return Point{f.x0 + fx * (f.x1 - f.x0), f.y_at(y_axis, fy)};
    };
    double px = 0, py = 0;
    bool have = false;
    for (std::size_t k = 0; k < c.x.size() && k < c.y.size(); ++k) {
        const double fx = static_cast<double>(axis_fraction(x_axis, c.x[k]));
        const long double lfy = axis_fraction(y_axis, c.y[k]);
        // An undefined value breaks the curve: the run ends and the next point starts afresh, so
        // no line bridges the gap.
        if (std::isnan(lfy)) {
            finish();
            have = false;
            continue;
        }
        // Infinite and huge fractions become 1e9 either way, which keeps the crossing below
        // finite: from 0.5 to 1e9 t is about 5e-10, and the curve rises all but vertically to the
        // edge.
        const double fy = std::isinf(lfy) ? (lfy > 0 ? 1e9 : -1e9) : static_cast<double>(std::clamp(lfy, -1e9L, 1e9L));
        const bool in = fy >= 0 && fy <= 1;
        // The first point, or the first after a gap, has no segment to cut, but beyond the far end
        // it still asks for a mark.
        if (!have) {
            if (in) run.push_back(place(fx, fy));
            else if (fy > 1) out.beyond_x.push_back(place(fx, 1).x);
        } else {
            const bool was_in = py >= 0 && py <= 1;
            // The crossing of the frame's edge at `bound`, on the straight line between the points.
            auto cross = [&](double bound) {
                // cross is called only with one point inside and one outside, or with the two
                // beyond opposite edges, so fy and py differ and the divisor is not zero. From 0.8
                // to 1.2 the bound 1 is met at t = 0.5.
                const double t = (bound - py) / (fy - py);
                return place(px + t * (fx - px), bound);
            };
            if (was_in && in) {
                run.push_back(place(fx, fy));
            } else if (was_in) {
                run.push_back(cross(fy > 1 ? 1 : 0));
                // Only the far end, at 1, gets a mark; a curve that passes the lo end just stops
                // there.
                if (fy > 1) out.beyond_x.push_back(run.back().x);
                finish();
            } else if (in) {
                run.push_back(cross(py > 1 ? 1 : 0));
                run.push_back(place(fx, fy));
            } else if ((py > 1) != (fy > 1)) {
                // Across the whole frame between two points.
                run.push_back(cross(py > 1 ? 1 : 0));
                run.push_back(cross(fy > 1 ? 1 : 0));
                if (fy > 1) out.beyond_x.push_back(run.back().x);
                finish();
            }
        }
        // The point's own place is kept, not the cut one, so that the next crossing lies on the
        // line between the curve's points.
        px = fx;
        py = fy;
        have = true;
    }
    finish();
    return out;
}

void polyline(std::ostream& s, const std::vector<Point>& pts, const LineStyle& style) {
    s << "<polyline fill=\"none\" stroke=\"" << style.colour << "\" stroke-width=\""
      << num(style.width) << "\" stroke-linejoin=\"round\"";
    if (!style.dash.empty()) s << " stroke-dasharray=\"" << style.dash << "\"";
    s << " points=\"";
    for (std::size_t k = 0; k < pts.size(); ++k)
        s << (k ? " " : "") << num(pts[k].x) << ',' << num(pts[k].y);
    s << "\"/>\n";
}

// A small triangle pointing out of the frame at the far end of the axis.
void beyond_mark(std::ostream& s, double x, double edge_y, bool down, const std::string& colour) {
    // The tip touches the edge and the base lies 7 pixels inside the frame: above the edge when
    // pointing down, below it when pointing up.
    const double d = down ? -mark_size : mark_size;
    s << "<polygon fill=\"" << colour << "\" points=\"" << num(x - mark_size / 2) << ','
      << num(edge_y + d) << ' ' << num(x + mark_size / 2) << ',' << num(edge_y + d) << ' '
      << num(x) << ',' << num(edge_y) << "\"/>\n";
}

// The fill of an area: its tint, or for a hatched one the stripes of hatch_patterns.
std::string hatch_id(const Area& a) {
    // Only letters and digits are kept, so the colour's own '#' does not end up inside url(#...):
    // "#3366cc" gives "hatch-3366cc". The pattern and the fill that refers to it both take the id
    // from here.
    std::string id = "hatch-";
    for (char c : a.colour)
        if (std::isalnum(static_cast<unsigned char>(c))) id += c;
    return id;
}
std::string area_fill(const Area& a) {
    if (a.hatched) return "fill=\"url(#" + hatch_id(a) + ")\"";
    return "fill=\"" + a.colour + "\" fill-opacity=\"" + num(a.opacity) + "\"";
}

// One pattern of diagonal stripes for each colour of a hatched area, stripes only: whatever
// lies under them shows between them in its own colour.
void hatch_patterns(std::ostream& s, const Plot& plot) {
    std::vector<std::string> done;
    auto panel = [&](const Panel& p) {
        for (const Area& a : p.areas) {
            // An id may occur once in a document, so `done` runs over all the panels. The first
            // hatched area of a colour sets the stripes' opacity for that colour.
            if (!a.hatched || std::find(done.begin(), done.end(), a.colour) != done.end()) continue;
            done.push_back(a.colour);
            s << "<defs><pattern id=\"" << hatch_id(a) << "\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
              << "patternTransform=\"rotate(45)\"><line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"" << a.colour
              << "\" stroke-width=\"2.5\" stroke-opacity=\"" << num(std::min(1.0, 2.2 * a.opacity)) << "\"/></pattern></defs>\n";
        }
    };
    panel(plot.main);
    for (const Panel& p : plot.below) panel(p);
    for (const Panel& p : plot.details) panel(p);
}

void area_polygon(std::ostream& s, const Area& a, const Axis& x_axis, const Axis& y_axis,
                  const Frame& f) {
    // Values beyond the axis are put just outside the frame, 3 pixels on a height of 300, so the
    // fill reaches the edge and draw_panel's clip path cuts the rest. An undefined value goes to
    // the lo end.
    auto fy = [&](long double v) {
        const long double t = axis_fraction(y_axis, v);
        return std::isnan(t) ? 0.0 : static_cast<double>(std::clamp(t, -0.01L, 1.01L));
    };
    s << "<polygon " << area_fill(a) << " points=\"";
    const std::size_t n = std::min({a.x.size(), a.lower.size(), a.upper.size()});
    for (std::size_t k = 0; k < n; ++k)
        s << num(f.x_of(x_axis, a.x[k])) << ',' << num(f.y_at(y_axis, fy(a.lower[k]))) << ' ';
    // Back along the upper side in reverse, which closes the outline. k is unsigned, so it is
    // tested before it is lowered and the loop ends after index 0.
    for (std::size_t k = n; k-- > 0;)
        s << num(f.x_of(x_axis, a.x[k])) << ',' << num(f.y_at(y_axis, fy(a.upper[k])))
          << (k ? " " : "");
    s << "\"/>\n";
}

// The grid: minor decades lightest, then the labelled values.
void draw_grid(std::ostream& s, const Panel& p, const Frame& f) {
    s << "<g stroke-width=\"1\" fill=\"none\">\n";
    auto vline = [&](double x, const char* colour) {
        s << "<line x1=\"" << num(x) << "\" y1=\"" << num(f.y0) << "\" x2=\"" << num(x) << "\" y2=\""
          << num(f.y1) << "\" stroke=\"" << colour << "\"/>\n";
    };
    // Minor lines are drawn for x alone; the y axis gets its labelled values only.
    for (long double v : f.x_ticks.minor) vline(f.x_of(p.x, v), "#eeeeee");
    for (const Tick& t : f.x_ticks.major) vline(f.x_of(p.x, t.value), "#d0d0d0");
    for (const Tick& t : f.y_ticks.major) {
        const double y = f.y_at(p.y, static_cast<double>(axis_fraction(p.y, t.value)));
        s << "<line x1=\"" << num(f.x0) << "\" y1=\"" << num(y) << "\" x2=\"" << num(f.x1)
          << "\" y2=\"" << num(y) << "\" stroke=\"#d0d0d0\"/>\n";
    }
    s << "</g>\n";
}

// Band edges: a line across the frame and up to its label.
void draw_edges(std::ostream& s, const Panel& p, const Frame& f) {
    for (std::size_t k = 0; k < p.edges.size(); ++k) {
        const double x = f.x_of(p.x, p.edges[k].x);
        // The 0.01 keeps an edge that rounding puts a hair outside the frame. An edge further out
        // loses its label as well as its line.
        if (x < f.x0 - 0.01 || x > f.x1 + 0.01) continue;
        const PlacedLabel& l = f.edge_labels[k];
        // Row 0 lies nearest the frame and each further row 14 higher: with y0 = 66, the text of
        // row 1 has its lowest point at 66 - 4 - 14 = 48.
        const double baseline = f.y0 - 4 - l.row * edge_row_height - text_descent(label_size);
        // A band edge dashed in grey; a mark solid, in a colour no curve has.
        const bool mark = p.edges[k].mark;
        s << "<line x1=\"" << num(x) << "\" y1=\"" << num(baseline + text_descent(label_size) - 2)
          << "\" x2=\"" << num(x) << "\" y2=\"" << num(f.y1) << "\" stroke=\"" << (mark ? mark_colour : "#555555")
          << "\" stroke-width=\"1\"" << (mark ? "" : " stroke-dasharray=\"4 3\"") << "/>\n";
        text(s, l.text_x, baseline, edge_label(p.edges[k], f.x_ticks), label_size, l.anchor,
             mark ? std::string(" fill=\"") + mark_colour + "\"" : "");
    }
}

// The curves, the first drawn last, over the others; true when one drew a mark beyond the
// scale.
bool draw_curves(std::ostream& s, const Panel& p, const Frame& f) {
    bool marked = false;
    for (auto it = p.curves.rbegin(); it != p.curves.rend(); ++it) {
        const Curve& c = *it;
        // A curve meant for the right axis is drawn on the left one when the panel has no second
        // axis; draw_panel treats areas alike.
        const Axis& y_axis = c.side == Side::right && p.y2 ? *p.y2 : p.y;
        const Clipped cl = clip(c, p.x, y_axis, f);
        for (const auto& run : cl.runs) polyline(s, run, c.style);
        if (!c.marks_off_scale) continue;
        // Starts far to the left so that the first mark passes. Later ones must be 7 pixels from
        // the last one drawn: places at 100, 103 and 108 give marks at 100 and 108.
        double last = -1e9;
        const double edge = f.y_at(y_axis, 1);
        for (double x : cl.beyond_x)
            if (x - last >= mark_size) {
                beyond_mark(s, x, edge, y_axis.downwards, c.style.colour);
                last = x;
                marked = true;
            }
    }
    return marked;
}

// The ticks of every axis, their labels, and the axis titles, each y axis in the colour of
// its first curve.
void draw_axes(std::ostream& s, const Panel& p, const Frame& f) {
    s << "<g stroke=\"black\">\n";
    for (const Tick& t : f.x_ticks.major) {
        const double x = f.x_of(p.x, t.value);
        s << "<line x1=\"" << num(x) << "\" y1=\"" << num(f.y1) << "\" x2=\"" << num(x)
          << "\" y2=\"" << num(f.y1 + tick_length) << "\"/>\n";
    }
    auto y_ticks = [&](const Axis& a, const Ticks& ts, bool right) {
        for (const Tick& t : ts.major) {
            const double y = f.y_at(a, static_cast<double>(axis_fraction(a, t.value)));
            const double x = right ? f.x1 : f.x0;
            s << "<line x1=\"" << num(x) << "\" y1=\"" << num(y) << "\" x2=\""
              << num(right ? x + tick_length : x - tick_length) << "\" y2=\"" << num(y) << "\"/>\n";
        }
    };
    y_ticks(p.y, f.y_ticks, false);
    if (p.y2) y_ticks(*p.y2, f.y2_ticks, true);
    s << "</g>\n";
    for (const Tick& t : f.x_ticks.major)
        text(s, f.x_of(p.x, t.value), f.y1 + tick_length + 12, t.label, label_size, Anchor::middle);
    text(s, (f.x0 + f.x1) / 2, f.y1 + tick_length + 30, axis_title(p.x, f.x_ticks), axis_title_size, Anchor::middle);
    auto y_labels = [&](const Axis& a, const Ticks& ts, bool right, const char* colour) {
        double room = 0;
        for (const Tick& t : ts.major) {
            const double y = f.y_at(a, static_cast<double>(axis_fraction(a, t.value)));
            text(s, right ? f.x1 + tick_length + 3 : f.x0 - tick_length - 3, y + 4, t.label,
                 label_size, right ? Anchor::start : Anchor::end, std::string(" fill=\"") + colour + "\"");
            room = std::max(room, text_width(t.label, label_size));
        }
        // Turned by -90 degrees, the title's letters rise to the left. On the right its baseline
        // therefore moves out by 0.76 of the font size, or the letters would run into the tick
        // labels.
        const double x = right ? f.x1 + tick_length + 3 + room + 8 + axis_title_size * 0.76
                               : f.x0 - tick_length - 3 - room - 8;
        s << "<text transform=\"translate(" << num(x) << ' ' << num((f.y0 + f.y1) / 2)
          << ") rotate(-90)\" font-size=\"" << num(axis_title_size)
          << "\" text-anchor=\"middle\" fill=\"" << colour << "\">" << escaped(axis_title(a, ts))
          << "</text>\n";
    };
    const std::string left_colour = p.curves.empty() ? "black" : p.curves.front().style.colour;
    y_labels(p.y, f.y_ticks, false, left_colour.c_str());
    if (p.y2) {
        std::string right_colour = "black";
        for (const Curve& c : p.curves)
            if (c.side == Side::right) {
                right_colour = c.style.colour;
                break;
            }
        y_labels(*p.y2, f.y2_ticks, true, right_colour.c_str());
    }
}

// One panel in its frame, from the back: title, grid, shaded areas, band edges, curves, the
// frame, the axes. True when it drew a mark beyond the scale.
bool draw_panel(std::ostream& s, const Panel& p, const Frame& f, int id) {
    const double w = f.x1 - f.x0, h = f.y1 - f.y0;
    if (!p.title.empty()) text(s, f.x0, f.y0 - 4 - f.edge_rows * edge_row_height - 6, p.title, axis_title_size, Anchor::start, " font-weight=\"bold\"");
    // Ids hold for the whole document, so each panel needs its own number, or its areas would be
    // cut by another panel's frame.
    s << "<clipPath id=\"frame" << id << "\"><rect x=\"" << num(f.x0) << "\" y=\"" << num(f.y0)
      << "\" width=\"" << num(w) << "\" height=\"" << num(h) << "\"/></clipPath>\n";
    draw_grid(s, p, f);
    // Only the areas need the clip path: clip() has already cut the curves, whose strokes so keep
    // their full width along the frame.
    s << "<g clip-path=\"url(#frame" << id << ")\">\n";
    for (const Area& a : p.areas) area_polygon(s, a, p.x, a.side == Side::right && p.y2 ? *p.y2 : p.y, f);
    s << "</g>\n";
    draw_edges(s, p, f);
    const bool marked = draw_curves(s, p, f);
    s << "<rect x=\"" << num(f.x0) << "\" y=\"" << num(f.y0) << "\" width=\"" << num(w)
      << "\" height=\"" << num(h) << "\" fill=\"none\" stroke=\"black\"/>\n";
    draw_axes(s, p, f);
    return marked;
}

// Legend entries in rows across the width, each a sample and its text.
double draw_legend(std::ostream& s, const Plot& plot, bool marked, double x0, double x1, double top) {
    constexpr double sample = 28, between = 18, row = 18;
    struct Item {
        const LegendEntry* entry;
        std::string label;
    };
    // The items point into this vector, so it must stay unchanged until they are drawn.
    const std::vector<LegendEntry> entries = legend_of(plot);
    std::vector<Item> items;
    for (const LegendEntry& e : entries) items.push_back({&e, e.label});
    // A null entry stands for the triangle, which belongs to no single curve.
    if (marked) items.push_back({nullptr, "beyond the scale"});
    double x = x0, y = top + row / 2;
    for (const Item& it : items) {
        const double w = sample + 6 + text_width(it.label, legend_size);
        // An item that would pass x1 starts a new row, except at the start of one: an item wider
        // than the row stays there rather than leave an empty row behind.
        if (x > x0 && x + w > x1) {
            x = x0;
            y += row;
        }
        if (!it.entry) {
            beyond_mark(s, x + sample / 2, y + mark_size / 2, true, "#555555");
        } else if (it.entry->curve) {
            const LineStyle& st = it.entry->curve->style;
            s << "<line x1=\"" << num(x) << "\" y1=\"" << num(y) << "\" x2=\"" << num(x + sample)
              << "\" y2=\"" << num(y) << "\" stroke=\"" << st.colour << "\" stroke-width=\"" << num(st.width) << "\"";
            if (!st.dash.empty()) s << " stroke-dasharray=\"" << st.dash << "\"";
            s << "/>\n";
        } else {
            const Area& a = *it.entry->area;
            s << "<rect x=\"" << num(x) << "\" y=\"" << num(y - 5) << "\" width=\"" << num(sample)
              << "\" height=\"10\" " << area_fill(a) << "/>\n";
        }
        text(s, x + sample + 6, y + 4, it.label, legend_size, Anchor::start);
        x += w + between;
    }
    // The bottom of the last row: top + 18 for one row, top + 36 for two.
    return y + row / 2;
}

}  // namespace

std::string svg_of(const Plot& plot) {
    // All panels share the largest left room, so the main frame and those below it begin at the
    // same x.
    double left = left_room(plot.main, main_height), right = right_room(plot.main, main_height);
    for (const Panel& d : plot.details) left = std::max(left, left_room(d, detail_height));
    for (const Panel& b : plot.below) left = std::max(left, left_room(b, detail_height));

    std::ostringstream body;
    hatch_patterns(body, plot);
    // A long title shrinks to fit between margins of 10 pixels: one 60 wide at size 1 gets 780 /
    // 60 = 13. The floor of 1 keeps an empty title from dividing by zero.
    const double title_font = std::min(title_size, (picture_width - 2 * 10) / std::max(1.0, text_width(plot.title, 1)));
    text(body, 10, 22, plot.title, title_font, Anchor::start);

    const Frame main = lay_out(plot.main, left, picture_width - right, 34, main_height);
    bool marked = draw_panel(body, plot.main, main, 0);
    double bottom = main.y1 + tick_length + 40;
    int id = 1;
    for (const Panel& b : plot.below) {
        const Frame f = lay_out(b, left, picture_width - right, bottom + 8, detail_height);
        // The panel is drawn on the left of ||, since with `marked` first a mark in an earlier
        // panel would skip the drawing.
        marked = draw_panel(body, b, f, id++) || marked;
        bottom = f.y1 + tick_length + 40;
    }

    if (!plot.details.empty()) {
        const double n = static_cast<double>(plot.details.size());
        // The gap equals the left room because the next detail's tick labels and axis title stand
        // in it. With left 60, right 24 and two details, each frame is (800 - 60 - 24 - 60) / 2 =
        // 328 wide.
        const double between = left;
        const double fw = (picture_width - left - right - (n - 1) * between) / n;
        double lowest = bottom;
        for (std::size_t k = 0; k < plot.details.size(); ++k) {
            const double x0 = left + static_cast<double>(k) * (fw + between);
            // The detail shows its frequencies in the main panel's unit: "FC 1 kHz" above and
            // below alike.
            Panel detail = plot.details[k];
            std::vector<Prefix>& prefixes = detail.x.unit.prefixes;
            const auto same = std::find_if(prefixes.begin(), prefixes.end(),
                                           [&](const Prefix& p) { return p.factor == main.x_ticks.factor; });
            // With one prefix left, the ticks have no other to choose. If the main panel's is not
            // in the list, the detail keeps its own choice. `detail` is a copy, so the plot is not
            // changed.
            if (same != prefixes.end()) prefixes = {*same};
            const Frame f = lay_out(detail, x0, x0 + fw, bottom + 8, detail_height);
            marked = draw_panel(body, detail, f, id++) || marked;
            lowest = std::max(lowest, f.y1 + tick_length + 40);
        }
        // Moved only after the loop, as every detail is laid out from the old value; the one
        // reaching lowest, through more label rows, decides.
        bottom = lowest;
    }
    // Comes after all the panels, when `marked` is final.
    bottom = draw_legend(body, plot, marked, left, picture_width - right, bottom + 4) + 10;

    std::ostringstream s;
    // Rounded up so that the last fraction of a pixel is not cut off.
    const int height = static_cast<int>(std::ceil(bottom));
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << static_cast<int>(picture_width)
      << "\" height=\"" << height << "\" viewBox=\"0 0 " << static_cast<int>(picture_width) << ' '
      << height << "\" font-family=\"" << picture_font << "\">\n"
      << "<title>" << escaped(plot.title) << "</title>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << body.str() << "</svg>\n";
    return s.str();
}

}  // namespace laddersim
