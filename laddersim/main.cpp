// laddersim: rebuild the ladders of a saved session, check them against their reports, plot
// them and export them to SPICE.

#include <sys/stat.h>
#include <unistd.h>

#include <ext/stdio_filebuf.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstring>
#include <functional>
#include <fstream>
#include <iostream>
#include <sstream>

#include "laddersim/command_line.h"
#include "laddersim/design_views.h"
#include "laddersim/designed.h"
#include "laddersim/analysis/analysis.h"
#include "laddersim/analysis/faults.h"
#include "laddersim/analysis/transformed_design.h"
#include "laddersim/design/rounding.h"
#include "laddersim/measured/touchstone_reader.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/fit_report.h"
#include "laddersim/rendering/mark_figures.h"
#include "laddersim/rendering/measured_plot.h"
#include "laddersim/rendering/trim_report.h"
#include "laddersim/rendering/csv.h"
#include "laddersim/rendering/netlist.h"
#include "laddersim/rendering/output_file.h"
#include "laddersim/rendering/parts_list.h"
#include "laddersim/rendering/plot.h"
#include "laddersim/rendering/plot_text.h"
#include "laddersim/rendering/dissipation_report.h"
#include "laddersim/rendering/requirement_report.h"
#include "laddersim/rendering/rounded_parts.h"
#include "laddersim/rendering/sensitivity_report.h"
#include "laddersim/rendering/touchstone.h"
#include "laddersim/rendering/yield_report.h"
#include "laddersim/rendering/svg.h"
#include "laddersim/rendering/table.h"
#include "laddersim/reading/session.h"

