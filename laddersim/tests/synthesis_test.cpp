// Design from requirements: the approximations against their defining functions, the
// synthesised ladders against the transfer functions they are made for, against published
// normalised tables, and against the ladders eqriplp and bwlp print for the same filters.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "laddersim/engine/response.h"
#include "laddersim/reading/session.h"
#include "laddersim/synthesis/design.h"
#include "laddersim/tests/run.h"

namespace laddersim {
namespace {

using synthesis::AllPole;
using synthesis::Form;
using synthesis::Real;
using Kind = synthesis::Response;

// EXPECT_NEAR in long double: gtest's own takes doubles.
#define EXPECT_CLOSE(a, b, tolerance) EXPECT_LE(std::fabs((a) - (b)), (tolerance)) << (a) << " against " << (b)
#define ASSERT_CLOSE(a, b, tolerance) ASSERT_LE(std::fabs((a) - (b)), (tolerance)) << (a) << " against " << (b)

constexpr Kind all_kinds[] = {Kind::butterworth, Kind::chebyshev, Kind::bessel, Kind::gaussian, Kind::legendre};

AllPole response(Kind k, int n, long double ripple = 0.5L) {
    return AllPole{k, n, k == Kind::chebyshev ? ripple : 0, false};
}

// |H(jw)|^2 / |H(0)|^2 from the poles alone, in long double: the test's own evaluation.
long double power_from_poles(const synthesis::Approximation& a, long double w) {
    long double p = 1;
    for (const auto& pole : a.poles) {
        const std::complex<long double> z(static_cast<long double>(pole.real()), static_cast<long double>(pole.imag()));
        p *= std::norm(z) / std::norm(std::complex<long double>(0, w) - z);
    }
    return p;
}

// |H(jw)|^2 from the poles and the loss poles alone, in long double, 1 at DC.
long double power_from_poles_and_zeros(const synthesis::Approximation& a, long double w) {
    long double p = power_from_poles(a, w);
    for (const Real& z : a.zeros) {
        const long double z2 = static_cast<long double>(z * z);
        p *= (z2 - w * w) * (z2 - w * w) / (z2 * z2);
    }
    return p;
}

// The normalised ladder's loss against the response's own transfer function, from its poles
// and zeros, at `per_decade` points a decade from 0.01 to 100 times the cutoff; `passed` is the
// share of the available power the ends let through at DC (1 but for a flat loss).
void expect_loss_of_response(const Ladder& ladder, const synthesis::Approximation& a, int per_decade,
                             long double passed = 1) {
    const Response response(ladder);
    for (int i = 0; i <= 4 * per_decade; ++i) {
        const long double w = std::pow(10.0L, -2 + i / static_cast<long double>(per_decade));
        ASSERT_CLOSE(response.loss_db(w), -10 * std::log10(passed * power_from_poles_and_zeros(a, w)), 1e-6L)
            << "at " << w;
    }
}

TEST(Approximations, DefiningFunctionsAreTheirFormulas) {
    // Butterworth and Chebyshev in closed form.
    for (int n : {1, 4, 7}) {
        const long double w = 1.37L;
        EXPECT_CLOSE(static_cast<long double>(synthesis::inverse_power(response(Kind::butterworth, n), Real(w))),
                    1 + std::pow(w, 2 * n), 1e-12L * std::pow(w, 2 * n));
        const long double eps2 = std::pow(10.0L, 0.05L) - 1, t = std::cosh(n * std::acosh(w));
        EXPECT_CLOSE(static_cast<long double>(synthesis::inverse_power(response(Kind::chebyshev, n), Real(w))),
                    1 + eps2 * t * t, 1e-12L * t * t);
    }
    // Legendre (optimum L) as published: ../shared/published-tables.md, "Legendre".
    for (long double x : {0.25L, 0.8L, 1.0L, 1.7L}) {
        auto l = [&](int n) {
            return static_cast<long double>(synthesis::inverse_power(response(Kind::legendre, n), Real(std::sqrt(x)))) - 1;
        };
        EXPECT_CLOSE(l(3), 3 * std::pow(x, 3) - 3 * x * x + x, 1e-15L);
        EXPECT_CLOSE(l(4), 6 * std::pow(x, 4) - 8 * std::pow(x, 3) + 3 * x * x, 1e-15L);
        EXPECT_CLOSE(l(5), 20 * std::pow(x, 5) - 40 * std::pow(x, 4) + 28 * std::pow(x, 3) - 8 * x * x + x, 1e-14L);
    }
    // Bessel: B_3(s) = s^3 + 6 s^2 + 15 s + 15, delay-normalised.
    {
        const long double w = 0.9L;
        const std::complex<long double> s(0, w);
        const long double expected = std::norm(s * s * s + 6.0L * s * s + 15.0L * s + 15.0L) / 225;
        EXPECT_CLOSE(static_cast<long double>(synthesis::inverse_power(AllPole{Kind::bessel, 3, 0, true}, Real(w))),
                    expected, 1e-15L);
    }
    // The Gaussian family built is the truncated Maclaurin series of exp(a w^2): at high order
    // it is the Gaussian itself, 2^(w^2) for 3.01 dB at 1.
    for (long double w : {0.5L, 1.5L, 2.0L})
        EXPECT_CLOSE(static_cast<long double>(synthesis::inverse_power(response(Kind::gaussian, 30), Real(w))),
                    std::pow(2.0L, w * w), 1e-9L * std::pow(2.0L, w * w));
}

TEST(Approximations, PolesMakeTheDefiningFunctionWithItsCutoff) {
    for (Kind k : all_kinds)
        for (int n = 1; n <= synthesis::max_order; ++n) {
            SCOPED_TRACE(std::string(synthesis::response_name(k)) + " n=" + std::to_string(n));
            const AllPole r = response(k, n);
            const synthesis::Approximation a = synthesis::approximate(r);
            ASSERT_EQ(a.poles.size(), static_cast<std::size_t>(n));
            for (const auto& p : a.poles) EXPECT_LT(p.real(), 0);
            const long double h0 = static_cast<long double>(a.dc_transmission);
            for (long double w : {0.1L, 0.7L, 1.0L, 1.3L, 3.0L}) {
                const long double defined = static_cast<long double>(synthesis::inverse_power(r, Real(w)));
                EXPECT_CLOSE(1 / (h0 * power_from_poles(a, w)), defined, defined * 1e-12L) << "w=" << w;
            }
            // The cutoff: the ripple edge of a Chebyshev, 3.01 dB for the others.
            EXPECT_CLOSE(synthesis::loss_db(r, 1), k == Kind::chebyshev ? 0.5L : 10 * std::log10(2.0L), 1e-12L);
        }
    // The delay-normalised Bessel has 1 s of delay at DC: sum of -Re(1/p).
    for (int n : {1, 2, 5, 12}) {
        long double tau = 0;
        for (const auto& p : synthesis::approximate(AllPole{Kind::bessel, n, 0, true}).poles)
            tau += static_cast<long double>(-p.real() / norm(p));
        EXPECT_CLOSE(tau, 1, 1e-15L) << n;
    }
}

// ---------------------------------------------------------------- the ladder and its response

struct Case {
    Kind kind;
    Form form;
    std::optional<long double> load;  // over the source; empty: open
    int order;
};

// The ladder for a case at 1 Hz and 1 ohm, or the reason it cannot be had.
synthesis::Designed designed(const Case& c) {
    synthesis::Requirements q;
    q.response = response(c.kind, c.order);
    q.order = c.order;
    q.cutoff_hz = 1;
    q.source_ohms = 1;
    q.load_ohms = c.load;
    q.first = c.form;
    return synthesis::design(q);
}

// What must refuse: an even-order Chebyshev between ends too near equal; the form an open load
// does not allow; and, at even orders, the form that puts the load on the other side of the
// source, unless the response has a real reflection zero to move (checked by the response).
bool may_refuse(const Case& c) {
    if (!c.load) return (c.order % 2 == 1) != (c.form == Form::shunt_first);
    return c.order % 2 == 0;
}

class LadderLoss : public testing::TestWithParam<Kind> {};

TEST_P(LadderLoss, EqualsTheResponseFromItsPolesEverywhere) {
    const std::vector<std::optional<long double>> loads{0.1L, 0.5L, 1.0L, 2.0L, 10.0L, std::nullopt};
    for (Form form : {Form::shunt_first, Form::series_first})
        for (const auto& load : loads)
            for (int n = 1; n <= 20; ++n) {
                const Case c{GetParam(), form, load, n};
                SCOPED_TRACE(std::string(form == Form::shunt_first ? "shunt" : "series") + " first, RL/RS " +
                             (load ? std::to_string(*load) : std::string("open")) + ", n=" + std::to_string(n));
                synthesis::Designed d;
                try {
                    d = designed(c);
                } catch (const synthesis::RequirementError& e) {
                    EXPECT_TRUE(may_refuse(c)) << e.what();
                    if (c.kind != Kind::chebyshev || load != 1.0L) {
                        EXPECT_EQ(e.which, synthesis::RequirementError::Which::form) << e.what();
                    }
                    continue;
                }
                EXPECT_EQ(d.prototype.form, form);
                ASSERT_EQ(d.lowpass.branches.size(), static_cast<std::size_t>(n));
                if (load) {
                    ASSERT_TRUE(d.lowpass.load_r);
                    EXPECT_CLOSE(d.lowpass.load_r->v, *load, *load * 1e-12L);
                } else {
                    EXPECT_FALSE(d.lowpass.load_r);
                }
                // At DC a ladder passes 4 RS RL / (RS + RL)^2 of the available power.
                const long double t = load ? 4 * *load / ((1 + *load) * (1 + *load)) : 1;
                const synthesis::Approximation a = synthesis::approximate(d.response);
                expect_loss_of_response(d.lowpass, a, 20, t);
                const Response ladder(d.lowpass);
                // The flat loss: the ladder's DC loss beyond the response's own.
                if (load) {
                    const long double response_dc = -10 * std::log10(static_cast<long double>(a.dc_transmission));
                    EXPECT_CLOSE(d.prototype.flat_loss_db, ladder.loss_db(0) - response_dc, 1e-9L);
                }
            }
}

// From an ideal source (RS = 0) into 1 ohm the loss is |E / V_load|, the response itself with
// 0 dB at DC; only a series inductor may come first.
TEST_P(LadderLoss, FromAnIdealSourceEqualsTheResponseFromItsPoles) {
    for (Form form : {Form::series_first, Form::shunt_first})
        for (int n = 1; n <= 20; ++n) {
            SCOPED_TRACE(std::string(form == Form::shunt_first ? "shunt" : "series") + " first, n=" + std::to_string(n));
            synthesis::Requirements q;
            q.response = response(GetParam(), n);
            q.order = n;
            q.cutoff_hz = 1;
            q.source_ohms = 0;
            q.load_ohms = 1;
            q.first = form;
            synthesis::Designed d;
            try {
                d = synthesis::design(q);
            } catch (const synthesis::RequirementError& e) {
                EXPECT_EQ(form, Form::shunt_first) << e.what();
                EXPECT_EQ(e.which, synthesis::RequirementError::Which::form) << e.what();
                continue;
            }
            ASSERT_EQ(form, Form::series_first);
            EXPECT_EQ(d.lowpass.source_r.v, 0);
            ASSERT_TRUE(d.lowpass.load_r);
            EXPECT_EQ(d.lowpass.load_r->v, 1);
            ASSERT_EQ(d.lowpass.branches.size(), static_cast<std::size_t>(n));
            EXPECT_EQ(d.lowpass.branches.front().placement, Placement::series);
            const synthesis::Approximation a = synthesis::approximate(d.response);
            expect_loss_of_response(d.lowpass, a, 20);
            // The same loss as the voltage across the load for 1 V of source.
            const Response ladder(d.lowpass);
            EXPECT_CLOSE(ladder.loss_db(0.7L), -20 * std::log10(std::abs(ladder.voltage_ratio(0.7L))), 1e-12L);
        }
}

INSTANTIATE_TEST_SUITE_P(EveryResponse, LadderLoss, testing::ValuesIn(all_kinds),
                         [](const testing::TestParamInfo<Kind>& i) { return std::string(synthesis::response_name(i.param)); });

TEST(LadderLoss, HighOrdersKeepTheirResponse) {
    // The highest order, between very unequal ends: the digits the synthesis cancels.
    for (Kind k : all_kinds)
        for (long double load : {0.1L, 10.0L}) {
            SCOPED_TRACE(std::string(synthesis::response_name(k)) + " RL/RS " + std::to_string(load));
            const synthesis::Designed d = designed({k, load > 1 ? Form::series_first : Form::shunt_first, load, synthesis::max_order});
            const synthesis::Approximation a = synthesis::approximate(d.response);
            const Response ladder(d.lowpass);
            const long double t = 4 * load / ((1 + load) * (1 + load));
            for (long double w : {0.01L, 0.5L, 0.99L, 1.0L, 1.2L, 3.0L})
                EXPECT_CLOSE(ladder.loss_db(w), -10 * std::log10(t * power_from_poles(a, w)), 1e-6L) << w;
        }
}

// ---------------------------------------------------------------- published tables

// Values as printed, compared to half a unit of the last printed digit.
void expect_printed(const std::vector<long double>& values, const std::vector<std::string>& printed) {
    ASSERT_EQ(values.size(), printed.size());
    for (std::size_t k = 0; k < printed.size(); ++k) {
        const std::string& p = printed[k];
        const auto point = p.find('.');
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(p.size() - point - 1);
        EXPECT_CLOSE(values[k], std::stold(p), 0.5L * std::pow(10.0L, -decimals) + 1e-15L) << "element " << k + 1;
    }
}

std::vector<long double> g_of(const AllPole& r, std::optional<long double> load, std::optional<Form> form = {}) {
    return synthesis::synthesize(synthesis::approximate(r), load, form).g;
}

// The ratio an even-order Chebyshev takes when its ripple peaks reach full transfer.
long double chebyshev_limit(long double ripple, int n) {
    return synthesis::largest_ratio_below_one(synthesis::approximate(response(Kind::chebyshev, n, ripple)));
}

std::vector<long double> times(std::vector<long double> g, long double k) {
    for (long double& v : g) v *= k;
    return g;
}

std::vector<long double> reversed(std::vector<long double> g) { return {g.rbegin(), g.rend()}; }

TEST(PublishedTables, ButterworthAndChebyshev) {
    // RF Cafe, Butterworth prototype values: n = 5.
    expect_printed(g_of(response(Kind::butterworth, 5), 1), {"0.61803", "1.61803", "2.00000", "1.61803", "0.61803"});
    // daycounter.com LC Butterworth table: n = 10.
    expect_printed(g_of(response(Kind::butterworth, 10), 1),
                   {"0.3129", "0.9080", "1.4142", "1.7820", "1.9754", "1.9754", "1.7820", "1.4142", "0.9080", "0.3129"});
    // RF Cafe, Chebyshev prototype values, 0.1 dB: n = 4 with its load 0.7378 (the ratio at
    // full transfer, which the table prints to four digits), and n = 7, whose L4 an older copy
    // misprints as 1.5374.
    const long double limit = chebyshev_limit(0.1L, 4);
    EXPECT_CLOSE(limit, 0.7378L, 0.00005L);
    expect_printed(g_of(response(Kind::chebyshev, 4, 0.1L), limit), {"1.1088", "1.3062", "1.7704", "0.8181"});
    EXPECT_CLOSE(g_of(response(Kind::chebyshev, 7, 0.1L), 1)[3], 1.5734L, 0.00005L);
    // Pozar, Microwave Engineering, 4th ed., table 8.4: 0.5 dB n = 2, g3 = 1.9841 (the load
    // conductance after the shunt capacitor).
    const long double pozar = chebyshev_limit(0.5L, 2);
    expect_printed(g_of(response(Kind::chebyshev, 2), pozar), {"1.4029", "0.7071"});
    EXPECT_CLOSE(1 / pozar, 1.9841L, 0.00005L);
    // Matthaei, Young and Jones: computed with 17.37 dB for 40/ln 10, so compared at the
    // ripple that constant makes of 0.5 dB.
    const long double ripple = 0.5L * (40 / std::log(10.0L)) / 17.37L;
    const auto myj = g_of(response(Kind::chebyshev, 3, ripple), 1);
    expect_printed({myj[0], myj[1]}, {"1.59633", "1.09668"});
    // Winder, Analog and Digital Filter Design, table 2.14: 1 dB n = 5 normalised to its
    // 3 dB frequency, which lies cosh(acosh(1/eps)/n) above the ripple edge. Its digits follow
    // the same 17.37 dB constant: compared at 1e-4 relative, as the table's notes say.
    const long double eps = std::sqrt(std::pow(10.0L, 0.1L) - 1);
    const auto w1 = times(g_of(response(Kind::chebyshev, 5, 1), 1), std::cosh(std::acosh(1 / eps) / 5));
    const long double winder[] = {2.20715L, 1.12798L, 3.10248L};
    for (int k = 0; k < 3; ++k) EXPECT_CLOSE(w1[static_cast<std::size_t>(k)], winder[k], 1e-4L * winder[k]);
    // Winder tables 2.19 and 2.20: an ideal voltage source, series inductor first, into 1 ohm,
    // 3.0103 dB below the DC level at 1. Its dual read from the load end is a ladder from a
    // 1 ohm source into an open end: the singly terminated form here, reversed.
    auto winder_single = [](long double rip, int n) {
        const AllPole r = response(Kind::chebyshev, n, rip);
        const long double e2 = std::pow(10.0L, rip / 10) - 1;
        const long double h0 = n % 2 ? 1 : 1 / (1 + e2);
        const long double w3 = std::cosh(std::acosh(std::sqrt((2 / h0 - 1) / e2)) / n);
        return reversed(times(g_of(r, std::nullopt), w3));
    };
    expect_printed(winder_single(1, 3), {"1.65199", "1.45972", "1.10778"});
    // Its 0.5 dB n = 8 last entry is misprinted as 0.89433.
    EXPECT_CLOSE(winder_single(0.5L, 8).back(), 0.89543L, 0.000005L);
    // The same tables designed from the ideal source itself, in the order they print: from the
    // source, a series inductor first.
    auto winder_ideal = [](long double rip, int n) {
        const long double e2 = std::pow(10.0L, rip / 10) - 1;
        const long double h0 = n % 2 ? 1 : 1 / (1 + e2);
        const long double w3 = std::cosh(std::acosh(std::sqrt((2 / h0 - 1) / e2)) / n);
        const synthesis::Prototype p = synthesis::synthesize_from_ideal_source(
            synthesis::approximate(response(Kind::chebyshev, n, rip)), std::nullopt);
        EXPECT_EQ(p.form, Form::series_first);
        EXPECT_TRUE(p.ideal_source);
        return times(p.g, w3);
    };
    expect_printed(winder_ideal(1, 3), {"1.65199", "1.45972", "1.10778"});
    EXPECT_CLOSE(winder_ideal(0.5L, 8).back(), 0.89543L, 0.000005L);
}

TEST(PublishedTables, ChebyshevBetweenUnequalEndsByTheClosedForm) {
    // Winder p. 421 and the classical recurrence, for a shunt capacitor first into a load
    // below the source.
    for (long double ripple : {0.1L, 1.0L})
        for (int n : {3, 5, 7})
            for (long double rl : {0.5L, 0.25L}) {
                SCOPED_TRACE("ripple " + std::to_string(ripple) + " n=" + std::to_string(n) + " RL " + std::to_string(rl));
                const long double e = std::sqrt(std::pow(10.0L, ripple / 10) - 1);
                const long double t = 4 * rl / ((rl + 1) * (rl + 1));
                const long double gamma = std::sinh(std::asinh(1 / e) / n);
                const long double delta = std::sinh(std::asinh(std::sqrt(1 - t) / e) / n);
                std::vector<long double> c(static_cast<std::size_t>(n));
                auto a = [&](int k) { return std::sin((2 * k - 1) * pi / (2 * n)); };
                auto b = [&](int k) {
                    return gamma * gamma + delta * delta - 2 * gamma * delta * std::cos(k * pi / n) +
                           std::pow(std::sin(k * pi / n), 2);
                };
                c[0] = 2 * a(1) / (gamma - delta);
                for (int k = 2; k <= n; ++k)
                    c[static_cast<std::size_t>(k - 1)] = 4 * a(k - 1) * a(k) / (b(k - 1) * c[static_cast<std::size_t>(k - 2)]);
                const auto g = g_of(response(Kind::chebyshev, n, ripple), rl, Form::shunt_first);
                for (int k = 0; k < n; ++k) EXPECT_CLOSE(g[static_cast<std::size_t>(k)], c[static_cast<std::size_t>(k)], 1e-12L * c[static_cast<std::size_t>(k)]);
            }
}

TEST(PublishedTables, Bessel) {
    // Winder table 2.3 and RF Cafe's Bessel prototype values, 3 dB at 1 between 1 ohm ends,
    // printed from the end with the small capacitor: the ladder here read from its load end
    // (a ladder and its mirror image pass the same power).
    expect_printed(reversed(g_of(response(Kind::bessel, 2), 1)), {"0.576", "2.148"});
    expect_printed(reversed(g_of(response(Kind::bessel, 3), 1)), {"0.3374", "0.9705", "2.2034"});
    // Winder table 2.4: RS = 2, RL = 1. n = 3 with a shunt capacitor at the source: this
    // synthesis of 1 into 1/2, scaled to the 1 ohm load.
    const auto g3 = g_of(response(Kind::bessel, 3), 0.5L, Form::shunt_first);
    expect_printed({g3[0] / 2, g3[1] * 2, g3[2] / 2}, {"1.8572", "0.9174", "0.3176"});
    // n = 4 as printed is the other realisation: the series-inductor-first ladder from 1 into 2,
    // read from its load end (its 2 ohm end is then the source).
    expect_printed(reversed(g_of(response(Kind::bessel, 4), 2.0L, Form::series_first)), {"0.112", "1.2952", "0.5202", "3.7824"});
}

// ---------------------------------------------------------------- the four programs' ladders

std::vector<Design> designs_of(const std::string& text) {
    std::istringstream in(text);
    return read_session(in);
}

// Each printed part and the load equal the designed ones to half a step of their last digit.
// eqriplp works in single precision: where the exact value lies within 1e-6 of a rounding tie,
// its own arithmetic decides the last digit, and that much is allowed beside the half step.
void expect_same_ladder(const Ladder& printed, const Ladder& designed) {
    ASSERT_EQ(printed.branches.size(), designed.branches.size());
    for (std::size_t k = 0; k < printed.branches.size(); ++k) {
        const Branch &p = printed.branches[k], &d = designed.branches[k];
        EXPECT_EQ(p.placement, d.placement) << "branch " << k + 1;
        EXPECT_CLOSE(p.network.part.value.v, d.network.part.value.v,
                     p.network.part.value.step / 2 + 1e-6L * d.network.part.value.v)
            << "branch " << k + 1;
    }
    ASSERT_EQ(printed.load_r.has_value(), designed.load_r.has_value());
    if (printed.load_r) {
        EXPECT_CLOSE(printed.load_r->v, designed.load_r->v, printed.load_r->step / 2);
    }
}

synthesis::Designed like_program(Kind k, long double ripple, int n, long double fc, long double r,
                                 std::optional<long double> load) {
    synthesis::Requirements q;
    q.response = response(k, n, ripple);
    q.order = n;
    q.cutoff_hz = fc;
    q.source_ohms = r;
    q.load_ohms = load;
    return synthesis::design(q);
}

TEST(ProgramsAgree, EqriplpEqualAndExtremeTerminations) {
    for (const char* ripple : {"0.1", "0.5", "2"})
        for (int n = 1; n <= 19; ++n)
            for (int type : {1, 2}) {
                SCOPED_TRACE(std::string("eqriplp ") + ripple + " dB N=" + std::to_string(n) + " type " + std::to_string(type));
                const auto designs = designs_of(test::session(
                    EQRIPLP_PROGRAM, "1000\n" + std::string(ripple) + "\ny\n" + std::to_string(n) + "\n2000\n50\n" +
                                         std::to_string(type) + "\nq"));
                ASSERT_EQ(designs.size(), 1u);
                const Ladder& printed = designs[0].ladder;
                // An even order's equal termination is eqriplp's load at full transfer, as printed.
                std::optional<long double> load;
                if (printed.load_r) load = printed.load_r->v;
                const auto d = like_program(Kind::chebyshev, std::stold(ripple), n, 1000, 50, load);
                expect_same_ladder(printed, d.lowpass);
            }
}

TEST(ProgramsAgree, BwlpEqualAndExtremeTerminations) {
    for (int n = 1; n <= 20; ++n)
        for (int type : {1, 2}) {
            SCOPED_TRACE("bwlp N=" + std::to_string(n) + " type " + std::to_string(type));
            const auto designs = designs_of(test::session(
                BWLP_PROGRAM, "1000\ny\n" + std::to_string(n) + "\n2000\n75\n" + std::to_string(type) + "\nq"));
            ASSERT_EQ(designs.size(), 1u);
            // bwlp's equal ends start with a series inductor at even orders: the same form here.
            const Ladder& printed = designs[0].ladder;
            synthesis::Requirements q;
            q.response = response(Kind::butterworth, n);
            q.order = n;
            q.cutoff_hz = 1000;
            q.source_ohms = 75;
            if (type == 1) q.load_ohms = 75;
            q.first = printed.branches[0].placement == Placement::series ? Form::series_first : Form::shunt_first;
            const auto d = synthesis::design(q);
            expect_same_ladder(printed, d.lowpass);
        }
}

// ---------------------------------------------------------------- finite transmission zeros

// An elliptic or inverse Chebyshev ladder from 1 ohm into equal ends (or `load`; empty: open), at
// 1 Hz: the elliptic's ripple edge, the inverse Chebyshev's stop edge.
synthesis::Designed with_zeros(Kind k, int n, long double ripple, long double stop_ratio, long double stop_min,
                               Form form = Form::shunt_first, std::optional<long double> load = 1,
                               long double source = 1) {
    synthesis::Requirements q;
    q.first = form;
    q.response.response = k;
    q.response.ripple_db = k == Kind::elliptic ? ripple : 0;
    q.order = n;
    q.cutoff_hz = k == Kind::elliptic ? 1 : 0;
    q.stop_edges_hz = {stop_ratio};
    q.stop_min_db = k == Kind::elliptic ? std::optional<long double>{} : stop_min;
    q.source_ohms = source;
    q.load_ohms = load;
    return synthesis::design(q);
}

// The arms' resonances (a series tank's or a shunt series-LC's), normalised, in the ladder's order.
std::vector<long double> tank_resonances(const Ladder& l) {
    std::vector<long double> w;
    for (const Branch& b : l.branches)
        if (b.network.join != Network::Join::part)
            w.push_back(resonance_hz(b.network.members[0].part.value.v, b.network.members[1].part.value.v));
    return w;
}

// Each loss pole of the normalised ladder where the response puts it, to 1e-7 relative.
void expect_loss_poles_of_response(const Ladder& ladder, const synthesis::Approximation& a) {
    std::vector<long double> at = tank_resonances(ladder);
    ASSERT_EQ(at.size(), a.zeros.size());
    std::sort(at.begin(), at.end());
    for (std::size_t k = 0; k < at.size(); ++k) {
        const long double z = static_cast<long double>(a.zeros[k]);
        EXPECT_CLOSE(at[k], z, 1e-7L * z);
    }
}

TEST(FiniteZeros, EvenOrdersAreTheModifiedFormsOfTheirFunctions) {
    using synthesis::EvenType;
    struct Row {
        Kind kind;
        EvenType type;
        long double dc_loss;  // the defining function's loss at DC
        int flat_power;       // 1/|H|^2 - 1 grows as w to this power from DC (0: not from 0)
    };
    const long double ripple = 0.1L, stop_min = 60, stop_edge = 1.2L;
    for (const Row& row : {Row{Kind::elliptic, EvenType::b, ripple, 0}, Row{Kind::elliptic, EvenType::c, 0, 4},
                           Row{Kind::inverse_chebyshev, EvenType::b, 0, 0}})
        for (int n : {2, 4, 6, 10, 14}) {
            const bool elliptic = row.kind == Kind::elliptic;
            const AllPole r{row.kind, n, elliptic ? ripple : 0, false, elliptic ? 0 : stop_min, elliptic ? 1 / stop_edge : 0, row.type};
            SCOPED_TRACE(std::string(synthesis::response_name(row.kind)) + " " + synthesis::even_type_name(r) + " n=" + std::to_string(n));
            // The edges the response is normalised by: the ripple's at 1 and the stop band's at
            // the selectivity asked (the elliptic), the stop band's at 1 (the inverse Chebyshev);
            // the least stop-band loss the type-a function of the order has.
            const long double least = elliptic ? synthesis::elliptic_stop_min_db(r) : stop_min;
            if (elliptic) {
                EXPECT_CLOSE(synthesis::loss_db(r, 1), ripple, 1e-12L);
                EXPECT_CLOSE(synthesis::loss_db(r, stop_edge), least, 1e-9L);
                EXPECT_CLOSE(synthesis::elliptic_degree(synthesis::type_a_selectivity(r), ripple, least), n, 1e-9L);
            } else {
                EXPECT_CLOSE(synthesis::loss_db(r, 1), stop_min, 1e-9L);
            }
            // Type b keeps the ripple's trough at DC; type c and the inverse Chebyshev have none.
            EXPECT_CLOSE(synthesis::loss_db(r, 0), row.dc_loss, 1e-12L);
            // The inverse Chebyshev stays maximally flat: 1/|H|^2 - 1 grows as w^2n.
            if (const int power = elliptic ? row.flat_power : 2 * n) {
                const long double k = static_cast<long double>((synthesis::inverse_power(r, Real(2e-3L)) - 1) /
                                                               (synthesis::inverse_power(r, Real(1e-3L)) - 1));
                EXPECT_CLOSE(k, std::pow(2.0L, power), 1e-3L * std::pow(2.0L, power));
            }
            // The ripple and the least loss hold over the bands, and the loss rises without bound
            // above them: no finite loss at infinity, which a ladder cannot have.
            const long double stop_from = elliptic ? stop_edge : 1;
            for (int i = 0; i <= 100; ++i) {
                const long double f = i / 100.0L;
                if (elliptic) {
                    EXPECT_LE(synthesis::loss_db(r, f), ripple * (1 + 1e-12L)) << f;
                }
                EXPECT_GE(synthesis::loss_db(r, stop_from * std::pow(100.0L, f)), least * (1 - 1e-12L)) << f;
            }
            EXPECT_GT(synthesis::loss_db(r, 1e4L), least + 100);
            // The poles and the loss poles make the defining function; the loss is unbounded at
            // each loss pole.
            const synthesis::Approximation a = synthesis::approximate(r);
            ASSERT_EQ(a.poles.size(), static_cast<std::size_t>(n));
            ASSERT_EQ(a.zeros.size(), static_cast<std::size_t>(n / 2 - 1));
            const long double h0 = static_cast<long double>(a.dc_transmission);
            EXPECT_CLOSE(h0, std::pow(10.0L, -row.dc_loss / 10), 1e-15L);
            for (long double w : {0.1L, 0.7L, 1.0L, 1.1L, 1.3L, 3.0L, 20.0L}) {
                const long double defined = static_cast<long double>(synthesis::inverse_power(r, Real(w)));
                EXPECT_CLOSE(1 / (h0 * power_from_poles_and_zeros(a, w)), defined, defined * 1e-12L) << "w=" << w;
            }
            for (const Real& z : a.zeros) EXPECT_GT(static_cast<long double>(synthesis::inverse_power(r, z)), 1e30L) << z;
        }
}

TEST(FiniteZeros, EllipticPolesAreRootsOfTheDefiningFunctionToTheirDigits) {
    // E E* = F F* + P P*: at each pole F(p) F(-p) + P(p)^2 vanishes against its terms, to the
    // digits the header states. Down to a ripple of 1e-16 dB (cauerdsn's 15 zeros at 1.05 and
    // 80 dB have 6e-17), narrow and wide stop edges, to the highest order, both even forms.
    using synthesis::EvenType;
    for (int n : {3, 8, 9, 21, 30, 31})
        for (long double ripple : {1.0L, 1e-8L, 1e-16L})
            for (long double stop_edge : {1.05L, 2.0L})
                for (EvenType type : {EvenType::b, EvenType::c}) {
                    if (n % 2 && type == EvenType::c) continue;
                    const AllPole r{Kind::elliptic, n, ripple, false, 0, 1 / stop_edge, type};
                    SCOPED_TRACE("n=" + std::to_string(n) + " ripple " + std::to_string(ripple) + " stop edge " +
                                 std::to_string(stop_edge) + " " + synthesis::even_type_name(r));
                    const synthesis::Approximation a = synthesis::approximate(r);
                    ASSERT_EQ(a.poles.size(), static_cast<std::size_t>(n));
                    for (const synthesis::Complex& p : a.poles) {
                        EXPECT_LT(p.real(), 0);
                        const synthesis::Complex f = synthesis::value_at(a.reflection, p) * synthesis::value_at(a.reflection, -p);
                        synthesis::Complex q(1);
                        for (const Real& z : a.zeros) q *= p * p + z * z;
                        EXPECT_LT(static_cast<long double>(abs(f + q * q) / (abs(f) + abs(q * q))), 1e-75L);
                    }
                }
}

TEST(FiniteZeros, LadderLossEqualsTheResponseFromItsPolesAndZeros) {
    struct Row {
        Kind kind;
        long double ripple, stop_ratio, stop_min;
    };
    const Row rows[] = {
        {Kind::elliptic, 0.1L, 1.2L, 0},   {Kind::elliptic, 0.01L, 1.5L, 0}, {Kind::elliptic, 1, 3, 0},
        {Kind::inverse_chebyshev, 0, 1, 60}, {Kind::inverse_chebyshev, 0, 1, 20},
    };
    for (const Row& row : rows)
        for (Form form : {Form::shunt_first, Form::series_first})
            for (int n = 2; n <= 15; ++n) {
                SCOPED_TRACE(std::string(synthesis::response_name(row.kind)) + " n=" + std::to_string(n) + " ripple " +
                             std::to_string(row.ripple) + " stop " + std::to_string(row.stop_ratio) +
                             (form == Form::shunt_first ? ", shunt first" : ", series first"));
                // A low rejection at a high order leaves the first shunt capacitor negative in every
                // order of the loss poles: refused, with the reason.
                synthesis::Designed d;
                try {
                    d = with_zeros(row.kind, n, row.ripple, row.stop_ratio, row.stop_min, form);
                } catch (const synthesis::RequirementError& e) {
                    EXPECT_TRUE(row.kind == Kind::inverse_chebyshev && (row.stop_min < 25 ? n >= 5 : n >= 11)) << e.what();
                    EXPECT_NE(std::string(e.what()).find("no order of the loss poles gives positive parts"), std::string::npos);
                    continue;
                }
                const synthesis::Approximation a = synthesis::approximate(d.response);
                ASSERT_EQ(d.lowpass.branches.size(), static_cast<std::size_t>(n));
                EXPECT_EQ(d.lowpass.branches[0].placement, form == Form::shunt_first ? Placement::shunt : Placement::series);
                ASSERT_TRUE(d.lowpass.load_r);
                EXPECT_CLOSE(d.lowpass.load_r->v, 1, 1e-12L);
                // The defining function's own figures: the ripple at its edge, the least stop-band loss
                // at the stop edge.
                if (row.kind == Kind::elliptic) {
                    EXPECT_CLOSE(synthesis::loss_db(d.response, 1), row.ripple, 1e-12L);
                    EXPECT_CLOSE(synthesis::loss_db(d.response, row.stop_ratio), *d.stop_loss_db, 1e-9L);
                } else {
                    EXPECT_CLOSE(synthesis::loss_db(d.response, 1), row.stop_min, 1e-9L);
                }
                expect_loss_of_response(d.lowpass, a, 50);
                expect_loss_poles_of_response(d.lowpass, a);
            }
}

TEST(FiniteZeros, UnequalEndsCostTheirFlatLossAndNoMore) {
    // 0.9 lies within the ratios a 0.1 dB ripple's trough allows (0.7378 to 1.3554): an even-order
    // elliptic takes type c there, and type b beyond.
    for (Kind k : {Kind::elliptic, Kind::inverse_chebyshev})
        for (Form form : {Form::shunt_first, Form::series_first})
            for (long double load : {0.1L, 0.5L, 0.9L, 2.0L, 10.0L})
                for (int n : {3, 4, 7, 8, 11, 12}) {
                    SCOPED_TRACE(std::string(synthesis::response_name(k)) + " n=" + std::to_string(n) + " RL/RS " +
                                 std::to_string(load) + (form == Form::shunt_first ? ", shunt first" : ", series first"));
                    // The load on the low side of a shunt-first ladder (the high side of a
                    // series-first one) costs the outer capacitors: at n = 3 between 1:10, or at
                    // n = 11, some come out negative in every order of the loss poles. Refused, so.
                    // An even order has no real reflection zero to move: the load lies below the
                    // source with a shunt capacitor first, above it with a series inductor.
                    synthesis::Designed d;
                    try {
                        d = with_zeros(k, n, 0.1L, k == Kind::elliptic ? 1.2L : 1, 60, form, load);
                    } catch (const synthesis::RequirementError& e) {
                        if (n % 2 == 0 && (load < 1) != (form == Form::shunt_first)) {
                            EXPECT_EQ(e.which, synthesis::RequirementError::Which::form) << e.what();
                            EXPECT_NE(std::string(e.what()).find("of this response puts the load"), std::string::npos) << e.what();
                            continue;
                        }
                        EXPECT_NE(n, 7) << e.what();
                        EXPECT_EQ(load < 1, form == Form::shunt_first) << e.what();
                        EXPECT_NE(std::string(e.what()).find("no order of the loss poles gives positive parts"), std::string::npos);
                        continue;
                    }
                    if (n % 2 == 0) {
                        EXPECT_EQ(d.response.even_type, k == Kind::elliptic && load == 0.9L ? synthesis::EvenType::c : synthesis::EvenType::b);
                    }
                    ASSERT_TRUE(d.lowpass.load_r);
                    EXPECT_CLOSE(d.lowpass.load_r->v, load, load * 1e-12L);
                    // At DC a ladder passes 4 RS RL / (RS + RL)^2 of the available power; the flat
                    // loss is what that costs beyond the response's own loss at DC.
                    const long double t = 4 * load / ((1 + load) * (1 + load));
                    const Response ladder(d.lowpass);
                    EXPECT_CLOSE(ladder.loss_db(0), -10 * std::log10(t), 1e-12L);
                    EXPECT_CLOSE(d.prototype.flat_loss_db, -10 * std::log10(t) - synthesis::loss_db(d.response, 0), 1e-12L);
                    expect_loss_of_response(d.lowpass, synthesis::approximate(d.response), 20, t);
                }
}

TEST(FiniteZeros, IntoAnOpenEndTheOrderDecidesTheForm) {
    for (Kind k : {Kind::elliptic, Kind::inverse_chebyshev})
        for (int n = 2; n <= 15; ++n) {
            SCOPED_TRACE(std::string(synthesis::response_name(k)) + " n=" + std::to_string(n));
            // The branch next to the open end is a shunt capacitor: an odd order starts with one,
            // an even order with a series inductor; the other form is refused.
            const Form form = n % 2 ? Form::shunt_first : Form::series_first;
            const long double stop_ratio = k == Kind::elliptic ? 1.2L : 1;
            try {
                with_zeros(k, n, 0.1L, stop_ratio, 60, n % 2 ? Form::series_first : Form::shunt_first, std::nullopt);
                ADD_FAILURE() << "the other form was built";
            } catch (const synthesis::RequirementError& e) {
                EXPECT_EQ(e.which, synthesis::RequirementError::Which::form) << e.what();
            }
            synthesis::Designed d;
            try {
                d = with_zeros(k, n, 0.1L, stop_ratio, 60, form, std::nullopt);
            } catch (const synthesis::RequirementError& e) {
                // A rejection low for the order leaves a part negative in every order of the loss
                // poles: the elliptic's order 3 with this stop edge, the inverse Chebyshev's odd
                // orders from 9 and its even ones from 14 at 60 dB. Refused, so.
                EXPECT_TRUE(k == Kind::elliptic ? n == 3 : n >= (n % 2 ? 9 : 14)) << e.what();
                EXPECT_NE(std::string(e.what()).find("no order of the loss poles gives positive parts"), std::string::npos);
                continue;
            }
            EXPECT_FALSE(d.lowpass.load_r);
            ASSERT_EQ(d.lowpass.branches.size(), static_cast<std::size_t>(n));
            EXPECT_EQ(d.lowpass.branches[0].placement, n % 2 ? Placement::shunt : Placement::series);
            // Into an open end a ladder passes all of DC, so a type-b elliptic's trough there is the
            // response's shape all the same, the rest of its pass band above 0 dB: no reason for
            // type c.
            if (n % 2 == 0) {
                EXPECT_EQ(d.response.even_type, synthesis::EvenType::b);
            }
            const synthesis::Approximation a = synthesis::approximate(d.response);
            expect_loss_of_response(d.lowpass, a, 20);
            expect_loss_poles_of_response(d.lowpass, a);
        }
}

// From an ideal source into 1 ohm: the open-load ladder's dual turned round, so a series branch
// (an inductor, or a tank) next to the source at every order, and the same transfer.
TEST(FiniteZeros, FromAnIdealSourceASeriesBranchComesFirst) {
    for (Kind k : {Kind::elliptic, Kind::inverse_chebyshev})
        for (int n = 2; n <= 15; ++n) {
            SCOPED_TRACE(std::string(synthesis::response_name(k)) + " n=" + std::to_string(n));
            const long double stop_ratio = k == Kind::elliptic ? 1.2L : 1;
            synthesis::Designed d;
            try {
                d = with_zeros(k, n, 0.1L, stop_ratio, 60, Form::series_first, 1, 0);
            } catch (const synthesis::RequirementError& e) {
                // Where the open-load ladder has a negative part, so has its dual.
                EXPECT_TRUE(k == Kind::elliptic ? n == 3 : n >= (n % 2 ? 9 : 14)) << e.what();
                continue;
            }
            EXPECT_EQ(d.lowpass.source_r.v, 0);
            ASSERT_EQ(d.lowpass.branches.size(), static_cast<std::size_t>(n));
            EXPECT_EQ(d.lowpass.branches[0].placement, Placement::series);
            expect_loss_of_response(d.lowpass, synthesis::approximate(d.response), 20);
        }
}

// The normalised prototype from the load end, a tank as L then C: the published tables put the
// lowest loss pole next to the source, where this synthesis puts the highest.
std::vector<long double> parts_from_load(const synthesis::Prototype& p, long double scale = 1) {
    std::vector<long double> v;
    for (std::size_t k = p.g.size(); k-- > 0;) {
        v.push_back(p.g[k] * scale);
        if (p.resonating[k] > 0) v.push_back(p.resonating[k] * scale);
    }
    return v;
}

// The normalised frequency, below the stop edge, at which the inverse Chebyshev's loss is `db`.
long double where_loss_is(const AllPole& a, long double db) {
    long double lo = 0, hi = 1;
    for (int i = 0; i < 100; ++i) (synthesis::loss_db(a, (lo + hi) / 2) < db ? lo : hi) = (lo + hi) / 2;
    return (lo + hi) / 2;
}

TEST(PublishedTables, InverseChebyshev) {
    // Winder table 2.22: n = 3, stop edge 1, 20 dB: C1, L2 || C2, C3. The table's C1 and C3 lie
    // 1.3 units of its last digit from the exact 1.1717183 (the ladder's loss is held to the
    // response to 1e-6 dB above): its own rounding, compared here to 2 units.
    const auto n3 = with_zeros(Kind::inverse_chebyshev, 3, 0, 1, 20);
    const std::vector<long double> v3 = parts_from_load(n3.prototype);
    expect_printed({v3[1], v3[2]}, {"2.343437", "0.320043"});
    EXPECT_CLOSE(v3[0], 1.171717L, 2e-6L);
    EXPECT_CLOSE(v3[3], 1.171717L, 2e-6L);
    // Winder table 2.23: n = 5, stop edge 1, 25 dB, the lowest loss pole next to the source. (Its
    // known misprints lie in the 85 and 90 dB rows, not used here.) Its C2 lies a unit of the last
    // digit from the exact 0.9263831, and its C3 "1.997745" 17 units from the exact 1.9977625,
    // where every other value of the row holds to the digit: taken as a misprint, held to 1e-5.
    const auto n5 = with_zeros(Kind::inverse_chebyshev, 5, 0, 1, 25);
    const std::vector<long double> v5 = parts_from_load(n5.prototype);
    expect_printed({v5[0], v5[1], v5[4], v5[5], v5[6]}, {"0.034826", "0.976387", "1.53603", "0.224925", "0.479829"});
    EXPECT_CLOSE(v5[2], 0.926384L, 1.5e-6L);
    EXPECT_CLOSE(v5[3], 1.997745L, 1e-5L * 1.997745L);
    // Winder tables 2.26, 2.27: n = 5, 40 dB, scaled to 3.01 dB at 1. The table's five digits
    // hold to 2e-5 of the exact values, not to half a unit of the last: its scaling to the 3 dB
    // point is that coarse (3.000 dB puts it 4e-4 away).
    const auto n5_3db = with_zeros(Kind::inverse_chebyshev, 5, 0, 1, 40);
    const std::vector<long double> v = parts_from_load(n5_3db.prototype, where_loss_is(n5_3db.response, 10 * std::log10(2.0L)));
    const std::vector<long double> table{0.31706L, 1.14795L, 0.30173L, 1.73949L, 1.39408L, 0.094902L, 0.48549L};
    ASSERT_EQ(v.size(), table.size());
    for (std::size_t k = 0; k < v.size(); ++k) EXPECT_CLOSE(v[k], table[k], 2e-5L * table[k]) << "element " << k + 1;
}

TEST(ProgramsAgree, CauerdsnOddEqualTerminations) {
    struct Row {
        const char* fc;
        const char* fs;
        int zeros;
        const char* stop_min;
        // Where set: the ripple cauerdsn prints, which the ladder is designed from instead of the
        // rejection, because cauerdsn's own ripple is off by more than its ladder's digits allow.
        const char* printed_ripple = nullptr;
    };
    // Every count of zeros cauerdsn takes. The narrow edge 1.05 from 9 zeros up, each at the
    // least rejection (in 20 dB steps) at which cauerdsn's ladder has every part positive: its
    // ripple falls to 6e-11 dB at 15 zeros. And the narrowest, 10.02 at 140 dB.
    //
    // At 12 zeros and 100 dB cauerdsn prints a ripple of 6.751392E-10 dB where the rejection gives
    // 6.7514080e-10 (the same to every digit at 200 decimal digits): its ripple loses digits as it
    // shrinks, 2.4e-6 of it here, and the last shunt capacitor, where the zero shifting ends,
    // moves with it, to 0.41384D-08 where the rejection's own ripple gives 4.1384582e-9 F. From
    // the ripple it prints, every part agrees.
    const Row rows[] = {{"1", "1.2", 1, "30"},    {"2", "4", 2, "40"},         {"1", "1.2", 3, "50"},
                        {"1", "1.3", 4, "60"},    {"1", "1.5", 5, "70"},       {"1", "1.1", 6, "60"},
                        {"10", "11", 7, "80"},    {"1", "1.2", 8, "100"},      {"1", "1.05", 9, "80"},
                        {"1", "1.05", 10, "100"}, {"1", "1.05", 11, "100"},
                        {"1", "1.05", 12, "100", "6.751392E-10"},
                        {"1", "1.05", 13, "120"}, {"1", "1.05", 14, "120"},    {"1", "1.05", 15, "140"},
                        {"1", "1.5", 15, "200"},  {"10", "10.02", 15, "140"}};
    auto requirements = [](const Row& row) {
        synthesis::Requirements q;
        q.response.response = Kind::elliptic;
        q.order = 2 * row.zeros + 1;
        q.cutoff_hz = std::stold(row.fc) * 1000;
        q.stop_edges_hz = {std::stold(row.fs) * 1000};
        q.stop_min_db = std::stold(row.stop_min);
        q.source_ohms = 600;
        q.load_ohms = 600;
        return q;
    };
    auto typed = [](const Row& row) {
        return std::string(row.fc) + "\n" + row.fs + "\n" + std::to_string(row.zeros) + "\n" + row.stop_min + "\n600\nq";
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("cauerdsn ") + row.fc + " " + row.fs + " NZ=" + std::to_string(row.zeros) + " " + row.stop_min);
        const std::string text = test::session(CAUERDSN_PROGRAM, typed(row));
        const auto designs = designs_of(text);
        ASSERT_EQ(designs.size(), 1u);
        const Ladder& printed = designs[0].ladder;
        synthesis::Requirements q = requirements(row);
        if (row.printed_ripple) {
            EXPECT_NE(text.find(std::string("PASSBAND RIPPLE  (DB)=  ") + row.printed_ripple), std::string::npos);
            q.stop_min_db.reset();
            q.response.ripple_db = std::stold(row.printed_ripple);
        }
        const Ladder designed = synthesis::design(q).lowpass;
        ASSERT_EQ(printed.branches.size(), designed.branches.size());
        std::vector<Part> a, b;
        for_each_part(printed, [&](const Part& p) { a.push_back(p); });
        for_each_part(designed, [&](const Part& p) { b.push_back(p); });
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k)
            EXPECT_CLOSE(a[k].value.v, b[k].value.v, a[k].value.step / 2) << "part " << k + 1;
    }
    // At 1.05 and 80 dB from 10 zeros up (a ripple below 2e-8 dB) cauerdsn's own ladder has a
    // negative last capacitor: the rejection is too low for the order in this order of the
    // sections, and the design refuses it with the reason.
    for (int zeros : {10, 15}) {
        const Row row{"1", "1.05", zeros, "80"};
        SCOPED_TRACE("cauerdsn 1 1.05 NZ=" + std::to_string(zeros) + " 80");
        EXPECT_NE(test::session(CAUERDSN_PROGRAM, typed(row)).find("C= -."), std::string::npos);
        try {
            synthesis::design(requirements(row));
            ADD_FAILURE() << "designed";
        } catch (const synthesis::RequirementError& e) {
            EXPECT_NE(std::string(e.what()).find("no order of the loss poles gives positive parts"), std::string::npos) << e.what();
        }
    }
}

