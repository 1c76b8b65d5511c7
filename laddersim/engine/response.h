#pragma once
// The response of a ladder: insertion loss, group delay, scattering parameters and the
// impedances at its ends, at any frequency. The ladder is prepared once; each frequency then
// costs one pass of the chain rule from the load back to the source, in long double, with the
// derivative in angular frequency carried along for the group delay.
//
// A sweep asks for the loss at many frequencies at once (loss_db over a span): the chain then
// runs in double precision over a block of frequencies side by side, one stage at a time,
// so that each stage's arithmetic is the same for every frequency and runs in vector lanes
// (SSE2 everywhere, AVX2 where the processor has it; the same operations in the same order
// either way, so the two give the same bits). Its error against an exact evaluation of the
// same ladder, measured against 50-digit arithmetic over the pass band and on through the
// transition and the loss poles to a thousand times FS, on elliptic ladders of 15 zeros (FS/FC
// 1.05 and 1.002, low-pass and high-pass), all-pole ladders of order 20, terminated and open,
// band-pass and band-stop forms of them, and lossy parts (tests/engine_response_test.cpp holds
// it to this table):
//
//   where                       bound                        largest seen
//   pass band                   1e-10 dB                     7e-13 dB (FS/FC 1.002)
//   beyond it, a loss of L dB   1e-9 dB + 1e-11 L            2e-10 dB, 1.3e-12 L (band-stop)
//                               (2.4e-9 dB at 140 dB)        4e-12 dB, 6e-14 L (low-pass)
//
// Each stage rounds relative to the largest term it adds, so the error grows where terms
// cancel: in the pass band of a narrow transition, and in a band form's networks near their
// resonances, where 1 - w^2 LC is formed. Beyond 300 dB (a pole hit within a few digits) the
// table does not apply: any large loss is right there, and a blocked path (a pole hit on the
// dot, DC through a series capacitor) reads infinite, as loss_db(f) has it.

#include <cmath>
#include <complex>
#include <limits>
#include <cstdint>
#include <span>
#include <vector>

#include "laddersim/model/ladder.h"
#include "laddersim/model/losses.h"

namespace laddersim {

using Complex = std::complex<long double>;

// A ladder prepared once for many frequencies.
class Response {
public:
    // With losses, every inductor and capacitor has the unloaded Q they give.
    explicit Response(const Ladder& ladder, const Losses& losses = {});

    // Insertion loss in dB at f hertz. Between two resistors it is referred to the maximum
    // power the source can deliver; with an open load to the open-circuit output voltage at
    // the ladder's open_reference_hz (DC for a low-pass). From an ideal voltage source (no
    // source resistance), which has no available power, it is 20 log10 |E / V_load|: the
    // source's voltage over the load's, the loss against the load joined to the source
    // directly, 0 dB at DC for a low-pass of ideal parts. Infinite at a transmission zero.
    long double loss_db(long double f_hz) const;

    // The loss at every frequency of f_hz into loss_db (of the same size), in double
    // precision, with the error bound stated above: what a sweep or a search's samples take.
    void loss_db(std::span<const double> f_hz, std::span<double> loss_db) const;
    std::vector<double> loss_db(std::span<const double> f_hz) const;
    // The same for frequencies held in long double (a search's samples), rounded to double.
    std::vector<long double> loss_db(const std::vector<long double>& f_hz) const;

    // Group delay in seconds; f = 0 gives the zero-frequency delay.
    long double group_delay_s(long double f_hz) const;

    // The voltage across the load over the voltage of the source behind its resistor: what a
    // simulator shows across the load for a 1 V source.
    Complex voltage_ratio(long double f_hz) const;
    long double power_ratio(long double f_hz) const;  // |voltage_ratio|^2, for less

    // Referred to the source and load resistors. With an open load, s21 is 2 V_load / V_source,
    // the voltage ratio against the matched half; from an ideal source V_load / E, the voltage
    // ratio against the load joined to the source (its files refer port 1 to the load instead:
    // see s_parameters), so that |s21| is the loss and its angle the phase either way.
    Complex s21(long double f_hz) const;
    Complex s11(long double f_hz) const;

