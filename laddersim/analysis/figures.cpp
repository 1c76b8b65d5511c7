#include "laddersim/analysis/figures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "laddersim/analysis/band_edges.h"
#include "laddersim/analysis/compliance.h"
#include "laddersim/analysis/measure.h"
#include "laddersim/model/transform.h"
#include "laddersim/model/units.h"

namespace laddersim {

namespace {

// A ladder's response with the searches every figure shares done once: its pass band and,
// for an elliptic design, its stop band, on each side of a band form's centre (one side
// otherwise).
struct View {
    const Response& response;
    std::vector<PassBand> pass;                 // by side
    std::vector<std::optional<StopBand>> stop;  // by side
    std::vector<long double> zeros_hz;          // the loss poles' zeros, as `poles` (a full view only)
    bool near = false;  // measured near the exact ladder: every search starts from its result
    // Near the exact ladder, by pole: how far the zero of the branch that holds it moved, where
    // its branch has one; a move of a branch's parts moves its zeros and none other's.
    std::vector<std::optional<long double>> zero_moves_hz;
    std::vector<long double> stop_edge_db;  // near: by side, the loss at FS from the batch call
};

// The programs compute the attenuation and the 3 dB point from the approximating function,
// whose 0 dB is the pass-band peak. Between resistors that peak is the maximum power
// transfer, the reference of the loss itself. An open load or an ideal source has no available
// power, and its loss is referred to the output at DC, where an even-order equal-ripple ladder
// sits at a ripple maximum: the figures are then referred to the peak, as the programs compute
// them.
long double peak_reference(const View& v) {
    if (!v.response.singly_terminated()) return 0.0L;
    long double least = std::numeric_limits<long double>::infinity();
    for (const PassBand& p : v.pass) least = std::min(least, p.min_db);
    return least;
}

// A figure's measurement on a view; `exact` is the exact ladder's value, where a search near
// it starts.
using Measure = std::function<long double(const View&, long double exact)>;

struct Pending {
    Figure figure;
    Measure measure;
    bool estimate = false;
};

// A figure's name: the low-pass's own, or for a band form a shorter one with the side of the
// centre it is taken on, so that the table keeps to 80 columns.
std::string named(const FrequencyMap& map, std::size_t side, const std::string& own, const std::string& banded) {
    if (map.sides() == 1) return own;
    return banded + (side == 0 ? " lower" : " upper");
}

// The text of a claim worked out from the report's values rather than read from it: eight
// significant digits.
std::string claim_text(long double v) { return format_number(v, 8); }

// A frequency the report claims for its low-pass, carried to one side of the transformed
// design: the image of its value, and the step of its last digit times the slope of the
// map there.
Printed mapped(const Printed& p, const FrequencyMap& map, std::size_t side, const FrequencyUnit& unit) {
    auto image = [&](long double u) { return map.image(u, side); };
    const long double u = p.value.v, h = u * 1e-6L;
    Printed out = p;
    out.value = {image(u), p.value.step * std::fabs(image(u + h) - image(u - h)) / (2 * h)};
    out.text = claim_text(out.value.v * unit.per_hz);
    return out;
}

// A claimed loss pole on one side, with the bracket its search keeps to.
struct Pole {
    Printed claim;
    std::string name;
    std::size_t side;
    long double lo_hz, hi_hz;
};

// The zero of `other` that the branch of `ladder` holding the zero at `zero_hz` has there: the
// same branch, the same place among its zeros. Empty where no branch's zero lies within a
// part in 1e6 of it (a notch that is no zero) or the two ladders differ in shape.
struct BranchZero {
    std::size_t branch = 0, place = 0;
};

// Which branch's zero, and which of its zeros, lies at zero_hz: empty where none lies within
// a part in 1e6 of it (a notch that is no zero).
std::optional<BranchZero> branch_zero_at(const std::vector<std::vector<long double>>& zeros, long double zero_hz) {
    BranchZero at;
    long double nearest = std::numeric_limits<long double>::infinity();
    for (std::size_t b = 0; b < zeros.size(); ++b)
        for (std::size_t j = 0; j < zeros[b].size(); ++j)
            if (const long double off = std::fabs(std::log(zeros[b][j] / zero_hz)); off < nearest)
                nearest = off, at = {b, j};
    if (!(nearest < 1e-6L)) return std::nullopt;
    return at;
}

// The zero that branch holds in a ladder of the same shape whose branches have the zeros `to`.
std::optional<long double> same_branch_zero(const std::vector<std::vector<long double>>& from,
                                            const std::vector<std::vector<long double>>& to, const BranchZero& at) {
    if (from.size() != to.size() || to[at.branch].size() != from[at.branch].size()) return std::nullopt;
    return to[at.branch][at.place];
}

// Whether two networks are of one shape and hold the same values, part by part.
bool same_values(const Network& a, const Network& b) {
    if (a.join != b.join || a.members.size() != b.members.size()) return false;
    if (a.join == Network::Join::part) return a.part.kind == b.part.kind && a.part.value.v == b.part.value.v;
    for (std::size_t k = 0; k < a.members.size(); ++k)
        if (!same_values(a.members[k], b.members[k])) return false;
    return true;
}

// Whether a branch's network of two parts, joined as it is, blocks the path at a finite
// frequency: a tank in the conductor, an LC arm across the rails.
bool blocks_when_resonant(const Branch& b) {
    const bool tank = b.placement == Placement::series && b.network.join == Network::Join::parallel;
    const bool arm = b.placement == Placement::shunt && b.network.join == Network::Join::series;
    return tank || arm;
}

// The one zero of a branch that is a two-part resonator blocking the path, in closed form;
// empty for any other branch.
std::optional<long double> resonance_hz(const Branch& b) {
    const auto r = resonator_of(b.network);
    if (!r || !blocks_when_resonant(b)) return std::nullopt;
    const long double l = r->inductor->value.v, c = r->capacitor->value.v;
    if (!(l * c > 0) || !std::isfinite(l * c)) return std::nullopt;
    return laddersim::resonance_hz(l, c);
}

// The transmission zeros of a ladder whose every branch is a single part or a resonator of an
// inductor and a capacitor: the resonances of the tanks in the conductor and of the arms
// across the rails, where the path is blocked outright, in closed form. Any other branch
// (more parts, a resistor in a resonator, a part of no positive value) leaves its zeros to the
// search of the response: empty.
std::optional<std::vector<long double>> blocking_resonances_hz(const Ladder& ladder) {
    std::vector<long double> out;
    for (const Branch& b : ladder.branches) {
        if (b.network.join == Network::Join::part) continue;  // a zero at DC or at infinity only
        if (!resonator_of(b.network)) return std::nullopt;
        if (!blocks_when_resonant(b)) continue;  // it blocks nothing at a finite frequency
        const std::optional<long double> f = resonance_hz(b);
        if (!f) return std::nullopt;
        out.push_back(*f);
    }
    return out;
}

// The zero of a claimed pole's bracket: of the blocking resonances there, the nearest to the
// claim (on a log scale), as the search of the response takes it; the search where there is
// none or the resonances are not had in closed form.
long double pole_zero_hz(const Response& r, const std::optional<std::vector<long double>>& resonances,
                         long double lo_hz, long double hi_hz, long double expected_hz) {
    if (resonances) {
        std::optional<long double> nearest;
        for (long double f : *resonances)
            if (f >= lo_hz && f <= hi_hz &&
                (!nearest || std::fabs(std::log(f / expected_hz)) < std::fabs(std::log(*nearest / expected_hz))))
                nearest = f;
        if (nearest) return *nearest;
    }
    return transmission_zero(r, lo_hz, hi_hz, expected_hz);
}

std::optional<long double> zero_of_same_branch(const Ladder& ladder, const Ladder& other, long double zero_hz) {
    const std::vector<std::vector<long double>> from = branch_zeros_hz(ladder);
    const std::optional<BranchZero> at = branch_zero_at(from, zero_hz);
    if (!at) return std::nullopt;
    return same_branch_zero(from, branch_zeros_hz(other), *at);
}

}  // namespace

Bands bands_of(const Design& d) { return bands_of(d, 0); }

Bands bands_of(const Design& d, std::size_t side) {
    const FrequencyMap& map = d.map;
    if (!map.transformed()) return {d.pass_edge_hz, d.stop_edge_hz, map, 0};
    // The report's edges are the low-pass's: the images of its frequencies on the side.
    return {map.image(d.pass_edge_hz, side), map.image(d.stop_edge_hz, side), map, side};
}

std::size_t side_count(const Design& d) { return d.map.sides(); }

long double peak_reference(const Response& r, const Bands& bands) {
    return r.singly_terminated() ? pass_band(r, bands).min_db : 0.0L;
}

namespace {

// A design as its measurements see it: the bands on each side of its map, the unit its
// frequencies are shown in, and its claimed loss poles with the brackets their searches keep to.
struct Setting {
    const Design& d;
    FrequencyMap map;
    std::vector<Bands> sides;
    FrequencyUnit fu;
    std::vector<Pole> poles;