// ---------------------------------------------------------------- requirements

synthesis::Requirements found(Kind k, long double stop_ratio, long double stop_min) {
    synthesis::Requirements q;
    q.response = response(k, 1);
    q.cutoff_hz = 1e6;
    q.stop_edges_hz = {stop_ratio * 1e6L};
    q.stop_min_db = stop_min;
    q.load_ohms = 50;
    return q;
}

TEST(Requirements, TheLeastOrderMeetsTheStopBandWithItsMargin) {
    struct Row {
        Kind kind;
        long double stop_ratio, stop_min;
        int order;  // as eqriplp and bwlp find it, or counted from the defining function
    };
    for (const Row& row : {Row{Kind::chebyshev, 2, 40, 5}, Row{Kind::butterworth, 2, 40, 7},
                           Row{Kind::butterworth, 3, 30, 4}, Row{Kind::bessel, 5, 40, 0}, Row{Kind::legendre, 2, 40, 0},
                           Row{Kind::gaussian, 4, 30, 0}}) {
        SCOPED_TRACE(synthesis::response_name(row.kind));
        synthesis::Requirements q = found(row.kind, row.stop_ratio, row.stop_min);
        const synthesis::Designed d = synthesis::design(q);
        EXPECT_TRUE(d.order_found);
        if (row.order) {
            EXPECT_EQ(d.response.order, row.order);
        }
        ASSERT_TRUE(d.stop_loss_db);
        EXPECT_GE(*d.stop_loss_db, row.stop_min);
        AllPole less = d.response;
        less.order -= 1;
        if (less.order >= 1) {
            EXPECT_LT(synthesis::loss_db(less, row.stop_ratio), row.stop_min);
        }
    }
}

