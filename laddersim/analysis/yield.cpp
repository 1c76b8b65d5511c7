#include "laddersim/analysis/yield.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <chrono>
#include <thread>

namespace laddersim {

namespace {

long double median(std::vector<long double> v) {
    if (v.empty()) return 0;
    const std::size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    const long double upper = v[mid];
    if (v.size() % 2) return upper;
    return (*std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid)) + upper) / 2;
}

// The processors this process may run on (its affinity, as taskset sets it), else the
// machine's.
int processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// What each trial found, by its index: the figures gathered from them do not depend on the
// order in which the threads ran the trials.
struct Trials {
    std::vector<char> met;
    std::vector<long double> ripple_db, stop_min_db;
};

// The trials a thread takes are handed out a few at a time, so that threads whose trials
// search longer (ladders far from the nominal's shape) take fewer of them.
constexpr int trials_a_turn = 16;

}  // namespace

YieldResult::Interval YieldResult::interval_percent() const {
    if (trials == 0) return {};
    constexpr long double z = 1.959963984540054L;  // the normal quantile of 97.5%
    const long double n = trials, p = met / n, z2n = z * z / n;
    const long double centre = (p + z2n / 2) / (1 + z2n);
    const long double half = z / (1 + z2n) * std::sqrt(p * (1 - p) / n + z2n / (4 * n));
    // At 0 or n met, the bound on that side is the fraction itself, exactly.
    return {met == 0 ? 0 : 100 * std::max(0.0L, centre - half),
            met == trials ? 100 : 100 * std::min(1.0L, centre + half)};
}

YieldResult run_trials(const Ladder& nominal, const Requirement& req, const TrialRun& run,
                       const std::vector<long double>& envelope_hz, const TrimPlan* trim) {
    YieldResult y;
    y.trials = run.trials;
    const std::size_t count = static_cast<std::size_t>(std::max(run.trials, 0));
    // The ladder's shape is the same in every trial; its resonances move a little, and the
    // searches find the dips between them wherever they lie.
    Search nominal_search = search_for(nominal, req);
    seed_pass_bands(nominal_search, Response(nominal, run.losses), req);
    Trials found{std::vector<char>(count), std::vector<long double>(count), std::vector<long double>(count)};
    std::optional<TrimTally> trimmed;
    if (trim) trimmed.emplace(*trim, req, run.losses, count);

    // Each thread keeps its own envelope; the least and greatest of all are the same in any
    // order.
    struct Envelope {
        std::vector<long double> low, high;
    };
    const int threads = std::clamp(run.threads > 0 ? run.threads : processors(), 1,
                                   std::max(1, (run.trials + trials_a_turn - 1) / trials_a_turn));
    std::vector<Envelope> envelopes(static_cast<std::size_t>(threads),
                                    {std::vector<long double>(envelope_hz.size(), std::numeric_limits<long double>::infinity()),
                                     std::vector<long double>(envelope_hz.size(), -std::numeric_limits<long double>::infinity())});
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    auto work = [&](Envelope& envelope) {
        Search search = nominal_search;
        for (;;) {
            const std::size_t first = next.fetch_add(trials_a_turn);
            if (first >= count) return;
            for (std::size_t n = first; n < std::min(count, first + trials_a_turn); ++n) {
                Random random(run.seed, n);
                const Ladder trial = trial_ladder(nominal, run.tolerance, random);
                search.resonances_hz = resonances_hz(trial);
                const Response response(trial, run.losses);
                const Compliance c = compliance(response, req, search);
                found.met[n] = c.meets;
                found.ripple_db[n] = c.ripple_db;
                found.stop_min_db[n] = c.stop_min_db;
                for (std::size_t k = 0; k < envelope_hz.size(); ++k) {
                    const long double loss = bounded_loss_db(response, envelope_hz[k]);
                    envelope.low[k] = std::min(envelope.low[k], loss);
                    envelope.high[k] = std::max(envelope.high[k], loss);
                }
                if (trimmed) trimmed->judge(n, trial, search);
            }
            done += std::min(count, first + trials_a_turn) - first;
            if (threads == 1 && run.progress) run.progress(done, count);
        }
    };
    if (threads == 1) {
        work(envelopes.front());
    } else {
        std::vector<std::exception_ptr> failed(static_cast<std::size_t>(threads));
        std::vector<std::thread> pool;
        std::atomic<int> ended{0};
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&, t] {
                try {
                    work(envelopes[static_cast<std::size_t>(t)]);
                } catch (...) {
                    failed[static_cast<std::size_t>(t)] = std::current_exception();
                    next = count;  // the others stop too
                }
                ++ended;
            });
        // The caller's thread only watches: the count it reports is read, never waited on.
        if (run.progress) {
            while (ended < threads) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                run.progress(done, count);
            }
            run.progress(done, count);
        }
        for (std::thread& t : pool) t.join();
        for (const std::exception_ptr& e : failed)
            if (e) std::rethrow_exception(e);
    }

    y.met = static_cast<int>(std::count(found.met.begin(), found.met.end(), 1));
    if (trimmed) y.trimmed = trimmed->result();
    y.envelope_low_db = envelopes.front().low;
    y.envelope_high_db = envelopes.front().high;
    for (const Envelope& e : envelopes)
        for (std::size_t k = 0; k < envelope_hz.size(); ++k) {
            y.envelope_low_db[k] = std::min(y.envelope_low_db[k], e.low[k]);
            y.envelope_high_db[k] = std::max(y.envelope_high_db[k], e.high[k]);
        }
    if (count > 0) {
        y.ripple_db = {median(found.ripple_db), *std::max_element(found.ripple_db.begin(), found.ripple_db.end())};
        y.stop_min_db = {median(found.stop_min_db), *std::min_element(found.stop_min_db.begin(), found.stop_min_db.end())};
    }
    return y;
}

}  // namespace laddersim