    // A claimed frequency as the transformed design has it on the given side.
    std::optional<Printed> claimed(const std::optional<Printed>& p, std::size_t side) const {
        if (!p || !d.map.transformed()) return p;
        return mapped(*p, map, side, fu);
    }
};

Setting setting_of(const Design& d) {
    Setting s{d, d.map, {}, claimed_frequency_unit(d), {}};
    for (std::size_t k = 0; k < s.map.sides(); ++k) s.sides.push_back(bands_of(d, k));
    // Each claimed loss pole brackets its search: from halfway (on a log scale) to the poles
    // on either side of it, so that every zero is sought once. The brackets are those of the
    // low-pass, carried to each side: a narrow band crowds the images together. A low-pass
    // pole becomes one on either side of a band form's centre.
    std::vector<long double> sorted;
    for (const Printed& p : d.poles_hz) sorted.push_back(p.value.v);
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < s.sides.size(); ++k)
        for (std::size_t n = 0; n < d.poles_hz.size(); ++n) {
            const long double p = d.poles_hz[n].value.v;
            const auto it = std::lower_bound(sorted.begin(), sorted.end(), p);
            long double lo = it == sorted.begin() ? p / 1.5L : std::sqrt(p * *(it - 1));
            long double hi = it + 1 == sorted.end() ? p * 1.5L : std::sqrt(p * *(it + 1));
            if (d.map.transformed()) {
                const long double a = s.map.image(lo, k);
                const long double b = s.map.image(hi, k);
                lo = std::min(a, b);
                hi = std::max(a, b);
            }
            s.poles.push_back({*s.claimed(d.poles_hz[n], k),
                               named(s.map, k, "loss pole " + std::to_string(n + 1), "pole " + std::to_string(n + 1)),
                               k, lo, hi});
        }
    return s;
}

// Every search of a ladder's response. The zeros of each claimed pole are sought in its
// bracket; for a ladder of the exact one's shape with other values (a rounded one), the zero
// of the branch that holds the exact ladder's, for its own may have moved past the bracket or
// below another's.
View full_view(const Setting& s, const Response& r, const Ladder* reshaped = nullptr, const View* of_exact = nullptr) {
    View v{r, {}, std::vector<std::optional<StopBand>>(s.sides.size()), {}, false, {}, {}};
    for (const Bands& b : s.sides) v.pass.push_back(pass_band(r, b));
    // An ideal ladder of resonators has its zeros in closed form, to the last digit, where the
    // search of its response finds them to 1e-13.
    const std::optional<std::vector<long double>> resonances = blocking_resonances_hz(reshaped ? *reshaped : s.d.ladder);
    for (const Pole& p : s.poles)
        v.zeros_hz.push_back(pole_zero_hz(r, resonances, p.lo_hz, p.hi_hz, p.claim.value.v));
    if (reshaped && of_exact)
        for (std::size_t n = 0; n < s.poles.size(); ++n)
            if (const auto z = zero_of_same_branch(s.d.ladder, *reshaped, of_exact->zeros_hz[n])) v.zeros_hz[n] = *z;
    if (s.d.stop_band_equiripple)
        for (std::size_t k = 0; k < s.sides.size(); ++k) {
            std::vector<long double> zeros;
            for (std::size_t n = 0; n < s.poles.size(); ++n)
                if (s.poles[n].side == k) zeros.push_back(v.zeros_hz[n]);
            v.stop[k] = stop_band_minimum(r, s.sides[k], zeros);
        }
    return v;
}

// The figures a design has, each with its claim and how it is measured on a view.
std::vector<Pending> figures_of(const Setting& s, bool singly_terminated) {
    const Design& d = s.d;
    const FrequencyUnit& fu = s.fu;
    std::vector<Pending> pending;
    auto add = [&](std::string name, std::string unit, long double shown, std::optional<Printed> claim,
                   Measure m, bool estimate = false) {
        Figure f;
        f.name = std::move(name);
        f.unit = std::move(unit);
        f.shown = shown;
        f.claim = std::move(claim);
        pending.push_back({std::move(f), std::move(m), estimate});
    };

    // The ripple over every pass band at once: greatest less least loss in any of them.
    add("ripple", "dB", 1, d.ripple_db, [](const View& v, long double) {
        long double most = -std::numeric_limits<long double>::infinity();
        long double least = std::numeric_limits<long double>::infinity();
        for (const PassBand& p : v.pass) {
            most = std::max(most, p.max_db);
            least = std::min(least, p.min_db);
        }
        return most - least;
    });
    for (std::size_t k = 0; k < s.sides.size(); ++k)
        add(named(s.map, k, "3 dB frequency", "3 dB"), fu.name, fu.per_hz, s.claimed(d.f3_hz, k),
            [&s, k](const View& v, long double near) {
                return v.near ? half_power_near(v.response, s.sides[k], peak_reference(v), near)
                              : half_power_frequency(v.response, s.sides[k], peak_reference(v));
            },
            d.f3_is_estimate);
    for (std::size_t k = 0; k < s.sides.size(); ++k)
        add(named(s.map, k, "loss at FS", "FS loss"), "dB", 1, d.stop_edge_loss_db,
            [&s, k](const View& v, long double) {
                const long double at_fs = v.near ? v.stop_edge_db[k] : v.response.loss_db(s.sides[k].stop_edge_hz);
                return at_fs - peak_reference(v);
            });
    if (d.stop_band_equiripple)
        for (std::size_t k = 0; k < s.sides.size(); ++k)
            add(named(s.map, k, "stop-band min", "stop min"), "dB", 1, d.stop_edge_loss_db,
                [k](const View& v, long double) { return v.stop[k]->min_db; });
    for (std::size_t n = 0; n < s.poles.size(); ++n) {
        const Pole& p = s.poles[n];
        add(p.name, fu.name, fu.per_hz, p.claim, [lo = p.lo_hz, hi = p.hi_hz, n](const View& v, long double near) {
            if (!v.near) return v.zeros_hz[n];
            if (v.zero_moves_hz[n]) return near + *v.zero_moves_hz[n];
            return transmission_zero_near(v.response, lo, hi, near);
        });
    }
    if (d.map.form() == FilterForm::low_pass) {
        add("delay at DC", "s", 1, d.delay_s, [](const View& v, long double) { return v.response.group_delay_s(0); });
    } else if (d.map.form() == FilterForm::band_pass) {
        // At the centre the map from f to the low-pass frequency has the slope 2 fc / (f2 - f1):
        // the delay there is the low-pass's delay at DC times that.
        const Transform& t = d.map.edges();
        const long double f0 = centre_hz(t);
        std::optional<Printed> delay = d.delay_s;
        if (delay) {
            const long double slope = 2 * t.fc_hz / (t.f2_hz - t.f1_hz);
            delay->value = {delay->value.v * slope, delay->value.step * slope};
            delay->text = claim_text(delay->value.v);
        }
        add("delay at centre", "s", 1, delay, [f0](const View& v, long double) { return v.response.group_delay_s(f0); });
    }
    if (d.map.is_coupled()) {
        // How far the narrow-band approximation moved the pass band: where the loss rises
        // through the ripple the report claims, against the edges asked for.
        const Transform& t = d.map.edges();
        const long double level = d.ripple_db ? d.ripple_db->value.v : 0;
        for (std::size_t k = 0; k < 2; ++k) {
            const long double asked = k == 0 ? t.f1_hz : t.f2_hz;
            add(named(s.map, k, "pass-band edge", "edge"), fu.name, fu.per_hz,
                Printed{{asked, 0}, claim_text(asked * fu.per_hz), 0},
                [&t, level, k](const View& v, long double) {
                    const Edges e = pass_band_edges(v.response, t.f1_hz, t.f2_hz, level);
                    return k == 0 ? e.lower_hz : e.upper_hz;
                });
        }
    }
    // A ladder designed with a flat loss (very unequal ends) is matched at no frequency: its
    // output resistance differs from one ripple trough to the next, and a figure read at one of
    // them would be arbitrary, so none is claimed and none is measured.
    if (!singly_terminated && (d.load_r || !d.program.designed))
        add("load", "ohm", 1, d.load_r, [](const View& v, long double) {
            return v.near ? matched_load_near(v.response, v.pass[0]) : matched_load(v.response, v.pass[0]);
        });
    return pending;
}

// A figure may lie from its claim by what the printed digits leave open: each printed value
// moved by half a step of its last digit, the moves added without regard to sign (for a
// judged figure: an estimate's verdict does not read it). One moved
// ladder serves every figure. A transform makes two parts of every printed value, whose moves
// are not independent (the resonance of the pair stays where it is): they are moved together,
// through the printed value. The coupled form's parts are design values with no printed
// digits behind them.
std::vector<long double> printed_digits_spread(const Setting& s, const View& exact, const std::vector<Pending>& pending,
                                               std::vector<std::vector<long double>>* moved_loss_db) {
    const Design& d = s.d;
    std::vector<long double> spread(pending.size(), 0);
    if (d.map.is_coupled()) return spread;
    const bool remade = d.map.transformed() && d.lowpass;
    Ladder moved = remade ? *d.lowpass : d.ladder;
    // A moved ladder's loss poles from its branches' polynomials (a two-part resonator's in
    // closed form), as the move of each pole's branch zero: no search of its response.
    const std::vector<std::vector<long double>> exact_zeros = branch_zeros_hz(d.ladder);
    std::vector<std::optional<BranchZero>> pole_branches;
    std::vector<std::optional<long double>> exact_resonances;  // of each pole's branch, in closed form
    for (long double z : exact.zeros_hz) {
        pole_branches.push_back(branch_zero_at(exact_zeros, z));
        exact_resonances.push_back(pole_branches.back() ? resonance_hz(d.ladder.branches[pole_branches.back()->branch])
                                                        : std::nullopt);
    }
    // Each moved ladder is measured at the exact one's extremes and at FS, side by side, in one
    // batch call: a half step moves the loss at FS by some 0.01 dB, seven digits above the
    // batch's error there.
    std::vector<std::vector<long double>> places_hz;
    for (std::size_t k = 0; k < s.sides.size(); ++k) {
        places_hz.push_back(extremes_hz(s.sides[k], exact.pass[k], exact.stop[k]));
        places_hz.back().push_back(s.sides[k].stop_edge_hz);
    }
    std::optional<Ladder> image;  // a transform's, made anew for each move
    for_each_half_step(moved, [&] {
        if (remade) image = transformed(moved, d.map.edges());
        const Ladder& ladder = remade ? *image : moved;
        const Response r(ladder);
        View v{r, {}, std::vector<std::optional<StopBand>>(s.sides.size()), {}, true, {}, {}};
        std::optional<std::vector<std::vector<long double>>> zeros;  // every branch's, where one is not a resonator
        for (std::size_t n = 0; n < pole_branches.size(); ++n) {
            const std::optional<BranchZero>& at = pole_branches[n];
            std::optional<long double> move;
            if (at && ladder.branches.size() == d.ladder.branches.size()) {
                const std::optional<long double>& from = exact_resonances[n];
                // A move of one value leaves every other branch's resonance where it was.
                const std::optional<long double> to =
                    from && same_values(ladder.branches[at->branch].network, d.ladder.branches[at->branch].network)
                        ? from
                        : resonance_hz(ladder.branches[at->branch]);
                if (from && to) {
                    move = *to - *from;
                } else {
                    if (!zeros) zeros = branch_zeros_hz(ladder);
                    if (const auto z = same_branch_zero(exact_zeros, *zeros, *at))
                        move = *z - exact_zeros[at->branch][at->place];
                }
            }
            v.zero_moves_hz.push_back(move);
        }
        for (std::size_t k = 0; k < s.sides.size(); ++k) {
            std::vector<long double> loss = r.loss_db(places_hz[k]);
            v.stop_edge_db.push_back(loss.back());
            loss.pop_back();
            v.pass.push_back(pass_band_near(r, s.sides[k], exact.pass[k], loss));
            if (exact.stop[k]) v.stop[k] = stop_band_near(exact.pass[k], *exact.stop[k], loss);
            if (k == 0 && moved_loss_db) moved_loss_db->push_back(std::move(loss));
        }
        for (std::size_t k = 0; k < pending.size(); ++k) {
            // An estimate is shown, not judged: no tolerance of it is printed or read.
            if (!pending[k].figure.claim || pending[k].estimate) continue;
            const long double m = pending[k].measure(v, pending[k].figure.measured);
            if (std::isfinite(m)) spread[k] += std::fabs(m - pending[k].figure.measured);
        }
    });
    return spread;
}

// Each claimed figure judged: within what the printed digits leave open of its claim.
Figure judged(Pending p, long double spread, bool coupled) {
    Figure& f = p.figure;
    if (f.claim) {
        f.tolerance = spread + f.claim->value.step / 2 +
                      // what the measurement itself resolves
                      std::fabs(f.measured) * 1e-12L;
        const long double diff = std::fabs(f.measured - f.claim->value.v);
        // The coupled form only approximates its low-pass: its figures are shown, not judged.
        f.verdict = p.estimate || coupled  ? Verdict::estimate
                    : diff <= f.tolerance ? Verdict::agrees
                                          : Verdict::differs;
    }
    return std::move(f);
}

}  // namespace