TEST(Requirements, RefusalsNameTheRequirementAndWhatCanBeHad) {
    using W = synthesis::RequirementError::Which;
    auto which = [](const synthesis::Requirements& q) {
        try {
            synthesis::design(q);
        } catch (const synthesis::RequirementError& e) {
            return std::make_pair(e.which, std::string(e.what()));
        }
        return std::make_pair(W::order, std::string("designed"));
    };
    // A stop edge inside the pass band, and a band-pass stop edge between its pass edges.
    EXPECT_EQ(which(found(Kind::butterworth, 0.5L, 40)).first, W::stop_edge);
    synthesis::Requirements band = found(Kind::butterworth, 1, 40);
    band.band = Transform{TransformKind::band_pass, 0, 10.6e6L, 10.8e6L};
    band.stop_edges_hz = {10.7e6L};
    EXPECT_EQ(which(band).first, W::stop_edge);
    // More rejection than the highest order, 31, gives.
    const auto deep = which(found(Kind::bessel, 1.5L, 300));
    EXPECT_EQ(deep.first, W::stop_min);
    EXPECT_NE(deep.second.find("no order up to 31"), std::string::npos) << deep.second;
    // An even-order Chebyshev between equal ends: the ratios it can have.
    synthesis::Requirements even = found(Kind::chebyshev, 2, 40);
    even.order = 4;
    const auto ratio = which(even);
    EXPECT_EQ(ratio.first, W::load);
    EXPECT_NE(ratio.second.find("at most 0.50402 or at least 1.9841"), std::string::npos) << ratio.second;
    // Its load above the source with a shunt capacitor first; an open load's other form.
    even.load_ohms = 100;
    even.first = Form::shunt_first;
    EXPECT_EQ(which(even).first, W::form);
    even.load_ohms.reset();
    EXPECT_EQ(which(even).first, W::form);
    // An ideal source needs a load resistor, and takes no shunt capacitor next to it.
    synthesis::Requirements ideal = found(Kind::butterworth, 2, 40);
    ideal.source_ohms = 0;
    ideal.load_ohms.reset();
    EXPECT_EQ(which(ideal).first, W::load);
    ideal.load_ohms = 50;
    ideal.first = Form::shunt_first;
    EXPECT_EQ(which(ideal).first, W::form);
    // Found with no stop edge to find it by.
    synthesis::Requirements none = found(Kind::butterworth, 2, 40);
    none.stop_edges_hz.clear();
    EXPECT_EQ(which(none).first, W::order);
}

