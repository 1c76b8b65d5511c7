/*
 * Turns one analysed design into the views the options ask for. The step figures are printed to
 * the stream, and every other view is built as text and added to the output files under its own
 * path with the design's number.
 */
#include "laddersim/design_views.h"

#include "laddersim/rendering/bom.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/netlist.h"
#include "laddersim/rendering/schematic.h"
#include "laddersim/rendering/smith.h"
#include "laddersim/rendering/step_plot.h"
#include "laddersim/rendering/svg.h"
#include "laddersim/rendering/time_response.h"

namespace laddersim {

void add_views(const Options& o, const Design& d, int n, const Analysis& a, std::ostream& out, OutputFiles& files) {
    const ViewOptions& views = o.views;
    const Ladder& built = built_ladder(d, a);
    const Rounding* rounding = a.rounding ? &*a.rounding : nullptr;
    const std::string series = o.series ? std::string(series_name(*o.series)) : "";
    // Points into series, which must stay alive and unchanged while this is used; null when the
    // analysis holds no rounding, even if a series was named.
    const char* rounded = rounding ? series.c_str() : nullptr;
    auto add = [&](const std::string& path, const std::string& text) { files.add(path, n, text); };
    std::string title = "design " + std::to_string(n) + ": " + describe(d);
    if (rounded) title += ", parts rounded to " + series;

    if (views.schematic) add(*views.schematic, schematic_svg(title, built));
    if (views.bom) add(*views.bom, bom_csv(d.ladder, rounding, o.real.losses, o.real.tolerance, series));
    if (views.subckt) add(*views.subckt, spice_subckt(d, n, built, rounded, o.real.losses));
    // The step views and the Smith chart dereference their results untested, so the analysis must
    // hold each one whose view is asked for.
    if (views.step) print_step_figures(out, *a.step);
    if (views.step_csv) add(*views.step_csv, step_csv(*a.step));
    if (views.step_svg) add(*views.step_svg, svg_of(step_plot(title + ", step and impulse response", *a.step)));
    if (views.smith) add(*views.smith, smith_svg(title + ", S11", *a.reflection, a.requirement.pass));
}

}  // namespace laddersim