namespace {

// The Touchstone version asked for; 1, which every reader takes, by default.
laddersim::TouchstoneVersion touchstone_version(const laddersim::RealPartsOptions& real) {
    return static_cast<laddersim::TouchstoneVersion>(real.touchstone_version.value_or(1));
}

// The exit statuses, as the usage text and the manual page give them.
constexpr int passes = 0;
constexpr int does_not_pass = 1;  // a figure differs, or a ladder cannot be built
constexpr int bad_input = 2;      // and a file that cannot be written

// A design that ends the run: its message is out, and no file is written.
struct RunStops {};

// A tolerance run that takes a while says how far it has got, on the terminal's error stream
// only (a pipe or a file gets the table alone): after half a second, at most five times a
// second, and the line is cleared when the trials are done.
std::function<void(std::size_t, std::size_t)> trials_progress() {
    using clock = std::chrono::steady_clock;
    return [start = clock::now(), last = clock::time_point{}, shown = false](std::size_t done,
                                                                              std::size_t total) mutable {
        const clock::time_point now = clock::now();
        if (done >= total) {
            if (shown) std::cerr << "\r\033[K" << std::flush;
            shown = false;
            return;
        }
        if (now - start < std::chrono::milliseconds(500) || now - last < std::chrono::milliseconds(200)) return;
        last = now;
        shown = true;
        std::cerr << "\rladdersim: " << done << " of " << total << " trials" << std::flush;
    };
}

// What the command line asks of the analysis of design n, with the measured filter if any.
// Throws RunStops when --trim names what the design does not have.
laddersim::Asked asked_of(const laddersim::Options& o, const laddersim::Design& d, int n,
                          const laddersim::Measurement* measured) {
    using namespace laddersim;
    const RealPartsOptions& real = o.real;
    Asked asked;
    asked.series = o.series;
    asked.losses = real.losses;
    asked.limits = real.limits;
    if (real.tolerance) {
        asked.trials = TrialRun{*real.tolerance, real.losses, real.trials.value_or(RealPartsOptions::default_trials),
                                real.seed.value_or(1)};
        if (::isatty(STDERR_FILENO)) asked.trials->progress = trials_progress();
        // The band of the trials' loss, where the plots draw it.
        if (o.plot || o.svg || o.csv) asked.envelope_hz = envelope_sweep(d, o.view);
        if (real.trim) {
            // Refused here, on the printed ladder: the built one has its names and resonators.
            try {
                trim_plan(d.ladder, *real.trim, n);
            } catch (const UsageError& e) {
                std::cerr << "laddersim: " << e.what() << "\n";
                throw RunStops{};
            }
            asked.trim = [request = *real.trim, n](const Ladder& built) { return trim_plan(built, request, n); };
        }
    }
    asked.sensitivity = real.sensitivity;
    asked.measured = measured;
    asked.fit_q = real.fit_q;
    asked.traces = o.plot || o.svg || o.csv;
    if (!o.view.marks_hz.empty()) {
        // A mark stands within the plot, where its figures are the curves' values.
        const Span view = view_span(d, o.view);
        for (std::size_t k = 0; k < o.view.marks_hz.size(); ++k)
            if (o.view.marks_hz[k] < view.lo_hz || o.view.marks_hz[k] > view.hi_hz) {
                const FrequencyUnit unit = frequency_unit(d);
                std::cerr << "laddersim: --mark " << o.marks_given[k] << ": design " << n << "'s plot runs from "
                          << unit.text(view.lo_hz) << " to " << unit.text(view.hi_hz)
                          << " (--from and --to move it)\n";
                throw RunStops{};
            }
        asked.marks_hz = o.view.marks_hz;
        asked.phase_from_hz = view.lo_hz;
    }
    if (real.touchstone)
        asked.s_parameters = SParameterRequest{view_sweep(d, o.view), port2_to_load(touchstone_version(real))};
    asked.step = o.views.step || o.views.step_csv || o.views.step_svg;
    if (o.views.smith) asked.reflection_hz = view_sweep(d, o.view);
    return asked;
}

// Design n's analysis as the command line asks to see it: the table and the reports to
// `out`, the plots and the other files staged in `files`; a design made from requirements
// with what its design says.
void render(const laddersim::Options& o, const laddersim::Design& d, int n,
            const laddersim::synthesis::Designed* designed, const laddersim::Asked& asked,
            const laddersim::Analysis& a, laddersim::OutputFiles& files, std::ostream& out) {
    using namespace laddersim;
    const std::string series = o.series ? std::string(series_name(*o.series)) : "";
    const RealPartsOptions& real = o.real;
    print_figure_table(out, d, n, a);
    if (designed) print_designed(out, *designed, d);
    print_requirement(out, d, a);
    // A session's report printed its own ladder; a transformed or designed one has its parts here.
    if (d.map.transformed() || designed) print_transform_report(out, d);
    if (a.rounding) {
        print_rounded_table(out, a.figures, series);
        print_rounded_parts(out, d, a, *o.series);
    }
    // The parts one builds with: the rounded ones when a series is asked for.
    const char* built_series = a.rounding ? series.c_str() : nullptr;
    const Ladder& built = built_ladder(d, a);
    if (a.dissipation) print_dissipation(out, d, real.losses, *a.dissipation, built_series);
    if (a.yield) print_yield(out, d, *a.yield, *asked.trials, a.requirement, built_series);
    if (a.trim) print_trimmed_yield(out, d, built, *a.yield, *a.trim);
    if (a.sensitivity) print_sensitivity(out, d, *a.sensitivity);
    if (a.fit) print_fit(out, d, built, *asked.measured, *real.measured, *a.fit);
    // The page promises the return loss, S11 and VSWR only between two resistors: an open end
    // or an ideal source says so rather than leave the trace out without a word. (The ladder's
    // load, not the claimed one, which a designed ladder with a flat loss leaves unclaimed.)
    const char* unmatched = !d.ladder.load_r ? "the load is open" : d.ladder.source_r.v == 0 ? "the source is ideal" : nullptr;
    if (unmatched && real.return_loss)
        out << "\n  --return-loss: " << unmatched << ", so the ladder has no return loss to draw\n";
    for (const auto& [q, word] : {std::pair{Quantity::s11, "s11"}, std::pair{Quantity::vswr, "vswr"}})
        if (unmatched && std::find(o.view.shown.begin(), o.view.shown.end(), q) != o.view.shown.end())
            out << "\n  --show " << word << ": " << unmatched << ", so the ladder has no " << (q == Quantity::s11 ? "S11" : "VSWR")
                << " to draw\n";
    print_mark_figures(out, d, a);
    if (o.plot || o.svg || o.csv) {
        // One plot for all three, so that the CSV holds the numbers the pictures show.
        Plot plot = design_plot(d, n, o.view, a, real.return_loss);
        if (a.measured) add_measured_curves(plot, *a.measured, real.return_loss);
        if (o.plot) print_text_plot(out, plot, "design " + std::to_string(n), o.view.shown_asked);
        if (o.svg) files.add(*o.svg, n, svg_of(plot));
        if (o.csv) files.add(*o.csv, n, csv_of(plot));
    }
    if (o.spice) files.add(*o.spice, n, spice_netlist(d, n, built, built_series, real.losses));
    if (real.touchstone)
        files.add(*real.touchstone, n,
                  touchstone_file(d, n, built, real.losses, built_series, *a.s_parameters, touchstone_version(real)));
    add_views(o, d, n, a, out, files);
}

// One design of the session, numbered n from 1: its table and text to `out`, its files staged
// in `files`. `name` is the input's, for the messages; `designed`, what a ladder designed from
// requirements was designed as; `measured`, the filter measured. Returns its status; throws
// RunStops.
int check_design(const laddersim::Options& o, laddersim::Design& d, int n, const std::string& name,
                 laddersim::OutputFiles& files, std::ostream& out,
                 const laddersim::synthesis::Designed* designed = nullptr,
                 const laddersim::Measurement* measured = nullptr) {
    using namespace laddersim;
    if (o.transform_request) {
        const TransformRequest& t = *o.transform_request;
        try {
            // A designed ladder's band is mapped as its synthesis mapped the stop edges.
            const std::optional<long double> edge =
                designed && designed->band ? std::optional(designed->band->fc_hz) : std::nullopt;
            d = transformed_design(d, t.kind, t.f1_hz, t.f2_hz, t.coupled_l_h, edge);
        } catch (const TransformError& e) {
            std::cerr << "laddersim: design " << n << " (" << origin_text(d) << "): " << e.what() << "\n";
            throw RunStops{};
        }
    }
    // A value the engine cannot take: the design is named, and gets no verdict.
    if (const auto faults = simulation_faults(d); !faults.empty()) {
        print_design_heading(out, d, n);
        for (const Fault& f : faults) {
            // A value too large to hold has no digits to show: its reason says so.
            // Built by appending: GCC 12 warns falsely on " " + std::string.
            std::string value;
            if (std::isfinite(f.value)) value.append(" ").append(format_number(f.value, 5));
            out << "  not simulated: the " << f.what << value << " at line " << f.line << ' '
                << f.reason << "; no verdict\n";
            std::cerr << "laddersim: " << name << ':' << f.line << ": design " << n << ": the "
                      << f.what << value << ' ' << f.reason << ": it cannot be simulated\n";
        }
        return bad_input;
    }
    const Asked asked = asked_of(o, d, n, measured);
    std::optional<Analysis> analysed;
    try {
        analysed = analyse(d, asked);
    } catch (const StepRefused& e) {
        std::cerr << "laddersim: design " << n << " (" << origin_text(d) << "): " << e.what() << "\n";
        throw RunStops{};
    }
    const Analysis& a = *analysed;
    render(o, d, n, designed, asked, a, files, out);
    return a.passes() ? passes : does_not_pass;
}

// Every output option of the table names a file of its own: standard output carries the
// table, and a file that is the input (`input`, "-" for standard input, called `name`) or
// another output's would be lost. The message of the first clash; empty when there is none.
std::optional<std::string> output_clash(const laddersim::Options& o, const std::string& input,
                                        const std::string& name) {
    using laddersim::same_file;
    const std::vector<laddersim::OutputOption> outputs = laddersim::output_options(o);
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const std::string& path = outputs[k].file;
        const std::string named = std::string(outputs[k].option) + ' ' + path + ": ";
        if (path == "-") return named + "an output goes to a file; standard output carries the table";
        if (same_file(path, input)) return named + "it is the input " + name + "; every output needs a file of its own";
        if (o.real.measured && same_file(path, *o.real.measured))
            return named + "it is the measured file; every output needs a file of its own";
        for (std::size_t j = 0; j < k; ++j)
            if (same_file(path, outputs[j].file))
                return named + "it is the file of " + std::string(outputs[j].option) +
                       "; every output needs a file of its own";
    }
    return std::nullopt;
}