    Complex input_impedance(long double f_hz) const;   // seen by the source resistor
    Complex output_impedance(long double f_hz) const;  // seen back from the load terminals
    // The same in double precision, for a ladder a little way from one measured, whose move the
    // figure is read from: relative error below 1e-9 over the pass band and beyond (1e-12 seen
    // on the 15-zero low-pass, 4e-11 on its band-pass image, where 1 - w^2 LC cancels near the
    // resonances; tests/engine_response_test.cpp), against a move of some 1e-5.
    std::complex<double> output_impedance_near(double f_hz) const;

    bool open_load() const { return !has_load_; }
    bool ideal_source() const { return rs_ == 0; }
    // One end open or ideal: no available power, so no return loss nor matched load, and a
    // loss referred to a voltage, which an even-order equal-ripple ladder may exceed.
    bool singly_terminated() const { return open_load() || ideal_source(); }
    std::size_t branch_count() const { return stages_.size(); }

    // One step of a branch's network, in postfix order: a part, or the join of the last
    // `count` networks built. Public only so that the evaluation's helpers can name it.
    struct Step {
        enum class Op : std::uint8_t { part, series, parallel };
        Op op = Op::part;
        PartKind kind = PartKind::capacitor;
        std::uint32_t count = 0;
        long double value = 0;
    };

    // A branch as the chain rule meets it. The forms the reports print have a purely
    // imaginary immittance jX (an impedance in the conductor, an admittance across the rails)
    // with X in closed form; any other network is evaluated from its steps.
    struct Stage {
        enum class Form : std::uint8_t {
            proportional,  // X = w k: L in the conductor, C across the rails
            inverse,       // X = -1/(w k): C in the conductor, L across the rails
            resonant,      // X = w k / (1 - w^2 m): L parallel C in the conductor, L series C across
            network,       // steps first..last
        };
        Form form = Form::network;
        bool series = false;
        bool reactive = false;  // a network of ideal inductors and capacitors: jX, X real
        long double k = 0, m = 0;
        std::uint32_t first = 0, last = 0;
    };

    struct Ratio;  // an impedance as numerator over denominator, with their derivatives

private:
    template <bool with_derivative>
    Ratio network_ratio(const Stage& stage, long double omega) const;
    // The source voltage that puts 1 V across the load, and its derivative d/d(omega); the
    // current into the ladder's input, and its derivative.
    struct Chain {
        Complex v, dv, i, di;
        bool blocked = false;  // a branch blocks or shorts the path: no output at all
    };
    template <bool with_derivative>
    Chain chain(long double omega) const;
    template <class T>
    std::complex<T> output_impedance_as(T f_hz) const;
    Complex source_voltage(const Chain& c) const { return c.v + rs_ * c.i; }
    // The loss as a power ratio from |source voltage|^2 with 1 V across the load.
    long double loss_ratio(long double vs2) const;


    std::vector<Step> steps_;
    std::vector<Stage> stages_;  // source to load
    bool closed_only_ = true;    // every stage in closed form
    static constexpr std::size_t closed_ahead = 64;  // the longest such chain taken in two passes
    std::uint32_t depth_ = 0;    // the deepest stack a branch's steps build
    long double rs_ = 0, rl_ = 0;
    bool has_load_ = false;
    long double dc_reference_ = 1;  // |source voltage| at the open load's reference frequency
    Losses losses_;
};

// The bound of the table above on the batch loss's error at a loss of loss_db dB: infinite
// beyond 300 dB, where the table does not apply. A search that takes its samples from the
// batch call takes a sample again from the single-point call wherever it lies within this of
// the answer, so that an answer never comes from double precision.
inline long double batch_error_db(long double loss_db) {
    if (!(loss_db <= 300)) return std::numeric_limits<long double>::infinity();
    return 1e-9L + 1e-11L * std::fabs(loss_db);
}

// The same at a frequency of the pass band, the table's first row.
inline long double batch_pass_band_error_db(long double loss_db) {
    return std::isfinite(loss_db) ? 1e-10L : std::numeric_limits<long double>::infinity();
}

// Convenience for a single point.
long double loss_db(const Ladder& ladder, long double f_hz);
long double group_delay_s(const Ladder& ladder, long double f_hz);

}  // namespace laddersim
