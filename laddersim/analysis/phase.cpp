#include "laddersim/analysis/phase.h"

#include <algorithm>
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

// A transmission zero and its order.
struct Zero {
    long double f;
    int order;
};

// The principal value of an angle in degrees, in (-180, 180].
long double principal(long double deg) {
    const long double p = deg - 360 * std::ceil((deg - 180) / 360);
    return p <= -180 ? p + 360 : p;
}

class Unwrapper {
public:
    Unwrapper(const Response& r, const std::vector<long double>& zeros_hz) : r_(r) {
        for (long double z : zeros_hz) {
            // |S21| falls as the order's power of the distance: twice as near, 2^order smaller.
            const long double near = std::abs(r.s21(z * (1 + 1e-7L))), far = std::abs(r.s21(z * (1 + 2e-7L)));
            int order = 1;
            if (near > 0 && far > 0) order = std::max(1, static_cast<int>(std::lround(std::log2(far / near))));
            zeros_.push_back({z, order});
        }
        std::sort(zeros_.begin(), zeros_.end(), [](const Zero& a, const Zero& b) { return a.f < b.f; });
    }

    // S21 and the delay at f; a sample on a transmission zero has no S21 to take a phase of.
    Sample at(long double f) const { return {f, r_.s21(f), r_.group_delay_s(f)}; }
    bool has_phase(const Sample& s) const {
        if (!std::isfinite(std::abs(s.s21)) || (s.s21.real() == 0 && s.s21.imag() == 0)) return false;
        return std::none_of(zeros_.begin(), zeros_.end(),
                            [&](const Zero& z) { return std::fabs(s.f - z.f) <= finest_interval * z.f; });
    }

    // The unwrapped change of the phase from a to b, both with a phase.
    long double change(const Sample& a, const Sample& b) const {
        const long double step = std::arg(b.s21 / a.s21) * degrees_per_radian;
        int order = 0;  // of the zeros between them
        for (const Zero& z : zeros_)
            if (z.f > a.f && z.f < b.f) order += z.order;
        const long double predicted = -(a.delay_s + b.delay_s) / 2 * 2 * std::numbers::pi_v<long double> *
                                      (b.f - a.f) * degrees_per_radian;
        if (order == 0 && std::fabs(step) <= settled_step_deg && std::fabs(predicted) <= settled_predicted_deg)
            return step;
        if (b.f - a.f <= finest_interval * b.f) {
            // Half a turn up for each order of the zeros here, as with the slightest loss.
            if (order == 0 && std::fabs(step) > 90) order = 1;
            return principal(step - 180.0L * order) + 180.0L * order;
        }
        Sample m = at(std::sqrt(a.f * b.f));
        // A middle on a zero itself: a little beside it, where the phase reads.
        for (long double nudge = 1e-11L; !has_phase(m) && nudge < 1e-3L; nudge *= 10)
            m = at(std::sqrt(a.f * b.f) * (1 + nudge));
        if (!has_phase(m) || !(m.f > a.f && m.f < b.f)) return principal(step - 180.0L * order) + 180.0L * order;
        return change(a, m) + change(m, b);
    }

private:
    const Response& r_;
    std::vector<Zero> zeros_;
};

}  // namespace

std::vector<long double> unwrapped_phase_deg(const Response& response, const std::vector<long double>& f_hz,
                                             const std::vector<long double>& zeros_hz) {
    const Unwrapper u(response, zeros_hz);
    std::vector<long double> phase(f_hz.size(), std::numeric_limits<long double>::quiet_NaN());
    bool started = false;
    Sample last{};
    long double value = 0;
    for (std::size_t k = 0; k < f_hz.size(); ++k) {
        const Sample s = u.at(f_hz[k]);
        if (!u.has_phase(s)) continue;
        value = started ? value + u.change(last, s) : std::arg(s.s21) * degrees_per_radian;
        started = true;
        last = s;
        phase[k] = value;
    }
    return phase;
}

}  // namespace laddersim