// ---------------------------------------------------------------- the command line

test::Run laddersim(const std::string& args, const std::string& in_dir = ".") {
    return test::run("cd '" + in_dir + "' && '" LADDERSIM_PROGRAM "' " + args + " 2>&1 </dev/null");
}

TEST(DesignCommandLine, TheIssuesLinesDesignVerifiedLadders) {
    test::TempDir dir;
    const auto cheb = laddersim("--response chebyshev --ripple 0.1 --order 7 --cutoff 30M --ohms 50");
    EXPECT_EQ(cheb.status, 0) << cheb.out;
    EXPECT_NE(cheb.out.find("design 1: Chebyshev 0.1 dB, order 7 low-pass, 7 parts, equally terminated"), std::string::npos)
        << cheb.out;
    // A designed low-pass has no printed report to build from: its parts are listed.
    EXPECT_NE(cheb.out.find("parts from source to load"), std::string::npos) << cheb.out;
    // Rounded, its parts come from no report line: the column says so rather than "line 0".
    const auto rounded = laddersim("--response chebyshev --ripple 0.1 --order 7 --cutoff 30M --ohms 50 --series E24");
    EXPECT_NE(rounded.out.find("\n  C1    -     125.33 pF  130 pF  +3.7%\n"), std::string::npos) << rounded.out;
    const auto bessel = laddersim("--response bessel --cutoff 1M --stop-edge 5M --stop-min 40 --ohms 50");
    EXPECT_EQ(bessel.status, 0) << bessel.out;
    EXPECT_NE(bessel.out.find("order 4, the least that gives 40 dB"), std::string::npos) << bessel.out;
    EXPECT_NE(bessel.out.find("a margin of 1.921 dB"), std::string::npos) << bessel.out;
    const auto band = laddersim("--response butterworth --band-pass 10.6M,10.8M --order 5 --source-ohms 200 "
                                "--load-ohms 50 --first series --svg bp.svg",
                                dir.path.string());
    EXPECT_EQ(band.status, 0) << band.out;
    EXPECT_NE(band.out.find("a series inductor next to the source; flat loss of the terminations 1.9382 dB"),
              std::string::npos)
        << band.out;
    EXPECT_NE(band.out.find("parts from source to load"), std::string::npos) << band.out;
    EXPECT_NE(test::read_file(dir.path / "bp.svg").find("<svg"), std::string::npos);
}

