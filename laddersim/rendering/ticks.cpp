#include "laddersim/rendering/ticks.h"

#include <algorithm>
#include <cmath>

#include "laddersim/model/units.h"
#include "laddersim/rendering/text_layout.h"

namespace laddersim {

namespace {

// The prefixes from 10^from to 10^to, in that order: of labels equally short, the first wins.
std::vector<Prefix> prefixes(int from, int to) {
    std::vector<Prefix> out;
    for (int e = from;; e += from < to ? 3 : -3) {
        out.push_back(*si_prefix(e));
        if (e == to) return out;
    }
}

}  // namespace

// Every prefix for frequencies, so that a view of picohertz reads in pHz, not 0.000000000 Hz.
Unit hertz_unit() { return {"Hz", prefixes(-15, 12)}; }
Unit second_unit() { return {"s", prefixes(0, -9)}; }
Unit decibel_unit() { return {"dB", prefixes(0, 0)}; }
Unit degree_unit() { return {"deg", prefixes(0, 0)}; }
Unit ratio_unit() { return {"", prefixes(0, 0)}; }

std::string tick_label(long double v) {
    if (v == 0) return "0";
    int decimals = 0;
    for (; decimals < 9; ++decimals) {
        const long double scale = std::pow(10.0L, decimals);
        if (std::fabs(std::round(v * scale) / scale - v) <= 1e-9L * std::fabs(v)) break;
    }
    return fixed_number(v, decimals);
}

std::string axis_value(long double v, const Ticks& t) {
    return format_number(v / t.factor, frequency_digits) + ' ' + t.unit;
}

long double round_step(long double span, int intervals) {
    const long double rough = span / std::max(intervals, 1);
    long double decade = std::pow(10.0L, std::floor(std::log10(rough)));
    for (;; decade *= 10)
        for (long double m : {1.0L, 2.0L, 5.0L})
            if (m * decade >= rough * (1 - 1e-12L)) return m * decade;
}

namespace {

// The closest ticks may stand: labels across a horizontal axis need more room than stacked ones.
constexpr double min_tick_spacing_px = 40, min_stacked_spacing_px = 28;

// The prefix whose labels are shortest, the longest label first, then all of them together.
Ticks labelled(const std::vector<long double>& values, const Unit& unit) {
    Ticks best;
    std::size_t best_longest = 0, best_total = 0;
    for (const Prefix& p : unit.prefixes) {
        Ticks t;
        std::size_t longest = 0, total = 0;
        for (long double v : values) {
            t.major.push_back({v, tick_label(v / p.factor)});
            longest = std::max(longest, t.major.back().label.size());
            total += t.major.back().label.size();
        }
        t.unit = std::string(p.symbol) + unit.base;
        t.factor = p.factor;
        if (best.unit.empty() || longest < best_longest ||
            (longest == best_longest && total < best_total)) {
            best = std::move(t);
            best_longest = longest;
            best_total = total;
        }
    }
    return best;
}

// Whether the labels stand apart along the axis; `position` maps a value to pixels.
double label_width(const std::string& label, const TickRoom& room) {
    if (!room.monospace) return text_width(label, room.font_size);
    // Characters, not bytes: the continuation bytes of UTF-8 take no cell.
    return static_cast<double>(std::count_if(label.begin(), label.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

template <class Position>
bool labels_fit(const Ticks& t, const TickRoom& room, Position position) {
    for (std::size_t k = 1; k < t.major.size(); ++k) {
        const double gap = std::fabs(position(t.major[k].value) - position(t.major[k - 1].value));
        const double need = room.horizontal
                                ? (label_width(t.major[k].label, room) +
                                   label_width(t.major[k - 1].label, room)) / 2 +
                                      room.font_size
                                : 2 * room.font_size;
        if (gap < need) return false;
    }
    return true;
}

}  // namespace

Ticks linear_ticks(long double lo, long double hi, const Unit& unit, const TickRoom& room) {
    const double spacing = room.monospace ? 2 * room.font_size
                           : room.horizontal ? min_tick_spacing_px : min_stacked_spacing_px;
    auto position = [&](long double v) { return static_cast<double>((v - lo) / (hi - lo)) * room.length_px; };
    // The densest 1-2-5 step whose ticks stand far enough apart and whose labels fit.
    const int most = std::max(1, static_cast<int>(room.length_px / spacing));
    Ticks t;
    for (long double step = round_step(hi - lo, 4 * most), k = 0; k < 60; ++k,
                     step = round_step(step * 1.01L, 1)) {
        if (static_cast<double>(step / (hi - lo)) * room.length_px < spacing) continue;
        std::vector<long double> values;
        for (long double i = std::ceil(lo / step - 1e-9L); i * step <= hi + step * 1e-9L; ++i)
            values.push_back(i == 0 ? 0.0L : i * step);
        t = labelled(values, unit);
        if (labels_fit(t, room, position)) break;
    }
    return t;
}

Ticks log_ticks(long double lo, long double hi, const Unit& unit, const TickRoom& room) {
    const long double decades = std::log10(hi / lo);
    auto position = [&](long double v) {
        return static_cast<double>(std::log10(v / lo) / decades) * room.length_px;
    };
    const int first = static_cast<int>(std::floor(std::log10(lo))) - 1;
    const int last = static_cast<int>(std::ceil(std::log10(hi))) + 1;
    auto in_range = [&](long double v) { return v >= lo * (1 - 1e-9L) && v <= hi * (1 + 1e-9L); };
    auto values_of = [&](const std::vector<long double>& mantissas, int every) {
        std::vector<long double> v;
        for (int e = first; e <= last; ++e)
            if (e % every == 0)
                for (long double m : mantissas)
                    if (in_range(m * std::pow(10.0L, e))) v.push_back(m * std::pow(10.0L, e));
        return v;
    };

    Ticks t;
    const std::vector<long double> dense = values_of({1, 2, 5}, 1);
    if (dense.size() < 3) {
        // A narrow span: round linear steps read better than a decade's few marks.
        return linear_ticks(lo, hi, unit, room);
    }
    // Over about a decade 1, 2 and 5 label three or four places, too few to read a value
    // between: more mantissas, as many as fit.
    bool fits = false;
    if (dense.size() < 5)
        for (const std::vector<long double>& m : {std::vector<long double>{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                                  std::vector<long double>{1, 2, 3, 4, 5, 7},
                                                  std::vector<long double>{1, 1.5L, 2, 3, 5, 7}}) {
            t = labelled(values_of(m, 1), unit);
            if ((fits = labels_fit(t, room, position))) break;
        }
    // Thinned: the decades alone, then every second decade, and so on.
    if (!fits) {
        t = labelled(dense, unit);
        for (int every = 1; !labels_fit(t, room, position) && every <= last - first; ++every)
            t = labelled(values_of({1}, every), unit);
    }
    if (decades <= 6)
        for (long double v : values_of({1, 2, 3, 4, 5, 6, 7, 8, 9}, 1))
            if (std::none_of(t.major.begin(), t.major.end(),
                             [&](const Tick& m) { return std::fabs(m.value - v) <= 1e-9L * v; }))
                t.minor.push_back(v);
    return t;
}

}  // namespace laddersim
