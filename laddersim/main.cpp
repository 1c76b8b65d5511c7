// laddersim: rebuild the ladders of a saved session, check them against their reports, plot
// them and export them to SPICE.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "laddersim/command_line.h"
#include "laddersim/figures/figures.h"
#include "laddersim/ladder/rounding.h"
#include "laddersim/output/netlist.h"
#include "laddersim/output/output_file.h"
#include "laddersim/output/csv.h"
#include "laddersim/output/plot.h"
#include "laddersim/output/plot_text.h"
#include "laddersim/output/svg.h"
#include "laddersim/output/table.h"
#include "laddersim/session/session.h"

namespace {

constexpr int bad_input = 2;
constexpr int figure_differs = 1;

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
        std::cout << usage_text;
        return 0;
    }

    const bool from_stdin = !o.input || *o.input == "-";
    const std::string name = from_stdin ? "stdin" : *o.input;
    std::ifstream file;
    if (!from_stdin) {
        file.open(*o.input, std::ios::binary);
        if (!file) {
            std::cerr << "laddersim: " << name << ": " << std::strerror(errno) << "\n";
            return bad_input;
        }
    }
    std::vector<Design> designs;
    try {
        designs = read_session(from_stdin ? std::cin : file);
    } catch (const InputError& e) {
        std::cerr << "laddersim: " << name << ':' << e.line << ": " << e.what() << "\n";
        return bad_input;
    }
    if (designs.empty()) {
        std::cerr << "laddersim: " << name << ": no ladder report of cauerdsn, eqriplp or bwlp found\n";
        return bad_input;
    }
    if (o.design && *o.design > static_cast<int>(designs.size())) {
        std::cerr << "laddersim: --design " << *o.design << ": " << name << " holds "
                  << designs.size() << " ladder report" << (designs.size() == 1 ? "" : "s") << "\n";
        return bad_input;
    }

    // Every output is made before any file is written: a failure leaves no file behind.
    struct Output {
        std::string path, text;
    };
    std::vector<Output> files;
    std::ostringstream out;
    bool agree = true;
    const int first = o.design ? *o.design : 1;
    const int last = o.design ? *o.design : static_cast<int>(designs.size());
    const bool numbered = first != last;
    const std::string series = o.series ? std::string(series_name(*o.series)) : "";
    for (int n = first; n <= last; ++n) {
        const Design& d = designs[static_cast<std::size_t>(n - 1)];
        std::optional<Ladder> rounded;
        if (o.series) rounded = rounded_ladder(d.ladder, *o.series);
        const Ladder* r = rounded ? &*rounded : nullptr;
        const std::vector<Figure> figures = measure_figures(d, r);
        agree = agree && all_agree(figures);
        if (n != first) out << "\n";
        print_figure_table(out, d, n, figures);
        if (r) print_rounded_table(out, figures, series);
        if (o.plot || o.svg || o.csv) {
            // One plot for all three, so that the CSV holds the numbers the pictures show.
            const Plot plot = design_plot(d, n, o.view, r, series);
            if (o.plot) print_text_plot(out, plot, "design " + std::to_string(n));
            if (o.svg) files.push_back({numbered ? numbered_name(*o.svg, n) : *o.svg, svg_of(plot)});
            if (o.csv) files.push_back({numbered ? numbered_name(*o.csv, n) : *o.csv, csv_of(plot)});
        }
        if (o.spice)
            files.push_back({numbered ? numbered_name(*o.spice, n) : *o.spice,
                             spice_netlist(d, n, r ? *r : d.ladder, r ? series.c_str() : nullptr)});
    }
    for (const Output& f : files) {
        try {
            write_whole_file(f.path, f.text);
        } catch (const std::exception& e) {
            std::cerr << "laddersim: cannot write " << e.what() << "\n";
            return bad_input;
        }
    }
    std::cout << out.str();
    std::cout.flush();
    return agree ? 0 : figure_differs;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "laddersim: " << e.what() << "\n";
        return bad_input;
    }
}