TEST(DesignCommandLine, EllipticAndInverseChebyshevLines) {
    // The degree equation asks for more than 7 here; order 8's type c, its stop edge moved out,
    // gives 59.64 dB, so 9 is the least.
    const auto elliptic = laddersim("--response elliptic --ripple 0.1 --cutoff 1k --stop-edge 1.2k --stop-min 60 --ohms 600");
    EXPECT_EQ(elliptic.status, 0) << elliptic.out;
    EXPECT_NE(elliptic.out.find("design 1: elliptic 0.1 dB, order 9 low-pass, 13 parts, equally terminated"),
              std::string::npos)
        << elliptic.out;
    EXPECT_NE(elliptic.out.find("it gives 73.6291 dB, a margin of 13.63 dB"), std::string::npos) << elliptic.out;
    const auto inverse = laddersim("--response inverse-chebyshev --order 7 --stop-edge 1.5M --stop-min 60 --ohms 50");
    EXPECT_EQ(inverse.status, 0) << inverse.out;
    EXPECT_NE(inverse.out.find("design 1: inverse Chebyshev 60 dB, order 7 low-pass, 10 parts, equally terminated"),
              std::string::npos)
        << inverse.out;
    EXPECT_NE(inverse.out.find("the printed ladder meets the requirement"), std::string::npos) << inverse.out;
    const auto unequal = laddersim("--response elliptic --order 7 --ripple 0.1 --stop-edge 1.2k --cutoff 1k --source-ohms 50 --load-ohms 75");
    EXPECT_EQ(unequal.status, 0) << unequal.out;
    EXPECT_NE(unequal.out.find("flat loss of the terminations 0.17729 dB"), std::string::npos) << unequal.out;
    const auto dual = laddersim("--response inverse-chebyshev --order 7 --stop-edge 1.5M --stop-min 60 --ohms 50 --first series");
    EXPECT_EQ(dual.status, 0) << dual.out;
    EXPECT_NE(dual.out.find("a series inductor next to the source"), std::string::npos) << dual.out;
    // An odd elliptic band-pass through the frequency map, its figures verified by the analysis.
    const auto band = laddersim("--response elliptic --order 7 --ripple 0.1 --stop-min 50 --band-pass 10M,12M --ohms 50");
    EXPECT_EQ(band.status, 0) << band.out;
    EXPECT_NE(band.out.find("order 7 band-pass, 20 parts"), std::string::npos) << band.out;
    EXPECT_NE(band.out.find("the printed ladder meets the requirement"), std::string::npos) << band.out;
    // Even orders, found and given: type c between equal ends, type b (the unequal ends match its
    // DC trough) between 50 and 200 ohm, where the ripple follows from the order, the stop edge
    // and the stop-band loss; the inverse Chebyshev's type b has no reflection at DC.
    const auto found8 = laddersim("--response elliptic --ripple 0.1 --cutoff 1k --stop-edge 1.2k --stop-min 59 --ohms 600");
    EXPECT_NE(found8.out.find("design 1: elliptic 0.1 dB type c, order 8 low-pass, 11 parts, equally terminated"),
              std::string::npos)
        << found8.out;
    EXPECT_NE(found8.out.find("it gives 59.6388 dB, a margin of 0.6388 dB"), std::string::npos) << found8.out;
    EXPECT_NE(found8.out.find("type c: its highest loss pole moved to infinity"), std::string::npos) << found8.out;
    EXPECT_NE(found8.out.find("the printed ladder meets the requirement"), std::string::npos) << found8.out;
    const auto b6 = laddersim("--response elliptic --order 6 --stop-edge 1.2k --stop-min 50 --cutoff 1k --source-ohms 50 --load-ohms 200");
    EXPECT_NE(b6.out.find("design 1: elliptic 1.41218 dB type b, order 6 low-pass, 8 parts, unequally terminated"),
              std::string::npos)
        << b6.out;
    EXPECT_NE(b6.out.find("a series inductor next to the source; flat loss of the terminations 0.52602 dB"), std::string::npos)
        << b6.out;
    const auto inverse8 = laddersim("--response inverse-chebyshev --ripple 3 --cutoff 990k --stop-edge 1.5M --stop-min 60 --ohms 50");
    EXPECT_NE(inverse8.out.find("design 1: inverse Chebyshev 60 dB type b, order 8 low-pass, 11 parts"), std::string::npos)
        << inverse8.out;
    EXPECT_NE(inverse8.out.find("the printed ladder meets the requirement"), std::string::npos) << inverse8.out;
    // An inverse Chebyshev band form is scaled by its stop edge, the nearer side (13 MHz) and its
    // image: the band's edges anchor the map and hold --ripple's loss, and its 3.01 dB points
    // fall where the order puts them.
    const auto inverse_band = laddersim("--response inverse-chebyshev --ripple 1 --stop-edge 9M,13M --stop-min 60 "
                                        "--band-pass 10M,12M --ohms 50");
    EXPECT_EQ(inverse_band.status, 0) << inverse_band.out;
    EXPECT_NE(inverse_band.out.find("design 1: inverse Chebyshev 60 dB, order 7 band-pass, 20 parts"), std::string::npos)
        << inverse_band.out;
    EXPECT_NE(inverse_band.out.find("pass band 9.87151 to 12.1562 MHz, stop bands below 9.23077 and from 13 MHz"),
              std::string::npos)
        << inverse_band.out;
    EXPECT_NE(inverse_band.out.find("the printed ladder meets the requirement"), std::string::npos) << inverse_band.out;
    const auto inverse_high = laddersim("--response inverse-chebyshev --order 6 --stop-edge 8M --stop-min 50 --high-pass 10M "
                                        "--source-ohms 50 --load-ohms 75");
    EXPECT_NE(inverse_high.out.find("pass band from 13.3754 MHz, stop band below 8 MHz"), std::string::npos) << inverse_high.out;
    EXPECT_NE(inverse_high.out.find("loss at FS, dB       50.177288  50.177288"), std::string::npos) << inverse_high.out;
    // Into an open end, the singly terminated form.
    const auto open = laddersim("--response elliptic --order 6 --ripple 0.1 --stop-edge 1.2k --cutoff 1k --source-ohms 50 --load-ohms open");
    EXPECT_EQ(open.status, 0) << open.out;
    EXPECT_NE(open.out.find("design 1: elliptic 0.1 dB type b, order 6 low-pass, 8 parts, open at the load end"), std::string::npos)
        << open.out;
    EXPECT_NE(open.out.find("which an open end passes"), std::string::npos) << open.out;
    EXPECT_NE(open.out.find("the printed ladder meets the requirement"), std::string::npos) << open.out;
    // The narrowest stop edge, and the ripple, each following from the other three.
    const auto edge = laddersim("--response elliptic --order 7 --ripple 0.1 --stop-min 60 --cutoff 1k --ohms 600");
    EXPECT_NE(edge.out.find("stop band from 1.308181 kHz, at least 60 dB"), std::string::npos) << edge.out;
    const auto ripple = laddersim("--response elliptic --order 7 --stop-edge 1.2k --stop-min 50 --cutoff 1k --ohms 600");
    EXPECT_NE(ripple.out.find("elliptic, 0.0802973 dB ripple"), std::string::npos) << ripple.out;
    struct Row {
        const char* args;
        const char* message;
    };
    for (const Row& row : {
             Row{"--response elliptic --order 7 --cutoff 1k --ohms 600", "takes three of --order, --ripple"},
             Row{"--response elliptic --order 6 --ripple 0.1 --stop-min 50 --cutoff 1k --source-ohms 50 --load-ohms 75 --first shunt",
                 "--first: order 6 of this response puts the load below the source when a shunt capacitor comes first, and RL/RS is 1.5"},
             Row{"--response elliptic --order 7 --ripple 0.1 --stop-edge 1.2k --cutoff 1k --source-ohms 50 --load-ohms open --first series",
                 "--first: with an open load the branch next to it is a shunt capacitor, so order 7 starts with a shunt capacitor"},
             Row{"--response inverse-chebyshev --order 7 --stop-edge 1.5M --ohms 50", "needs --stop-edge and --stop-min"},
             Row{"--response inverse-chebyshev --order 7 --cutoff 1M --stop-edge 1.5M --stop-min 60 --ohms 50",
                 "--cutoff goes with --ripple to find an inverse Chebyshev's order; with --order, --stop-edge sets its scale"},
             Row{"--response inverse-chebyshev --order 5 --stop-edge 1.5M --stop-min 20 --ohms 50",
                 "--stop-min: no order of the loss poles gives positive parts"},
         }) {
        SCOPED_TRACE(row.args);
        const auto r = laddersim(row.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find(row.message), std::string::npos) << r.out;
    }
}