std::vector<Figure> measure_figures(const Design& d, const Ladder* rounded, std::optional<Found>* found) {
    const Setting s = setting_of(d);
    const Response exact_response(d.ladder);
    const View exact = full_view(s, exact_response);
    if (found && !d.map.transformed() && s.sides.size() == 1) {
        // The places at which the spread below measures each moved ladder: peaks, dips, stop dips.
        const std::vector<long double> hz = extremes_hz(s.sides[0], exact.pass[0], exact.stop[0]);
        const auto dips = hz.begin() + static_cast<std::ptrdiff_t>(exact.pass[0].maxima.size());
        const auto stop_dips = dips + static_cast<std::ptrdiff_t>(exact.pass[0].minima.size());
        Found f;
        f.pass_max_db = exact.pass[0].max_db;
        f.pass_min_db = exact.pass[0].min_db;
        f.peaks_hz.assign(hz.begin(), dips);
        f.dips_hz.assign(dips, stop_dips);
        if (exact.stop[0]) {
            f.stop_min_db = exact.stop[0]->min_db;
            f.stop_dips_hz.assign(stop_dips, hz.end());
            f.zeros_hz = exact.zeros_hz;
        }
        *found = std::move(f);
    }
    std::vector<Pending> pending = figures_of(s, exact_response.singly_terminated());
    for (Pending& p : pending) p.figure.measured = p.measure(exact, 0);
    if (rounded) {
        const Response r(*rounded);
        const View v = full_view(s, r, rounded, &exact);
        for (Pending& p : pending) p.figure.rounded = p.measure(v, 0);
    }
    // The requirement's slack is measured on the same moved ladders at the same places.
    std::vector<std::vector<long double>> moved_loss_db;
    const std::vector<long double> spread = printed_digits_spread(s, exact, pending, found && *found ? &moved_loss_db : nullptr);
    if (found && *found) (*found)->moved_loss_db = std::move(moved_loss_db);
    std::vector<Figure> out;
    for (std::size_t k = 0; k < pending.size(); ++k) out.push_back(judged(std::move(pending[k]), spread[k], d.map.is_coupled()));
    if (exact_response.open_load()) {
        Figure f;
        f.name = "load";
        f.unit = "ohm";
        f.open = true;
        out.push_back(f);
    }
    return out;
}

bool all_agree(const std::vector<Figure>& figures) {
    return std::none_of(figures.begin(), figures.end(),
                        [](const Figure& f) { return f.verdict == Verdict::differs; });
}

std::vector<MovedLossPole> moved_loss_poles(const Ladder& printed, const std::vector<Figure>& figures) {
    const std::vector<std::vector<long double>> zeros = branch_zeros_hz(printed);
    std::vector<MovedLossPole> out;
    for (const Figure& f : figures) {
        if (!f.rounded || f.unit.find("Hz") == std::string::npos || !(f.measured > 0)) continue;
        for (std::size_t b = 0; b < zeros.size(); ++b)
            if (std::any_of(zeros[b].begin(), zeros[b].end(),
                            [&](long double z) { return std::fabs(std::log(z / f.measured)) < 1e-6L; })) {
                out.push_back({b, f.measured, *f.rounded});
                break;
            }
    }
    std::stable_sort(out.begin(), out.end(), [](const MovedLossPole& x, const MovedLossPole& y) {
        return x.branch != y.branch ? x.branch < y.branch : x.exact_hz < y.exact_hz;
    });
    return out;
}

}  // namespace laddersim
