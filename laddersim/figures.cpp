/*
 * Checks the figures a filter-design program printed against the same figures measured from the
 * ladder it printed, and writes the results as text tables. Each figure is a function of a ladder,
 * so one definition serves the printed parts, copies with one value nudged, and optionally a
 * ladder with rounded parts. The nudged copies give the tolerance that decides the verdict. The
 * measuring step fills a list of figures in row order; the pass test and both table printers only
 * read that list. Values stay in base units until printing, where each figure's own factor scales
 * them.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "analysis.h"
#include "measure.h"

namespace laddersim {

namespace {

using Measure = std::function<long double(const Ladder&)>;

// First-order bound of what the printed digits leave open: each printed value moved by half
// a step of its last digit, the moves added without regard to sign.
long double printed_spread(const Ladder& ladder, const Measure& measure, long double base) {
    long double spread = 0;
    Ladder moved = ladder;
    // The reference must point into `moved`, since the measure sees the whole copy. A value of
    // step 0.001 printed as 1.234 is tried at 1.2345; a step of zero or less counts as exact and
    // costs no measurement.
    auto nudge = [&](Value& v) {
        if (v.step <= 0) return;
        const long double keep = v.v;
        v.v += v.step / 2;
        const long double m = measure(moved);
        // A nudge that leaves the figure without a finite value adds nothing, so it cannot turn
        // the whole sum into infinity or NaN.
        if (std::isfinite(m)) spread += std::fabs(m - base);
        // Restored before the next nudge, so that each move starts from the printed ladder and the
        // effects stay separate.
        v.v = keep;
    };
    nudge(moved.source_r);
    if (moved.load_r) nudge(*moved.load_r);
    for (Branch& b : moved.branches) {
        // Only the values that the branch kind really has are moved: a lone capacitor has no L to
        // nudge, a lone series inductor no C.
        if (b.kind != BranchKind::shunt_capacitor && b.kind != BranchKind::series_capacitor)
            nudge(b.L);
        if (b.kind != BranchKind::series_inductor) nudge(b.C);
    }
    return spread;
}

Bands bands_of(const Design& d) { return {d.pass_edge_hz, d.stop_edge_hz, d.high_pass}; }

// The programs compute the attenuation and the 3 dB point from the approximating function,
// whose 0 dB is the pass-band peak. Between resistors that peak is the maximum power
// transfer, the reference of the loss itself. An open load has no available power, and its
// loss is referred to the output at DC, where an even-order equal-ripple ladder sits at a
// ripple maximum: the figures are then referred to the peak, as the programs compute them.
long double peak_reference(const Ladder& l, const Bands& bands) {
    // Callers subtract this from a loss. It is worked out from the ladder being measured, so a
    // nudged or rounded ladder is referred to its own peak.
    return l.load_r ? 0.0L : pass_band(l, bands).min_db;
}

}  // namespace

// Trailing zeros are dropped, and large or small values go to exponent form: 12345678 at 7 digits
// gives 1.234568e+07.
std::string format_number(long double v, int significant) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Lg", significant, v);
    return buf;
}

// `rounded` may be null, and the figures then carry no rounded value. When given, it is measured
// against the bands and pole brackets of the printed design, so the two columns differ by the
// parts alone.
std::vector<Figure> measure_figures(const Design& d, const Ladder* rounded) {
    const Bands bands = bands_of(d);
    const long double f_shown = d.frequencies_in_khz ? 1e-3L : 1.0L;
    const char* f_unit = d.frequencies_in_khz ? "kHz" : "Hz";
    std::vector<Figure> out;

    // Measures one figure and appends it. Without a claim it is still measured and listed, but
    // gets no tolerance or verdict.
    auto add = [&](std::string name, std::string unit, long double shown,
                   std::optional<Printed> claim, const Measure& m, bool estimate = false) {
        Figure f;
        f.name = std::move(name);
        f.unit = std::move(unit);
        f.shown = shown;
        f.claim = std::move(claim);
        f.measured = m(d.ladder);
        if (rounded) f.rounded = m(*rounded);
        if (f.claim) {
            // With a spread of 0.002 from the parts and a claim printed to steps of 0.01, the
            // tolerance is 0.002 + 0.005 = 0.007. The measured value must be set first, as it is
            // the base of the spread.
            f.tolerance = printed_spread(d.ladder, m, f.measured) + f.claim->value.step / 2 +
                          // what the measurement itself resolves
                          std::fabs(f.measured) * 1e-12L;
            const long double diff = std::fabs(f.measured - f.claim->value.v);
            // An estimate is never judged by its difference. A NaN measurement fails the
            // comparison and so counts as differing.
            f.verdict = estimate ? Verdict::estimate : diff <= f.tolerance ? Verdict::agrees
                                                                          : Verdict::differs;
        }
        out.push_back(std::move(f));
    };

    add("ripple", "dB", 1, d.ripple_db, [&](const Ladder& l) {
        const PassBand p = pass_band(l, bands);
        return p.max_db - p.min_db;
    });
    add("3 dB frequency", f_unit, f_shown, d.f3_hz,
        [&](const Ladder& l) { return half_power_frequency(l, bands, peak_reference(l, bands)); },
        d.f3_is_estimate);
    add("loss at FS", "dB", 1, d.stop_edge_loss_db, [&](const Ladder& l) {
        return loss_db(l, d.stop_edge_hz) - peak_reference(l, bands);
    });

    // Each claimed loss pole brackets its search: from halfway (on a log scale) to the poles
    // on either side of it, so that every zero is sought once.
    std::vector<long double> sorted;
    for (const Printed& p : d.poles_hz) sorted.push_back(p.value.v);
    std::sort(sorted.begin(), sorted.end());
    // `p` must be one of the sorted poles, since the neighbours are read from its position. With
    // poles at 1000, 1440 and 4000, the middle one is sought from 1200 to 2400, the first from
    // 1000 / 1.5 and the last up to 4000 * 1.5.
    auto bracket = [&](long double p) {
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), p);
        const long double lo = it == sorted.begin() ? p / 1.5L : std::sqrt(p * *(it - 1));
        const long double hi = it + 1 == sorted.end() ? p * 1.5L : std::sqrt(p * *(it + 1));
        return std::pair{lo, hi};
    };
    if (d.stop_band_equiripple) {
        add("stop-band min", "dB", 1, d.stop_edge_loss_db, [&](const Ladder& l) {
            // The zeros are sought again for each ladder, because changed parts shift them; the
            // brackets stay those of the claimed poles.
            std::vector<long double> zeros;
            for (long double p : sorted) {
                const auto [lo, hi] = bracket(p);
                zeros.push_back(transmission_zero(l, lo, hi));
            }
            return stop_band_minimum(l, bands, zeros);
        });
    }
    for (std::size_t k = 0; k < d.poles_hz.size(); ++k) {
        const auto [lo, hi] = bracket(d.poles_hz[k].value.v);
        // The bounds are copied by name because a lambda could not capture structured bindings
        // before C++20. The number in the label follows the design's order of poles, not the
        // sorted one.
        add("loss pole " + std::to_string(k + 1), f_unit, f_shown, d.poles_hz[k],
            [lo = lo, hi = hi](const Ladder& l) { return transmission_zero(l, lo, hi); });
    }
    // A high-pass passes nothing at DC, so it gets no such row.
    if (!d.high_pass)
        add("delay at DC", "s", 1, d.delay_s,
            [](const Ladder& l) { return group_delay_s(l, 0); });
    if (d.ladder.load_r) {
        add("load", "ohm", 1, d.load_r,
            [&](const Ladder& l) { return matched_load(l, bands); });
    } else {
        // An open load has nothing to measure, so this row bypasses `add` and the printers go by
        // its `open` flag.
        Figure f;
        f.name = "load";
        f.unit = "ohm";
        f.open = true;
        out.push_back(f);
    }
    return out;
}

// Estimates and figures without a claim do not count against the design, and an empty list agrees.
bool all_agree(const std::vector<Figure>& figures) {
    return std::none_of(figures.begin(), figures.end(),
                        [](const Figure& f) { return f.verdict == Verdict::differs; });
}

std::string describe(const Design& d) {
    std::string s = program_name(d.program);
    switch (d.program) {
    case Program::cauerdsn: s += d.high_pass ? " elliptic high-pass" : " elliptic low-pass"; break;
    case Program::eqriplp: s += " equal-ripple low-pass"; break;
    case Program::bwlp: s += " maximally flat low-pass"; break;
    }
    // Tanks and arms hold an inductor and a capacitor: three shunt capacitors and two series tanks
    // make 3 + 2 * 2 = 7 parts. The terminating resistors are not counted.
    std::size_t parts = 0;
    for (const Branch& b : d.ladder.branches)
        parts += b.kind == BranchKind::series_tank || b.kind == BranchKind::shunt_arm ? 2 : 1;
    s += ", " + std::to_string(parts) + " parts, ";
    s += d.ladder.load_r ? "equally terminated" : "open at the load end";
    return s;
}

namespace {

std::string pad(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::string label(const Figure& f) { return f.name + ", " + f.unit; }

}  // namespace

void print_figure_table(std::ostream& out, const Design& d, int number,
                        const std::vector<Figure>& figures) {
    const char* f_unit = d.frequencies_in_khz ? "kHz" : "Hz";
    const long double f_shown = d.frequencies_in_khz ? 1e-3L : 1.0L;
    out << "design " << number << ": " << describe(d) << "\n";
    out << "  report at line " << d.report_line << "; source " << format_number(d.ladder.source_r.v, 7)
        << " ohm, load "
        << (d.ladder.load_r ? format_number(d.ladder.load_r->v, 7) + " ohm" : std::string("open"))
        << "\n";
    out << "  pass band " << (d.high_pass ? "from " : "to ") << format_number(d.pass_edge_hz * f_shown, 7)
        << ' ' << f_unit << ", stop band " << (d.high_pass ? "below " : "from ")
        << format_number(d.stop_edge_hz * f_shown, 7) << ' ' << f_unit << "\n\n";
    for (const Branch& b : d.ladder.branches)
        for (const Value* v : {&b.L, &b.C})
            if (v->v < 0)
                out << "  Note: the " << (v == &b.L ? "inductance " : "capacitance ")
                    << format_number(v->v, 5) << " at line " << b.line
                    << " is negative: the ladder cannot be built as printed.\n";
    if (!d.ladder.load_r) {
        // The least loss is negative where the output rises above its DC level, so -0.5 dB prints
        // as a peak of 0.5 dB. The threshold below drops the note when the peak is at DC but for
        // rounding.
        const long double peak = -pass_band(d.ladder, bands_of(d)).min_db;
        if (peak > 1e-6L)
            out << "  The loss is referred to the open-circuit output at DC; the pass-band peak\n"
                   "  lies "
                << format_number(peak, 4)
                << " dB above it, and the 3 dB and FS figures are referred to that peak.\n\n";
    }
    out << "  " << pad("figure", 20) << pad("claimed", 18) << pad("measured", 13)
        << pad("diff.", 10) << "verdict\n";
    for (const Figure& f : figures) {
        std::string claimed = f.claim ? f.claim->text : "-";
        std::string measured, diff, verdict;
        if (f.open) {
            claimed = "open";
            measured = "open";
        } else {
            measured = format_number(f.measured * f.shown, 8);
        }
        if (f.claim && !f.open) {
            char buf[32];
            // Measured minus claimed, in the unit shown: 1000.2 Hz against a claim of 1000 Hz
            // prints as +2.0e-04 in a kHz row. The tolerance is scaled alike, so the two can be
            // compared by eye.
            std::snprintf(buf, sizeof buf, "%+.1Le", (f.measured - f.claim->value.v) * f.shown);
            diff = buf;
            switch (f.verdict) {
            case Verdict::agrees:
                verdict = "agrees +-" + format_number(f.tolerance * f.shown, 2);
                break;
            case Verdict::differs:
                verdict = "DIFFERS +-" + format_number(f.tolerance * f.shown, 2);
                break;
            case Verdict::estimate: verdict = "estimate"; break;
            case Verdict::unclaimed: break;
            }
        }
        out << "  " << pad(label(f), 20) << pad(claimed, 18) << pad(measured, 13) << pad(diff, 10)
            << verdict << "\n";
    }
}

void print_rounded_table(std::ostream& out, const std::vector<Figure>& figures,
                         const std::string& series_name) {
    out << "\n  with every part rounded to the nearest " << series_name << " value:\n\n";
    out << "  " << pad("figure", 20) << pad("exact parts", 16) << pad(series_name + " parts", 16)
        << "change\n";
    for (const Figure& f : figures) {
        // Rows with no second measurement are skipped: the open load, and every row when no
        // rounded ladder was measured.
        if (f.open || !f.rounded) continue;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%+.3Lg", (*f.rounded - f.measured) * f.shown);
        out << "  " << pad(label(f), 20) << pad(format_number(f.measured * f.shown, 8), 16)
            << pad(format_number(*f.rounded * f.shown, 8), 16) << buf << "\n";
    }
}

}  // namespace laddersim