// The figure a table row measured: the column after the claim ("-" where none is claimed).
long double measured_figure(const std::string& out, const std::string& figure) {
    const auto at = out.find("\n  " + figure);
    if (at == std::string::npos) return NAN;
    std::istringstream row(out.substr(at + 3 + figure.size()));
    std::string claimed;
    long double measured = NAN;
    row >> claimed >> measured;
    return measured;
}

TEST(DesignCommandLine, AnEvenOrderEllipticBandPassBetween50And75OhmIsBuildable) {
    LADDERSIM_NEEDS_TOOL(test::have_command("ngspice"), "ngspice is not installed (Debian package ngspice)",
                         "the designed band-pass's netlist is not run");
    test::TempDir dir;
    const auto r = laddersim("--response elliptic --order 6 --ripple 0.1 --stop-min 50 --band-pass 10M,12M "
                             "--source-ohms 50 --load-ohms 75 --spice bp.cir --svg bp.svg",
                             dir.path.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("design 1: elliptic 0.1 dB type b, order 6 band-pass, 16 parts, unequally terminated"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("the printed ladder meets the requirement"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("parts from source to load"), std::string::npos) << r.out;
    // Matched at no frequency (its ends cost a flat loss), it has no load figure to read.
    EXPECT_EQ(r.out.find("  load, ohm"), std::string::npos) << r.out;
    EXPECT_NE(test::read_file(dir.path / "bp.svg").find("<svg"), std::string::npos);
    const long double ripple = measured_figure(r.out, "ripple, dB"), lower = measured_figure(r.out, "FS loss lower, dB"),
                      upper = measured_figure(r.out, "FS loss upper, dB");
    ASSERT_FALSE(std::isnan(ripple) || std::isnan(lower) || std::isnan(upper)) << r.out;
    // Every part of the netlist positive.
    const std::string cir = test::read_file(dir.path / "bp.cir");
    std::istringstream lines(cir);
    int parts = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || (line[0] != 'L' && line[0] != 'C')) continue;
        std::istringstream row(line);
        std::string name, a, b;
        long double value = 0;
        row >> name >> a >> b >> value;
        EXPECT_GT(value, 0) << line;
        ++parts;
    }
    EXPECT_EQ(parts, 16);
    // ngspice's AC run: its loss against the available power, from vdb(out) behind the 50 ohm
    // source into 75 ohm, has the table's ripple over the pass band, and the table's loss at the
    // stop edges as its least beyond them (an equal-ripple stop band touches it between poles).
    const auto spice = test::run("cd '" + dir.path.string() + "' && ngspice -b bp.cir 2>&1");
    ASSERT_EQ(spice.status, 0) << spice.out;
    const long double available = 10 * std::log10(4 * 50.0L / 75);
    long double pass_lo = INFINITY, pass_hi = -INFINITY, stop_lo = INFINITY;
    const std::vector<test::AcPoint> points = test::ac_listing(spice.out);
    for (const test::AcPoint& p : points) {
        const long double loss = -p.vdb - available;
        if (p.f >= 10e6L && p.f <= 12e6L) pass_lo = std::min(pass_lo, loss), pass_hi = std::max(pass_hi, loss);
        if (p.f <= 9.65836e6L || p.f >= 12.4245e6L) stop_lo = std::min(stop_lo, loss);
    }
    ASSERT_GT(points.size(), 100u) << spice.out;
    // ngspice prints vdb to six digits: 1e-4 dB at 50 dB.
    EXPECT_CLOSE(pass_hi - pass_lo, ripple, 2e-4L);
    EXPECT_CLOSE(stop_lo, std::min(lower, upper), 2e-4L);
}

