#include "laddersim/command_line.h"

#include <charconv>
#include <cmath>

namespace laddersim {

std::optional<long double> parse_frequency(std::string_view text) {
    if (text.size() >= 2 && text.substr(text.size() - 2) == "Hz") text.remove_suffix(2);
    struct Suffix {
        std::string_view symbol;
        long double factor;
    };
    static constexpr Suffix suffixes[] = {{"p", 1e-12L}, {"n", 1e-9L}, {"u", 1e-6L}, {"µ", 1e-6L},
                                          {"m", 1e-3L},  {"k", 1e3L},  {"M", 1e6L},  {"G", 1e9L}};
    long double factor = 1;
    for (const Suffix& s : suffixes)
        if (text.size() > s.symbol.size() && text.substr(text.size() - s.symbol.size()) == s.symbol) {
            factor = s.factor;
            text.remove_suffix(s.symbol.size());
            break;
        }
    // Digits, a point and an exponent only: no sign, no blank, no hexadecimal, no inf or nan.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        return std::nullopt;
    long double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v,
                                              std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    v *= factor;
    if (!std::isfinite(v) || !(v > 0) || !std::isnormal(v)) return std::nullopt;
    return v;
}

namespace {

// The options of the plots' view and of their data, kept apart from the others. True when
// `name` is one of them.
template <class Argument>
bool plot_option(const std::string& name, Argument argument, Options& o) {
    if (name == "--csv") {
        o.csv = argument();
        if (o.csv->empty()) throw UsageError("--csv needs a file name");
    } else if (name == "--from" || name == "--to") {
        const std::string s = argument();
        const auto f = parse_frequency(s);
        if (!f) throw UsageError(name + " takes a frequency such as 200, 10k or 1.5M, not '" + s + "'");
        (name == "--from" ? o.view.from_hz : o.view.to_hz) = *f;
    } else if (name == "--points") {
        const std::string s = argument();
        int n = 0;
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (s.empty() || error != std::errc() || end != s.data() + s.size() || n < 2 || n > 100000)
            throw UsageError("--points takes a whole number from 2 to 100000, not '" + s + "'");
        o.view.points = n;
    } else {
        return false;
    }
    return true;
}

void check_plot_options(const Options& o) {
    if (o.view.from_hz && o.view.to_hz && *o.view.from_hz >= *o.view.to_hz)
        throw UsageError("--from must lie below --to");
}

}  // namespace

const char* const version_text = "laddersim (lcladder) " LCLADDER_VERSION "\n";

const char* const usage_text =
    "usage: laddersim [options] [FILE]\n"
    "Read a saved session of cauerdsn, eqriplp or bwlp from FILE or standard input, rebuild\n"
    "every ladder report in it, and print what its response measures beside what the report\n"
    "claims.\n"
    "\n"
    "  --plot            also print a text plot of the loss against frequency\n"
    "  --svg FILE        write the loss and group delay plot as an SVG file\n"
    "  --spice FILE      write an ngspice netlist with an .ac analysis\n"
    "  --series SERIES   round every inductor and capacitor to E12, E24 or E96 and show the\n"
    "                    response with the rounded parts beside the exact one\n"
    "  --design N        take only the Nth report of the session\n"
    "  --csv FILE        write the data behind the plots: loss and delay at each frequency\n"
    "  --from F, --to F  the frequencies the plots cover, in Hz: 200, 10k, 1.5M\n"
    "  --points N        how many frequencies the plots sample, from 2 to 100000 (601)\n"
    "  -h, --help        show this text\n"
    "  --version         show the version\n"
    "\n"
    "FILE - reads standard input. With several designs, output FILE names are numbered:\n"
    "out.cir becomes out-1.cir, out-2.cir; the files of a run are written all or none.\n"
    "Exit status: 0 when every figure agrees with its report and every ladder can be built;\n"
    "1 when a figure differs or a ladder has a negative part; 2 on bad input (a line that\n"
    "cannot be read, a value that cannot be simulated) or a file that cannot be written.\n";

Options parse_command_line(const std::vector<std::string>& args) {
    Options o;
    bool only_files = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        if (only_files || a == "-" || a.empty() || a[0] != '-') {
            if (o.input) throw UsageError("more than one input file ('" + *o.input + "', '" + a + "')");
            o.input = a;
            continue;
        }
        if (a == "--") {
            only_files = true;
            continue;
        }
        std::optional<std::string> attached;
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        auto argument = [&]() -> std::string {
            if (attached) return *attached;
            if (i + 1 >= args.size()) throw UsageError(a + " needs an argument");
            return args[++i];
        };
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            if (attached) throw UsageError("--version takes no argument");
            o.version = true;
        } else if (a == "--plot") {
            if (attached) throw UsageError("--plot takes no argument");
            o.plot = true;
        } else if (a == "--svg") {
            o.svg = argument();
            if (o.svg->empty()) throw UsageError("--svg needs a file name");
        } else if (a == "--spice") {
            o.spice = argument();
            if (o.spice->empty()) throw UsageError("--spice needs a file name");
        } else if (a == "--series") {
            const std::string s = argument();
            o.series = series_named(s);
            if (!o.series) throw UsageError("--series takes E12, E24 or E96, not '" + s + "'");
        } else if (a == "--design") {
            const std::string s = argument();
            std::size_t used = 0;
            int n = 0;
            try {
                n = std::stoi(s, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != s.size() || s.empty() || n < 1)
                throw UsageError("--design takes a whole number from 1, not '" + s + "'");
            o.design = n;
        } else if (!plot_option(a, argument, o)) {
            throw UsageError("unknown option '" + args[i] + "'");
        }
    }
    check_plot_options(o);
    return o;
}

}  // namespace laddersim
