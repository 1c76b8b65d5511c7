#include "laddersim/command_line.h"

namespace laddersim {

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
    "  -h, --help        show this text\n"
    "\n"
    "With several designs, FILE names are numbered: out.cir becomes out-1.cir, out-2.cir.\n"
    "Exit status: 0 when every figure agrees with its report, 1 when one differs, 2 on bad\n"
    "input or a file that cannot be written.\n";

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
        } else {
            throw UsageError("unknown option '" + args[i] + "'");
        }
    }
    return o;
}

}  // namespace laddersim