// A design's text on standard output at once, so that a long session shows design by design;
// false, said, when it cannot be written.
bool shown(const std::ostringstream& out) {
    std::cout << out.str();
    std::cout.flush();
    if (std::cout) return true;
    std::cerr << "laddersim: cannot write the table to standard output\n";
    return false;
}

// A file opened to be read, or why not: it is not there, is a directory, or cannot be read;
// errno says more of the first and the last.
enum class Opened { yes, missing, directory, unreadable };
Opened open_to_read(const std::string& path, std::ifstream& in) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Opened::missing;
    if (S_ISDIR(st.st_mode)) return Opened::directory;
    in.open(path, std::ios::binary);
    return in ? Opened::yes : Opened::unreadable;
}

// A message about a file, at its line when there is one: "laddersim: s.txt:12: ...".
void say(const std::string& file, int line, const std::string& what) {
    std::cerr << "laddersim: " << file;
    if (line) std::cerr << ':' << line;
    std::cerr << ": " << what << "\n";
}

// The measured filter --measured names, read before any design is worked on: a bad file stops
// the run with its message, and false.
bool read_measured(const laddersim::Options& o, std::optional<laddersim::Measurement>& measured) {
    using namespace laddersim;
    if (!o.real.measured) return true;
    const std::string& m = *o.real.measured;
    std::ifstream in;
    if (const Opened opened = open_to_read(m, in); opened != Opened::yes) {
        std::cerr << "laddersim: --measured " << m << ": cannot read: "
                  << (opened == Opened::directory ? "is a directory" : std::strerror(errno)) << "\n";
        return false;
    }
    try {
        measured = read_touchstone(in, m);
    } catch (const MeasuredFileError& e) {
        say(m, e.line, e.what());
        return false;
    }
    return true;
}

