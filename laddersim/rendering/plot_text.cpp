#include "laddersim/rendering/plot_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "laddersim/model/units.h"

namespace laddersim {

namespace {

constexpr int width = 79;
constexpr int main_rows = 26, detail_rows = 12;  // at the most

// A panel's scale in whole rows: each row a fifth, a quarter, a half or the whole of a round
// label step, the finest that keeps within the rows allowed. A loss grows down the rows from
// `top`; any other quantity falls down them from `top`.
struct Rows {
    long double top = 0, row_db = 1, label_db = 5;
    int count = 20;
    bool down = true;
    // The value at the upper edge of row r (r may be fractional).
    long double value_at(long double r) const { return down ? top + r * row_db : top - r * row_db; }
};

Rows rows_for(long double near, long double far, bool down, int most_rows) {
    Rows r;
    r.down = down;
    const long double span = down ? far - std::min(0.0L, near) : far - near;
    r.label_db = round_step(span, most_rows > detail_rows ? 6 : 4);
    for (long double parts : {5.0L, 4.0L, 2.0L, 1.0L}) {
        r.row_db = r.label_db / parts;
        if (span / r.row_db <= most_rows) break;
    }
    if (down) {
        // 0 dB heads the plot unless the loss lies a row or more beyond it: an open load's
        // peak above it, or a loss range asked to start below it.
        r.top = std::fabs(near) >= r.row_db / 2 ? std::floor(near / r.row_db) * r.row_db : 0;
        r.count = static_cast<int>(std::ceil((far - r.top) / r.row_db - 1e-9L));
    } else {
        r.top = std::ceil(far / r.row_db - 1e-9L) * r.row_db;
        r.count = static_cast<int>(std::ceil((r.top - near) / r.row_db - 1e-9L));
    }
    r.count = std::max(r.count, 1);
    return r;
}

// Items of a key, comma-separated, in lines of up to 79 columns.
void print_key(std::ostream& out, const std::vector<std::string>& items) {
    std::string line;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string item = items[k] + (k + 1 < items.size() ? "," : "");
        if (!line.empty() && line.size() + 1 + item.size() > 79) {
            out << line << "\n";
            line.clear();
        }
        line += (line.empty() ? "  " : " ") + item;
    }
    if (!line.empty()) out << line << "\n";
}

// A panel's plot as rows of characters: the scale's row labels before the frame, and a grid
// of `columns` cells a row, with one row more for what lies beyond the far end of the scale
// (under a loss, over anything else).
struct TextGrid {
    static constexpr int no_row = -1000;  // a sample with no value
    const Panel& panel;
    Rows rows;
    Ticks scale;  // the unit of the row labels
    std::vector<std::string> row_labels;
    std::size_t widest = 5;
    std::size_t label_columns = 0;  // the labels, a blank and the frame
    int columns = 0;
    std::vector<std::string> cells;

