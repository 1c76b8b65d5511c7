#include "analysis.h"

#include <cmath>
#include <limits>

namespace laddersim {

namespace {

const Complex j{0.0L, 1.0L};

// A branch as an impedance (in the signal conductor) or an admittance (across the rails),
// with its derivative in omega.
struct Immittance {
    bool series;
    Complex value;
    Complex derivative;
};

// The resonant branches are written as jwL/(1 - w^2 LC) and jwC/(1 - w^2 LC), not as the
// reciprocal of a sum, so that they stay finite at DC and lose no digits far from resonance.
Immittance immittance(const Branch& b, long double w) {
    const long double L = b.L.v, C = b.C.v;
    switch (b.kind) {
    case BranchKind::series_inductor:
        return {true, j * w * L, j * L};
    case BranchKind::series_capacitor:
        return {true, -j / (w * C), j / (w * w * C)};
    case BranchKind::shunt_capacitor:
        return {false, j * w * C, j * C};
    case BranchKind::series_tank:
    case BranchKind::shunt_arm: {
        const long double x = w * w * L * C;
        const long double d = 1.0L - x;
        // Tank: Z = jwL/(1 - w^2LC). Arm: Y = jwC/(1 - w^2LC). Same form with L and C swapped.
        const long double k = b.kind == BranchKind::series_tank ? L : C;
        return {b.kind == BranchKind::series_tank, j * w * k / d, j * k * (1.0L + x) / (d * d)};
    }
    }
    return {true, 0, 0};
}

long double dc_reference(const Ladder& ladder) {
    // Only an open load needs the DC reference; its ladders pass DC (no series capacitor).
    return std::abs(source_voltage(ladder, 0.0L).vs);
}

}  // namespace

SourceVoltage source_voltage(const Ladder& ladder, long double w) {
    Complex v = 1.0L, dv = 0.0L;
    Complex i = ladder.load_r ? Complex(1.0L / ladder.load_r->v) : Complex(0.0L);
    Complex di = 0.0L;
    for (auto b = ladder.branches.rbegin(); b != ladder.branches.rend(); ++b) {
        const Immittance m = immittance(*b, w);
        if (m.series) {
            dv += m.derivative * i + m.value * di;
            v += m.value * i;
        } else {
            di += m.derivative * v + m.value * dv;
            i += m.value * v;
        }
    }
    const long double rs = ladder.source_r.v;
    return {v + rs * i, dv + rs * di};
}

long double loss_db(const Ladder& ladder, long double f) {
    const long double mag = std::abs(source_voltage(ladder, 2.0L * pi * f).vs);
    // At a transmission zero the chain overflows; the loss there is infinite.
    if (!std::isfinite(mag)) return std::numeric_limits<long double>::infinity();
    if (ladder.load_r) {
        // P_max / P_load = (Vs^2 / 4Rs) / (1 / RL) with 1 V across the load.
        return 10.0L * std::log10(mag * mag * ladder.load_r->v / (4.0L * ladder.source_r.v));
    }
    return 20.0L * std::log10(mag / dc_reference(ladder));
}

long double group_delay_s(const Ladder& ladder, long double f) {
    // H = 1/Vs, so the delay -d(arg H)/dw is d(arg Vs)/dw = Im(Vs'/Vs).
    const SourceVoltage s = source_voltage(ladder, 2.0L * pi * f);
    return (s.dvs / s.vs).imag();
}

Complex output_impedance(const Ladder& ladder, long double f) {
    const long double w = 2.0L * pi * f;
    Complex z = ladder.source_r.v;
    for (const Branch& b : ladder.branches) {
        const Immittance m = immittance(b, w);
        z = m.series ? z + m.value : 1.0L / (1.0L / z + m.value);
    }
    return z;
}

}  // namespace laddersim
