#pragma once
// The response of a ladder in time: the voltage across its load for a unit step and a unit
// impulse of the source behind the source resistor, from the ladder's transfer function.
//
// The transfer function is built exactly as a ratio of polynomials by multiplying out the
// chain (ABCD) matrices of the branches in a normalised frequency p = s / w0, where every part
// is an immittance of degree one. Its denominator's roots, the eigenvalues of its companion
// matrix by Eigen's polynomial solver, start Newton steps on 1/H evaluated along the chain in
// complex long double (as the engine walks it, free of the expanded polynomial's cancellation
// near its roots), and each residue is 1 / (d(1/H)/ds) at its pole, from the same walk. A root
// where 1/H has no zero is a mode the terminals neither drive nor see (a loop of resonators
// that all tune to one frequency, as a band-stop makes of a low-pass's capacitor loops): its
// factor is the numerator's too, and it is dropped. The time response is the sum of the modes.
//
// Error: each pole is a zero of 1/H to a few units of the long double's last place; the modes
// sum to the chain's own transfer function within 1e-9 of its largest value on every form of
// ladder the tests hold (up to 31 poles), and the step agrees with ngspice's transient
// analysis to 1e-3 of its final value. The construction checks the sum at DC and at every
// pole's ringing frequency and refuses a ladder (std::domain_error) where it is off by more
// than 1e-7. Losses enter as the fixed resistances of a Q given at a frequency; a constant
// Q, which has no rational transfer function, is left out (losses_left_out).

#include <complex>
#include <vector>

#include "laddersim/model/ladder.h"
#include "laddersim/model/losses.h"

namespace laddersim {

class TimeResponse {
public:
    explicit TimeResponse(const Ladder& ladder, const Losses& losses = {});

    // A constant Q has no rational transfer function: such losses are left out, the parts
    // taken as ideal. A Q given at a frequency (a fixed resistance or conductance) is kept.
    bool losses_left_out() const { return losses_left_out_; }

    // V(load) / V(source) at s = j 2 pi f, from the polynomials: the engine's voltage_ratio.
    std::complex<long double> transfer(long double f_hz) const;

    // The load voltage t seconds after a 1 V step of the source (0 before it).
    long double step(long double t_s) const;
    // The same for a unit impulse (1 V s), in volts, without the impulse that passes straight
    // through when the transfer function stays finite at infinite frequency (a high-pass).
    long double impulse(long double t_s) const;

    // Both at t = k dt for k = 0 .. n-1: each mode advanced by one factor e^(p dt) a step, a
    // product where the single values take an exponential each (the rounding so gathered over
    // 10^5 steps stays near 1e-14 of a mode).
    struct Samples {
        std::vector<long double> step, impulse;
    };
    Samples samples(long double dt, std::size_t n) const;

    long double final_value() const { return dc_gain_; }   // the step's, H(0)
    long double initial_value() const { return direct_; }  // the step's at 0+, H(infinity)

    // The time by which every mode has fallen to 1e-5 of its start: the step has settled there
    // to far better than 1% for any ladder the reports print.
    long double settled_by_s() const;
    // The shortest period of the modes' ringing, or the fastest decay where there is none: a
    // sampling step of a twentieth of it follows every wiggle.
    long double fastest_s() const;

    const std::vector<std::complex<long double>>& poles_per_s() const { return poles_; }

private:
    long double w0_ = 1;                           // the normalising angular frequency
    std::vector<long double> num_, den_;           // in p, ascending powers
    std::vector<std::complex<long double>> poles_, residues_;  // of H, in s
    long double dc_gain_ = 0, direct_ = 0;
    bool losses_left_out_ = false;
};

}  // namespace laddersim
