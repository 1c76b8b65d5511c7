#include "laddersim/analysis/phase.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace laddersim {

namespace {

constexpr long double degrees_per_radian = 180 / std::numbers::pi_v<long double>;
constexpr long double settled_step_deg = 30;      // a change taken as it reads
constexpr long double settled_predicted_deg = 60;  // and the delay's prediction of it
constexpr long double finest_interval = 1e-12L;    // of the frequency: below it, a jump

struct Sample {
    long double f;
    Complex s21;
    long double delay_s;
};

class Unwrapper {
public:
    explicit Unwrapper(const Response& r) : r_(r) {}

    // S21 and the delay at f; a sample on a transmission zero has no S21 to take a phase of.
    Sample at(long double f) const { return {f, r_.s21(f), r_.group_delay_s(f)}; }
    static bool has_phase(const Sample& s) {
        return std::isfinite(std::abs(s.s21)) && (s.s21.real() != 0 || s.s21.imag() != 0);
    }

    // The unwrapped change of the phase from a to b, both with a phase.
    long double change(const Sample& a, const Sample& b) const {
        const long double step = std::arg(b.s21 / a.s21) * degrees_per_radian;
        const long double predicted = -(a.delay_s + b.delay_s) / 2 * 2 * std::numbers::pi_v<long double> *
                                      (b.f - a.f) * degrees_per_radian;
        const bool fine = std::fabs(step) <= settled_step_deg && std::fabs(predicted) <= settled_predicted_deg;
        if (fine) return step;
        if (b.f - a.f <= finest_interval * b.f) {
            // A loss pole between them: half a turn up, as with the slightest loss.
            return std::fabs(step) > 90 && step < 0 ? step + 360 : step;
        }
        Sample m = at(std::sqrt(a.f * b.f));
        // The middle on the pole itself: a little beside it, where the phase reads.
        for (long double nudge = 1e-9L; !has_phase(m) && nudge < 1e-3L; nudge *= 10)
            m = at(std::sqrt(a.f * b.f) * (1 + nudge));
        if (!has_phase(m) || !(m.f > a.f && m.f < b.f)) return std::fabs(step) > 90 && step < 0 ? step + 360 : step;
        return change(a, m) + change(m, b);
    }

private:
    const Response& r_;
};

}  // namespace

std::vector<long double> unwrapped_phase_deg(const Response& response, const std::vector<long double>& f_hz) {
    const Unwrapper u(response);
    std::vector<long double> phase(f_hz.size(), std::numeric_limits<long double>::quiet_NaN());
    bool started = false;
    Sample last{};
    long double value = 0;
    for (std::size_t k = 0; k < f_hz.size(); ++k) {
        const Sample s = u.at(f_hz[k]);
        if (!Unwrapper::has_phase(s)) continue;
        value = started ? value + u.change(last, s) : std::arg(s.s21) * degrees_per_radian;
        started = true;
        last = s;
        phase[k] = value;
    }
    return phase;
}

}  // namespace laddersim