// What every run checks before it works on a design: no output is the input (`input`, "-"
// for standard input, called `name`), another output or standard output, and the measured
// filter, if any, is read. False, said, when the run cannot go on.
bool ready(const laddersim::Options& o, const std::string& input, const std::string& name,
           std::optional<laddersim::Measurement>& measured) {
    if (const std::optional<std::string> clash = output_clash(o, input, name)) {
        std::cerr << "laddersim: " << *clash << "\n";
        return false;
    }
    return read_measured(o, measured);
}

// The designs of a run, worked on by `designs`, which returns the run's status: what goes
// wrong on the way ends the run with its message and bad input, and leaves no file written.
template <class Designs>
int guarded(const std::string& name, Designs&& designs) {
    using namespace laddersim;
    try {
        return designs();
    } catch (const InputError& e) {
        say(name, e.line, e.what());
    } catch (const WriteError& e) {
        std::cerr << "laddersim: cannot write " << e.what() << "\n";
    } catch (const RunStops&) {
    }
    return bad_input;
}

// A ladder designed from requirements, checked and written as a session's one design is.
int design_from_requirements(const laddersim::Options& o) {
    using namespace laddersim;
    synthesis::Designed designed;
    try {
        designed = synthesis::design(*o.requirements);
    } catch (const synthesis::RequirementError& e) {
        using W = synthesis::RequirementError::Which;
        const char* option = "--order";
        switch (e.which) {
        case W::order: option = "--order"; break;
        case W::stop_edge: option = "--stop-edge"; break;
        case W::stop_min: option = "--stop-min"; break;
        case W::load: option = o.load_from_ohms ? "--ohms" : "--load-ohms"; break;
        case W::form: option = "--first"; break;
        }
        std::cerr << "laddersim: " << option << ": " << e.what() << "\n";
        return bad_input;
    }
    const std::string name = "the requirements";
    std::optional<Measurement> measured;
    if (!ready(o, "", name, measured)) return bad_input;
    Design d = design_of(designed, *o.requirements);
    OutputFiles files;
    std::ostringstream out;
    return guarded(name, [&] {
        const int status = check_design(o, d, 1, name, files, out, &designed, measured ? &*measured : nullptr);
        if (!shown(out)) return bad_input;
        files.commit(false);
        return status;
    });
}