    TextGrid(const Panel& p, const std::vector<const Curve*>& curves, int most_rows) : panel(p) {
        if (p.y.downwards) {
            long double least = 0;
            for (const Curve* c : curves)
                for (long double v : c->y)
                    if (std::isfinite(v)) least = std::min(least, v);
            rows = rows_for(std::max(least, p.y.lo), p.y.hi, true, most_rows);
        } else {
            rows = rows_for(p.y.lo, p.y.hi, false, most_rows);
        }
        scale = linear_ticks(p.y.lo, p.y.hi, p.y.unit, TickRoom{static_cast<double>(most_rows), false, 1, true});
        // The labels, right-aligned before the frame; the plot takes the rest of the width.
        row_labels.resize(static_cast<std::size_t>(rows.count));
        for (int r = 0; r < rows.count; ++r) {
            const long double v = rows.value_at(r);
            const long double steps = v / rows.label_db;
            if (std::fabs(steps - std::round(steps)) < 1e-6L) {
                row_labels[static_cast<std::size_t>(r)] = tick_label(std::fabs(v) < 1e-9L * rows.label_db ? 0 : v / scale.factor);
                widest = std::max(widest, row_labels[static_cast<std::size_t>(r)].size());
            }
        }
        label_columns = widest + 2;
        columns = width - static_cast<int>(label_columns);
        cells.assign(static_cast<std::size_t>(rows.count + 1), std::string(static_cast<std::size_t>(columns), ' '));
    }
    int column_of(long double f) const {
        return static_cast<int>(std::floor(axis_fraction(panel.x, f) * columns * (1 - 1e-12L)));
    }
    // The frequency in the middle of column c.
    long double frequency_at(int c) const {
        const long double t = (c + 0.5L) / columns;
        const Axis& x = panel.x;
        return x.log ? x.lo * std::pow(x.hi / x.lo, t) : x.lo + (x.hi - x.lo) * t;
    }
    // 0 to count - 1 within the scale; `beyond()` past its far end; no_row for no value.
    int beyond() const { return rows.down ? rows.count : -1; }
    int row_of(long double v) const {
        if (rows.down) {
            if (std::isnan(v) || v >= rows.value_at(rows.count)) return rows.count;
            return std::clamp(static_cast<int>(std::floor((v - rows.top) / rows.row_db)), 0, rows.count - 1);
        }
        if (std::isnan(v)) return no_row;
        if (v > rows.top) return -1;
        return std::clamp(static_cast<int>(std::floor((rows.top - v) / rows.row_db)), 0, rows.count - 1);
    }
    char& cell(int r, int c) { return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
    std::string& off_row() { return cells[static_cast<std::size_t>(rows.count)]; }
    std::string labelled(const std::string& label) const {
        return std::string(widest - label.size(), ' ') + label + " |";
    }
};

char curve_mark(const Curve& c, std::size_t k) { return c.text_mark ? c.text_mark : k == 0 ? '*' : 'o'; }

// The curves, the printed ladder last, over the others; true when it runs beyond the scale
// somewhere.
bool draw_curves(TextGrid& g, const std::vector<const Curve*>& curves) {
    bool beyond = false;
    const int rows = g.rows.count, columns = g.columns;
    for (std::size_t k = curves.size(); k-- > 0;) {
        const Curve& c = *curves[k];
        const char mark = curve_mark(c, k);
        std::vector<int> top(static_cast<std::size_t>(columns), rows + 1), bottom(static_cast<std::size_t>(columns), -2);
        for (std::size_t i = 0; i < c.x.size() && i < c.y.size(); ++i) {
            const int r = g.row_of(c.y[i]);
            if (r == TextGrid::no_row) continue;
            const int col = std::clamp(g.column_of(c.x[i]), 0, columns - 1);
            top[static_cast<std::size_t>(col)] = std::min(top[static_cast<std::size_t>(col)], r);
            bottom[static_cast<std::size_t>(col)] = std::max(bottom[static_cast<std::size_t>(col)], r);
        }
        for (int col = 0; col < columns; ++col) {
            const int t = top[static_cast<std::size_t>(col)], b = bottom[static_cast<std::size_t>(col)];
            if (b < -1) continue;
            for (int r = std::max(t, 0); r <= std::min(b, rows - 1); ++r) g.cell(r, col) = mark;
            if ((b == g.beyond() || t == g.beyond()) && k == 0) {
                g.off_row()[static_cast<std::size_t>(col)] = g.rows.down ? 'v' : '^';
                beyond = true;
            }
        }
    }
    return beyond;
}

// The mask in the cells the curves leave blank, a dot in every other one so that it reads as
// a tint behind the curves: a cell is outside the requirements when its middle is. Other
// areas (a trial band) in their own mark. Returns whether the mask shows, and the areas of
// their own mark that do, for the key.
struct Shaded {
    bool masked = false;
    std::vector<const Area*> bands;
};
Shaded draw_areas(TextGrid& g) {
    Shaded shown;
    const Panel& p = g.panel;
    const Rows& rows = g.rows;
    for (const Area& a : p.areas) {
        if (a.x.size() < 2 || a.lower.size() < 2 || a.upper.size() < 2) continue;
        const bool tint = a.text_mark == '.';
        bool drawn = false;
        for (int col = 0; col < g.columns; ++col) {
            const long double f = g.frequency_at(col);
            if (f < a.x.front() || f > a.x.back()) continue;
            const Bounds b = bounds_at(a, f);
            for (int r = 0; r < rows.count; ++r) {
                const long double db = rows.value_at(r + 0.5L);
                const long double near = std::min(rows.value_at(r), rows.value_at(r + 1));
                const long double far = std::max(rows.value_at(r), rows.value_at(r + 1));
                // A band a row or two wide still shows: a cell it passes through counts.
                const bool inside = tint ? db > b.lower && db < b.upper : far > b.lower && near < b.upper;
                if ((!tint || (r + col) % 2 == 0) && inside && g.cell(r, col) == ' ') {
                    g.cell(r, col) = a.text_mark;
                    drawn = true;
                }
            }
        }
        if (drawn && tint) shown.masked = true;
        if (drawn && !tint) shown.bands.push_back(&a);
    }
    return shown;
}

// The band edges as ':' columns through the blank cells and the marks as '|'; returns the line
// of their letters under the axis: P for a pass-band edge, S for a stop-band edge, M for a mark.
std::string draw_edges(TextGrid& g) {
    std::string marks(static_cast<std::size_t>(g.columns), ' ');
    for (const EdgeMark& e : g.panel.edges) {
        if (e.measured) continue;
        const int c = g.column_of(e.x);
        if (c < 0 || c >= g.columns) continue;
        for (int r = 0; r < g.rows.count; ++r)
            if (g.cell(r, c) == ' ' || g.cell(r, c) == '.' || g.cell(r, c) == ':') g.cell(r, c) = e.mark ? '|' : ':';
        marks[static_cast<std::size_t>(c)] = e.mark ? 'M' : e.pass ? 'P' : 'S';
    }
    return marks;
}

// The frequency axis: its ticks, the edge marks under it, and the labels centred under their
// ticks, kept within 79 columns and a blank apart.
void print_axis(std::ostream& out, const TextGrid& g, const Ticks& ticks, const std::string& marks) {
    std::string axis(static_cast<std::size_t>(g.columns), '-'), labels(width, ' ');
    std::size_t free_from = 0;
    for (const Tick& t : ticks.major) {
        // The tick at the top of the view stands in the last column.
        const int c = std::min(g.column_of(t.value * (1 + 1e-9L)), g.columns - 1);
        if (c < 0) continue;
        axis[static_cast<std::size_t>(c)] = '+';
        const std::size_t at = std::min(g.label_columns + static_cast<std::size_t>(c) - t.label.size() / 2,
                                        labels.size() - t.label.size());
        if (at < free_from) continue;
        labels.replace(at, t.label.size(), t.label);
        free_from = at + t.label.size() + 1;
    }
    out << std::string(g.label_columns - 1, ' ') << '+' << axis << "\n";
    out << std::string(g.label_columns, ' ') << marks << "\n";
    while (!labels.empty() && labels.back() == ' ') labels.pop_back();
    out << labels << "\n\n";
}

// The keys under the plot: the band edges with their frequencies, then the marks.
void print_keys(std::ostream& out, const Panel& p, const Ticks& ticks, const std::vector<const Curve*>& losses,
                const Shaded& shaded, bool beyond) {
    std::vector<std::string> key;
    for (const EdgeMark& e : p.edges) {
        if (e.measured) continue;
        key.push_back(std::string(e.mark ? "" : e.pass ? "P " : "S ") + e.name + ' ' + axis_value(e.x, ticks));
    }
    print_key(out, key);
    key.clear();
    for (std::size_t k = 0; k < losses.size(); ++k)
        key.push_back(std::string(1, curve_mark(*losses[k], k)) + ' ' + losses[k]->label);
    for (const Area* a : shaded.bands) key.push_back(std::string(1, a->text_mark) + ' ' + a->label);
    if (shaded.masked) key.push_back(". outside the requirements");
    if (beyond) key.push_back(p.y.downwards ? "v beyond the scale" : "^ beyond the scale");
    print_key(out, key);
}

void print_panel(std::ostream& out, const Panel& p, const std::string& name, int most_rows) {
    std::vector<const Curve*> curves;
    for (const Curve& c : p.curves)
        if (c.side == Side::left) curves.push_back(&c);
    TextGrid g(p, curves, most_rows);
    const bool beyond = draw_curves(g, curves);
    const Shaded shaded = draw_areas(g);
    const std::string marks = draw_edges(g);

    const TickRoom room{static_cast<double>(g.columns), true, 1, true};
    const Ticks ticks = p.x.log ? log_ticks(p.x.lo, p.x.hi, p.x.unit, room) : linear_ticks(p.x.lo, p.x.hi, p.x.unit, room);
    out << "\n" << name << ": " << p.y.name << (g.scale.unit.empty() ? "" : " in " + g.scale.unit)
        << " against frequency in " << ticks.unit << (p.x.log ? " (log axis)\n\n" : " (linear axis)\n\n");
    std::string off = g.off_row();
    std::replace(off.begin(), off.end(), 'o', ' ');
    // Over a rising scale, only where something reaches beyond it.
    if (!g.rows.down && beyond) out << g.labelled("off") << off << "\n";
    for (int r = 0; r < g.rows.count; ++r)
        out << g.labelled(g.row_labels[static_cast<std::size_t>(r)]) << g.cells[static_cast<std::size_t>(r)] << "\n";
    if (g.rows.down) out << g.labelled("off") << off << "\n";
    print_axis(out, g, ticks, marks);
    print_keys(out, p, ticks, curves, shaded, beyond);
}

// A panel's right-hand axis as a panel of its own, since a text plot has one scale a panel:
// the loss panel's group delay.
std::optional<Panel> right_hand_panel(const Panel& p) {
    if (!p.y2) return std::nullopt;
    Panel r;
    r.title = p.y2->name;
    r.x = p.x;
    r.y = *p.y2;
    r.edges = p.edges;
    for (const Curve& c : p.curves)
        if (c.side == Side::right) {
            r.curves.push_back(c);
            r.curves.back().side = Side::left;
        }
    if (r.curves.empty()) return std::nullopt;
    return r;
}

}  // namespace

void print_text_plot(std::ostream& out, const Plot& plot, const std::string& name, bool right_axis) {
    print_panel(out, plot.main, name, main_rows);
    if (const std::optional<Panel> right = right_axis ? right_hand_panel(plot.main) : std::nullopt)
        print_panel(out, *right, name + ", " + right->title, detail_rows);
    for (const Panel& b : plot.below) print_panel(out, b, name + ", " + b.title, detail_rows);
    // Each pass band on its own scale, where the ripple can be seen.
    for (const Panel& d : plot.details) print_panel(out, d, name + ", " + d.title, detail_rows);
}

}  // namespace laddersim
