#include "laddersim/rendering/plot_text.h"

#include <algorithm>
#include <cmath>

#include "laddersim/model/units.h"

namespace laddersim {

namespace {

constexpr int width = 79;
constexpr int main_rows = 26, detail_rows = 12;  // at the most

// The loss scale in whole rows: each row a fifth, a quarter, a half or the whole of a round
// label step, the finest that keeps within the rows allowed.
struct Rows {
    long double top = 0, row_db = 1, label_db = 5;
    int count = 20;
};

Rows rows_for(long double least, long double bottom, int most_rows) {
    Rows r;
    const long double span = bottom - std::min(0.0L, least);
    r.label_db = round_step(span, most_rows > detail_rows ? 6 : 4);
    for (long double parts : {5.0L, 4.0L, 2.0L, 1.0L}) {
        r.row_db = r.label_db / parts;
        if (span / r.row_db <= most_rows) break;
    }
    // 0 dB heads the plot unless the loss lies a row or more below it (an open load's peak).
    r.top = least < -r.row_db / 2 ? std::floor(least / r.row_db) * r.row_db : 0;
    r.count = static_cast<int>(std::ceil((bottom - r.top) / r.row_db - 1e-9L));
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

void print_panel(std::ostream& out, const Panel& p, const std::string& name, int most_rows) {
    std::vector<const Curve*> losses;
    for (const Curve& c : p.curves)
        if (c.side == Side::left) losses.push_back(&c);
    long double least = 0;
    for (const Curve* c : losses)
        for (long double v : c->y)
            if (std::isfinite(v)) least = std::min(least, v);
    const Rows rows = rows_for(least, p.y.hi, most_rows);
    // The loss labels, right-aligned before the frame; the plot takes the rest of the width.
    std::vector<std::string> row_labels(static_cast<std::size_t>(rows.count));
    std::size_t widest = 5;
    for (int r = 0; r < rows.count; ++r) {
        const long double v = rows.top + r * rows.row_db;
        const long double steps = v / rows.label_db;
        if (std::fabs(steps - std::round(steps)) < 1e-6L) {
            row_labels[static_cast<std::size_t>(r)] = tick_label(v);
            widest = std::max(widest, row_labels[static_cast<std::size_t>(r)].size());
        }
    }
    const std::size_t label_columns = widest + 2;  // a blank and the frame
    const int columns = width - static_cast<int>(label_columns);

    auto column_of = [&](long double f) {
        return static_cast<int>(std::floor(axis_fraction(p.x, f) * columns * (1 - 1e-12L)));
    };
    // Row `count` holds what lies beyond the scale.
    auto row_of = [&](long double db) {
        if (std::isnan(db) || db >= rows.top + rows.count * rows.row_db) return rows.count;
        return std::clamp(static_cast<int>(std::floor((db - rows.top) / rows.row_db)), 0, rows.count - 1);
    };
    std::vector<std::string> grid(static_cast<std::size_t>(rows.count + 1),
                                  std::string(static_cast<std::size_t>(columns), ' '));
    auto cell = [&](int r, int c) -> char& {
        return grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };

    // The printed ladder last, over the others.
    bool beyond = false;
    for (std::size_t k = losses.size(); k-- > 0;) {
        const Curve& c = *losses[k];
        const char mark = c.text_mark ? c.text_mark : k == 0 ? '*' : 'o';
        std::vector<int> top(static_cast<std::size_t>(columns), rows.count + 1), bottom(static_cast<std::size_t>(columns), -1);
        for (std::size_t i = 0; i < c.x.size() && i < c.y.size(); ++i) {
            const int col = std::clamp(column_of(c.x[i]), 0, columns - 1);
            const int r = row_of(c.y[i]);
            top[static_cast<std::size_t>(col)] = std::min(top[static_cast<std::size_t>(col)], r);
            bottom[static_cast<std::size_t>(col)] = std::max(bottom[static_cast<std::size_t>(col)], r);
        }
        for (int col = 0; col < columns; ++col) {
            const int t = top[static_cast<std::size_t>(col)], b = bottom[static_cast<std::size_t>(col)];
            if (b < 0) continue;
            for (int r = t; r <= std::min(b, rows.count - 1); ++r) cell(r, col) = mark;
            if (b == rows.count && k == 0) {
                cell(rows.count, col) = 'v';
                beyond = true;
            }
        }
    }
    // The mask in the cells the curves leave blank, a dot in every other one so that it reads
    // as a tint behind the curves: a cell is outside the requirements when its middle is.
    bool masked = false;
    std::vector<const Area*> bands;  // areas of their own mark, for the key
    for (const Area& a : p.areas) {
        if (a.x.size() < 2 || a.lower.size() < 2 || a.upper.size() < 2) continue;
        const bool tint = a.text_mark == '.';
        bool drawn = false;
        for (int col = 0; col < columns; ++col) {
            const long double f = p.x.lo * std::pow(p.x.hi / p.x.lo, (col + 0.5L) / columns);
            if (f < a.x.front() || f > a.x.back()) continue;
            const Bounds b = bounds_at(a, f);
            for (int r = 0; r < rows.count; ++r) {
                const long double db = rows.top + (r + 0.5L) * rows.row_db;
                // A band a row or two wide still shows: a cell it passes through counts.
                const bool inside = tint ? db > b.lower && db < b.upper
                                         : rows.top + (r + 1) * rows.row_db > b.lower &&
                                               rows.top + r * rows.row_db < b.upper;
                if ((!tint || (r + col) % 2 == 0) && inside && cell(r, col) == ' ') {
                    cell(r, col) = a.text_mark;
                    drawn = true;
                }
            }
        }
        if (drawn && tint) masked = true;
        if (drawn && !tint) bands.push_back(&a);
    }
    std::string marks(static_cast<std::size_t>(columns), ' ');
    for (const EdgeMark& e : p.edges) {
        if (e.measured) continue;
        const int c = column_of(e.x);
        if (c < 0 || c >= columns) continue;
        for (int r = 0; r < rows.count; ++r)
            if (cell(r, c) == ' ' || cell(r, c) == '.') cell(r, c) = ':';
        marks[static_cast<std::size_t>(c)] = e.pass ? 'P' : 'S';
    }

    const Ticks ticks = log_ticks(p.x.lo, p.x.hi, p.x.unit, TickRoom{static_cast<double>(columns), true, 1, true});
    out << "\n" << name << ": loss in dB against frequency in " << ticks.unit << " (log axis)\n\n";
    auto labelled = [&](const std::string& label) {
        return std::string(widest - label.size(), ' ') + label + " |";
    };
    for (int r = 0; r < rows.count; ++r)
        out << labelled(row_labels[static_cast<std::size_t>(r)]) << grid[static_cast<std::size_t>(r)] << "\n";
    std::string off = grid[static_cast<std::size_t>(rows.count)];
    std::replace(off.begin(), off.end(), 'o', ' ');
    out << labelled("off") << off << "\n";

    // The labels centred under their ticks, kept within 79 columns and a blank apart.
    std::string axis(static_cast<std::size_t>(columns), '-'), labels(width, ' ');
    std::size_t free_from = 0;
    for (const Tick& t : ticks.major) {
        // The tick at the top of the view stands in the last column.
        const int c = std::min(column_of(t.value * (1 + 1e-9L)), columns - 1);
        if (c < 0) continue;
        axis[static_cast<std::size_t>(c)] = '+';
        const std::size_t at = std::min(label_columns + static_cast<std::size_t>(c) - t.label.size() / 2,
                                        labels.size() - t.label.size());
        if (at < free_from) continue;
        labels.replace(at, t.label.size(), t.label);
        free_from = at + t.label.size() + 1;
    }
    out << std::string(label_columns - 1, ' ') << '+' << axis << "\n";
    out << std::string(label_columns, ' ') << marks << "\n";
    while (!labels.empty() && labels.back() == ' ') labels.pop_back();
    out << labels << "\n\n";

    std::vector<std::string> key;
    for (const EdgeMark& e : p.edges) {
        if (e.measured) continue;
        key.push_back(std::string(e.pass ? "P " : "S ") + e.name + ' ' + axis_value(e.x, ticks));
    }
    print_key(out, key);
    key.clear();
    for (std::size_t k = 0; k < losses.size(); ++k)
        key.push_back(std::string(1, losses[k]->text_mark ? losses[k]->text_mark : k == 0 ? '*' : 'o') + ' ' +
                      losses[k]->label);
    for (const Area* a : bands) key.push_back(std::string(1, a->text_mark) + ' ' + a->label);
    if (masked) key.push_back(". outside the requirements");
    if (beyond) key.push_back("v beyond the scale");
    print_key(out, key);
}

}  // namespace

void print_text_plot(std::ostream& out, const Plot& plot, const std::string& name) {
    print_panel(out, plot.main, name, main_rows);
    for (const Panel& b : plot.below) print_panel(out, b, name + ", " + b.title, detail_rows);
    // Each pass band on its own scale, where the ripple can be seen.
    for (const Panel& d : plot.details) print_panel(out, d, name + ", " + d.title, detail_rows);
}

}  // namespace laddersim