// The return loss is drawn only between two resistors; an open end says why it is missing.
TEST(DesignCommandLine, AnOpenLoadSaysItHasNoReturnLossToDraw) {
    test::TempDir dir;
    const auto open = laddersim("--response butterworth --order 3 --cutoff 1k --source-ohms 50 --load-ohms open "
                                "--return-loss --svg o.svg",
                                dir.path.string());
    EXPECT_EQ(open.status, 0) << open.out;
    EXPECT_NE(open.out.find("--return-loss: the load is open, so the ladder has no return loss to draw"),
              std::string::npos)
        << open.out;
    const auto ended = laddersim("--response butterworth --order 3 --cutoff 1k --ohms 50 --return-loss");
    EXPECT_EQ(ended.out.find("no return loss to draw"), std::string::npos) << ended.out;
}

// An ideal source: the ladder, its parts, and the figures it has not (return loss, matched
// load), each said.
TEST(DesignCommandLine, AnIdealSourceDrivesTheLadderWithoutResistance) {
    const auto ideal = laddersim("--response chebyshev --ripple 1 --order 4 --cutoff 1k --source-ohms 0 --load-ohms 50 "
                                 "--return-loss --show loss,vswr --mark 500 --step");
    EXPECT_EQ(ideal.status, 0) << ideal.out;
    for (const char* line : {"order 4 low-pass, 4 parts, driven from an ideal source",
                             "The loss is the source's voltage over the load's; the pass-band peak lies\n  1 dB above",
                             "a series inductor next to the source; driven from an ideal voltage source",
                             "source  ideal, no resistance", "the printed ladder meets the requirement",
                             "--return-loss: the source is ideal", "--show vswr: the source is ideal",
                             "M1 0.5 kHz  -0.7276 dB  ideal source        -95.74 deg", "final value 1 V"})
        EXPECT_NE(ideal.out.find(line), std::string::npos) << line << "\n" << ideal.out;
    EXPECT_EQ(ideal.out.find("load, ohm"), std::string::npos) << ideal.out;
    EXPECT_EQ(ideal.out.find("DIFFERS"), std::string::npos) << ideal.out;
}