int run(int argc, char** argv) {
    using namespace laddersim;
    Options o;
    try {
        o = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "laddersim: " << e.what() << " (laddersim --help lists the options)\n";
        return bad_input;
    }
    if (o.help) {
        std::cout << usage_text();
        return passes;
    }
    if (o.version) {
        std::cout << version_text;
        return passes;
    }

    if (o.requirements) return design_from_requirements(o);

    const bool from_stdin = !o.input || *o.input == "-";
    // Without a file, a terminal on standard input means nobody is about to pipe a session
    // in: say how to use the command rather than wait in silence.
    if (!o.input && ::isatty(STDIN_FILENO)) {
        std::cerr << usage_text();
        return bad_input;
    }
    const std::string name = from_stdin ? "stdin" : *o.input;
    std::ifstream file;
    // Standard input is read through a file buffer of its own, as a named file is: the
    // streams stay synchronised with stdio, since unsynchronising them made six stream
    // buffers (three of wide characters) at every start, where only one is ever read.
    std::optional<__gnu_cxx::stdio_filebuf<char>> stdin_buffer;
    std::istream stdin_stream(nullptr);
    if (from_stdin) {
        stdin_buffer.emplace(stdin, std::ios::in);
        stdin_stream.rdbuf(&*stdin_buffer);
    } else {
        switch (open_to_read(*o.input, file)) {
        case Opened::yes: break;
        case Opened::missing: say(name, 0, std::string("cannot open: ") + std::strerror(errno)); return bad_input;
        case Opened::directory: say(name, 0, "is a directory, not a saved session"); return bad_input;
        case Opened::unreadable: say(name, 0, std::string("cannot read: ") + std::strerror(errno)); return bad_input;
        }
    }
    const std::string input = from_stdin ? "-" : *o.input;
    std::optional<Measurement> measured;
    if (!ready(o, input, name, measured)) return bad_input;

    // Each design is printed as soon as it is read and checked, and its files are staged; the
    // files are renamed into place together at the end, when the run has gone well.
    OutputFiles files;
    return guarded(name, [&] {
        int status = passes;
        int count = 0;
        bool printed = false;
        SessionReader reader(from_stdin ? stdin_stream : file);
        while (std::optional<Design> d = reader.next()) {
            ++count;
            if (o.design && count != *o.design) continue;
            std::ostringstream out;
            if (printed) out << "\n";
            printed = true;
            status = std::max(status, check_design(o, *d, count, name, files, out, nullptr, measured ? &*measured : nullptr));
            if (!shown(out)) return bad_input;
        }
        if (count == 0) {
            say(name, 0, "no ladder report of cauerdsn, eqriplp or bwlp found");
            return bad_input;
        }
        if (o.design && *o.design > count) {
            std::cerr << "laddersim: --design " << *o.design << ": " << name << " holds " << count
                      << " ladder report" << (count == 1 ? "" : "s") << "\n";
            return bad_input;
        }
        std::vector<std::string> inputs{input};
        if (o.real.measured) inputs.push_back(*o.real.measured);
        files.commit(!o.design && count > 1, inputs);
        return status;
    });
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away (laddersim ... | head) ends the run as a failed write, which
    // removes the run's staged files, rather than killing it with them left behind.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "laddersim: " << e.what() << "\n";
        return bad_input;
    }
}
