/*
 * Draws a design's loss as characters in a grid of rows and columns, and supplies the frequency
 * span and loss scale that such a plot needs. The span comes from the band edges and poles, and
 * the scale samples the response over that span. print_plot then maps frequency to columns and
 * loss to rows, draws the curves into the grid, adds the band edges where cells are still blank,
 * and prints grid, axis and labels in that order.
 */
#include "laddersim/output/plot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "laddersim/engine/response.h"
#include "laddersim/output/design_text.h"

namespace laddersim {

namespace {

// The largest of 1, 2 or 5 times a power of ten that is not above v, which must be positive: 37
// has d = 10, 50 is too large, so 20. The last return serves when rounding puts d itself just
// above v.
long double nice_below(long double v) {
    const long double d = std::pow(10.0L, std::floor(std::log10(v)));
    for (long double m : {5.0L, 2.0L, 1.0L})
        if (m * d <= v) return m * d;
    return d;
}

// The counterpart upwards: 37 gives 50 and 60 gives 100. The factor 10 covers values between 5 and
// 10 times d.
long double nice_above(long double v) {
    const long double d = std::pow(10.0L, std::floor(std::log10(v)));
    for (long double m : {1.0L, 2.0L, 5.0L, 10.0L})
        if (m * d >= v) return m * d;
    return 10 * d;
}

constexpr int rows = 20;
constexpr int columns = 72;  // plus the 7 of the dB labels: 79
constexpr int samples_per_column = 8;

}  // namespace

// Two octaves of margin are added before rounding outwards. Edges at 1000 and 2000 Hz without
// poles give 250 and 8000, hence a span from 200 to 10000 Hz.
Span frequency_span(const Design& d) {
    long double lo = std::min(d.pass_edge_hz, d.stop_edge_hz);
    long double hi = std::max(d.pass_edge_hz, d.stop_edge_hz);
    for (const Printed& p : d.poles_hz) {
        lo = std::min(lo, p.value.v);
        hi = std::max(hi, p.value.v);
    }
    return {nice_below(lo / 4), nice_above(hi * 4)};
}

LossScale loss_scale(const Design& d) {
    // Starting from 0 keeps the top at or below 0 dB; a gain shows as negative loss and raises the
    // plot. A NaN sample leaves `low` as it was, because the comparison in std::min is then false.
    long double low = 0;
    const Span s = frequency_span(d);
    const Response response(d.ladder);
    for (int k = 0; k <= 200; ++k) {
        const long double f = s.lo_hz * std::pow(s.hi_hz / s.lo_hz, k / 200.0L);
        low = std::min(low, response.loss_db(f));
    }
    // Rounds towards more gain: a lowest loss of -3 dB puts the top at -10.
    const long double top = std::floor(low / 10) * 10;
    // Room for the stop band and 30 dB past its edge.
    const long double need = std::max(response.loss_db(d.stop_edge_hz), 10.0L) + 30 - top;
    // With 50 dB at the stop edge and top 0, need is 80 and so is the height; with top -10, need
    // is 90 and the height 120. The cap of 200 also handles an infinite loss at the edge.
    return {top, top + std::min(std::ceil(need / 40) * 40, 200.0L)};
}

void print_plot(std::ostream& out, const Design& d, int number, const Ladder* rounded,
                const char* series_name) {
    const Span span = frequency_span(d);
    const LossScale scale = loss_scale(d);
    const long double step = (scale.bottom_db - scale.top_db) / rows;
    const long double ratio = std::log(span.hi_hz / span.lo_hz);
    // lo_hz falls in column 0 and hi_hz in column 72, one past the grid, so callers must check the
    // range before indexing.
    auto column_of = [&](long double f) {
        return static_cast<int>(std::floor(std::log(f / span.lo_hz) / ratio * columns));
    };
    auto row_of = [&](long double db) {
        // Catching NaN and infinite loss here keeps them out of the conversion to int, which is
        // undefined for them.
        if (std::isnan(db) || db > scale.bottom_db) return rows;  // below the plot
        return std::clamp(static_cast<int>(std::floor((db - scale.top_db) / step)), 0, rows);
    };
    // The extra row, at index `rows`, stands for everything off the scale.
    std::vector<std::string> grid(rows + 1, std::string(columns, ' '));
    auto cell = [&](int r, int c) -> char& {
        return grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };

    auto draw = [&](const Ladder& ladder, char mark) {
        const Response l(ladder);
        for (int c = 0; c < columns; ++c) {
            int top = rows, bottom = 0;
            // Both borders of the column are sampled, so neighbours share a sample and their
            // vertical strokes meet even where the curve is steep.
            for (int k = 0; k <= samples_per_column; ++k) {
                const long double x = (c + static_cast<long double>(k) / samples_per_column) / columns;
                const int r = row_of(l.loss_db(span.lo_hz * std::exp(ratio * x)));
                top = std::min(top, r);
                bottom = std::max(bottom, r);
            }
            for (int r = top; r <= std::min(bottom, rows - 1); ++r) cell(r, c) = mark;
            // The exact curve alone marks the off-scale row.
            if (bottom == rows && mark == '*') cell(rows, c) = 'v';
        }
    };
    // The order matters: the exact curve is drawn second and overwrites the rounded one where they
    // coincide.
    if (rounded) draw(*rounded, 'o');
    draw(d.ladder, '*');
    for (long double f : {d.pass_edge_hz, d.stop_edge_hz}) {
        const int c = column_of(f);
        if (c < 0 || c >= columns) continue;
        for (int r = 0; r < rows; ++r)
            if (cell(r, c) == ' ') cell(r, c) = ':';
    }

    const FrequencyUnit unit = frequency_unit(d);
    const char* f_unit = unit.name;
    const long double f_shown = unit.per_hz;
    out << "\ndesign " << number << ": loss in dB against frequency in " << f_unit
        << " (log axis)\n\n";
    for (int r = 0; r < rows; ++r) {
        std::string label(6, ' ');
        if (r % 2 == 0) {
            // Labels are right-aligned to five characters plus a blank, matching the six blanks of
            // the unlabelled rows.
            const std::string v = format_number(scale.top_db + r * step, 4);
            label = std::string(v.size() < 5 ? 5 - v.size() : 0, ' ') + v + ' ';
        }
        out << label << '|' << grid[static_cast<std::size_t>(r)] << "\n";
    }
    // The last row holds what lies below the scale: the notches of loss poles.
    std::string below = grid[rows];
    std::replace(below.begin(), below.end(), 'o', ' ');
    out << "  off |" << below << "\n";

    std::string axis(columns, '-'), marks(columns, ' '), labels(columns + 12, ' ');
    std::size_t free_from = 0;  // labels stand apart by one blank at least
    // Starts at the decade at or below lo_hz; ticks before the span are skipped inside. For a span
    // from 200 Hz the decade is 100.
    for (long double d10 = std::pow(10.0L, std::floor(std::log10(span.lo_hz))); d10 <= span.hi_hz;
         d10 *= 10)
        for (long double m : {1.0L, 2.0L, 5.0L}) {
            const long double f = m * d10;
            // The tiny increase stops rounding from dropping a tick that lies on a column border
            // into the column before it.
            const int c = column_of(f * (1 + 1e-9L));
            if (f < span.lo_hz * (1 - 1e-9L) || c < 0 || c >= columns) continue;
            axis[static_cast<std::size_t>(c)] = '+';
            const std::string t = format_number(f * f_shown, 4);
            // Centres the text under its tick, 7 being the width of the row labels: four
            // characters at column 10 start at 15. A label that would touch its neighbour is left
            // out, but its '+' stays.
            const std::size_t at = 7 + static_cast<std::size_t>(c) - t.size() / 2;
            if (at < free_from) continue;
            labels.replace(at, t.size(), t);
            free_from = at + t.size() + 1;
        }
    const int p = column_of(d.pass_edge_hz), s = column_of(d.stop_edge_hz);
    if (p >= 0 && p < columns) marks[static_cast<std::size_t>(p)] = 'P';
    if (s >= 0 && s < columns) marks[static_cast<std::size_t>(s)] = 'S';
    out << "      +" << axis << "\n";
    out << "       " << marks << "\n";
    while (!labels.empty() && labels.back() == ' ') labels.pop_back();
    out << labels << "\n\n";
    out << "  P pass-band edge " << format_number(d.pass_edge_hz * f_shown, 7) << ' ' << f_unit
        << ", S stop-band edge " << format_number(d.stop_edge_hz * f_shown, 7) << ' ' << f_unit
        << "\n  * exact parts";
    // series_name is read only with a rounded ladder and must then not be null.
    if (rounded) out << ", o parts rounded to " << series_name;
    out << ", v off the scale\n";
}

}  // namespace laddersim