TEST(DesignCommandLine, ImpossibleRequirementsNameTheOption) {
    struct Row {
        const char* args;
        const char* message;
    };
    const std::string cheb = "--response chebyshev --ripple 0.1 --cutoff 30M ";
    for (const Row& row : {
             Row{"--response cheby --order 3 --cutoff 1M --ohms 50", "--response takes butterworth"},
             Row{"--response chebyshev --order 3 --cutoff 1M --ohms 50", "--response chebyshev needs --ripple"},
             Row{"--response bessel --ripple 0.1 --order 3 --cutoff 1M --ohms 50", "--ripple goes with"},
             Row{"--ripple 0.1", "--ripple goes with --response"},
             Row{"--response bessel --order 32 --cutoff 1M --ohms 50", "--order takes a whole number from 1 to 31"},
             Row{"--response bessel --cutoff 1M --ohms 50", "--order, or --stop-edge and --stop-min"},
             Row{"--response bessel --order 3 --ohms 50", "--response needs --cutoff"},
             Row{"--response bessel --order 3 --cutoff 1M --ohms -5", "--ohms takes a resistance"},
             Row{"--response bessel --order 3 --cutoff 1M --ohms 0", "--ohms takes a resistance"},
             Row{"--response bessel --order 3 --cutoff 1M --source-ohms 50", "--source-ohms needs --load-ohms"},
             Row{"--response bessel --order 3 --cutoff 1M --source-ohms 50 --load-ohms shorted",
                 "--load-ohms takes a resistance above 0, up to 1 Tohm, or open, not 'shorted'"},
             Row{"--response bessel --order 3 --cutoff 1M --source-ohms -1 --load-ohms 50",
                 "--source-ohms takes a resistance from 0 ohm to 1 Tohm"},
             Row{"--response bessel --order 3 --cutoff 1M --source-ohms 0 --load-ohms open",
                 "--load-ohms: open, with a zero-ohm source"},
             Row{"--response bessel --order 3 --cutoff 1M --source-ohms 0 --load-ohms 50 --first shunt",
                 "--first: from a zero-ohm source the branch next to it is a series inductor"},
             Row{"--response bessel --order 3 --cutoff 1M --source-ohms 0 --load-ohms 50 --measured m.s2p",
                 "--measured: a ladder from an ideal source"},
             Row{"--response bessel --order 3 --cutoff 1M --ohms 50 --stop-edge 5M,4M", "--stop-edge takes F1 below F2"},
             Row{"--response bessel --order 3 --cutoff 1M --ohms 50 --stop-edge 4M,5M", "only for a band-pass or band-stop"},
             Row{"--response bessel --cutoff 1M --stop-edge 5M --stop-min 2 --ohms 50", "--stop-min 2 dB is no more"},
             Row{"--response bessel --cutoff 1M --stop-edge 800k --stop-min 40 --ohms 50", "--stop-edge: lies inside"},
             Row{"--response bessel --cutoff 1M --stop-edge 1.5M --stop-min 300 --ohms 50", "--stop-min: no order up to 31"},
             Row{"--response bessel --order 3 --cutoff 1M --ohms 50 --band-pass 1M,2M", "--cutoff: the band's own edges"},
             Row{"--response bessel --order 3 --cutoff 1M --ohms 50 session.txt", "reads no session"},
             Row{"--response bessel --order 3 --cutoff 1M --ohms 50 --design 2", "--design takes one report"},
         }) {
        SCOPED_TRACE(row.args);
        const auto r = laddersim(row.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find(row.message), std::string::npos) << r.out;
    }
    // An even-order Chebyshev between equal ends, and the form that cannot have the ratio.
    const auto equal = laddersim(cheb + "--order 4 --ohms 50");
    EXPECT_EQ(equal.status, 2);
    EXPECT_NE(equal.out.find("--ohms: the response passes 0.1 dB less at DC than at its peak, so RL/RS must be at "
                             "most 0.73781 or at least 1.3554, not 1"),
              std::string::npos)
        << equal.out;
    const auto form = laddersim(cheb + "--order 4 --source-ohms 50 --load-ohms 100 --first shunt");
    EXPECT_EQ(form.status, 2);
    EXPECT_NE(form.out.find("--first: order 4 of this response puts the load below the source"), std::string::npos)
        << form.out;
    // Without --first the ratio picks the form that works.
    EXPECT_EQ(laddersim(cheb + "--order 4 --source-ohms 50 --load-ohms 100").status, 0);
}

}  // namespace
}  // namespace laddersim
