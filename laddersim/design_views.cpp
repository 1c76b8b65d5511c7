#include "laddersim/design_views.h"

#include <stdexcept>

#include "laddersim/engine/response.h"
#include "laddersim/engine/transient.h"
#include "laddersim/analysis/step_figures.h"
#include "laddersim/rendering/bom.h"
#include "laddersim/rendering/design_text.h"
#include "laddersim/rendering/netlist.h"
#include "laddersim/rendering/plot.h"
#include "laddersim/rendering/schematic.h"
#include "laddersim/rendering/smith.h"
#include "laddersim/rendering/time_response.h"

namespace laddersim {

void add_views(const Options& o, const ViewedDesign& v, std::ostream& out, OutputFiles& files) {
    const ViewOptions& views = o.views;
    const Design& d = v.design;
    const std::string series = o.series ? std::string(series_name(*o.series)) : "";
    const char* rounded = v.rounding ? series.c_str() : nullptr;
    auto add = [&](const std::string& path, const std::string& text) {
        files.add(path, v.number, text);
    };
    std::string title = "design " + std::to_string(v.number) + ": " + describe(d);
    if (rounded) title += ", parts rounded to " + series;

    if (views.schematic) add(*views.schematic, schematic_svg(title, v.built));
    if (views.bom) add(*views.bom, bom_csv(d.ladder, v.rounding, o.real.losses, o.real.tolerance, series));
    if (views.subckt) add(*views.subckt, spice_subckt(d, v.number, v.built, rounded, o.real.losses));
    if (views.step || views.step_csv) {
        try {
            const TimeResponse response(v.built, o.real.losses);
            if (views.step) print_step_figures(out, step_figures(response), response.losses_left_out());
            if (views.step_csv) add(*views.step_csv, step_csv(response));
        } catch (const std::domain_error& e) {
            throw std::runtime_error("design " + std::to_string(v.number) + " (report at line " +
                                     std::to_string(d.report_line) + "): " + e.what());
        }
    }
    if (views.smith) {
        // An ideal source has no resistance to refer S11 to: the load's is taken, as the
        // Touchstone file takes it.
        Ladder referred = v.built;
        const bool ideal_source = referred.source_r.v == 0 && referred.load_r;
        if (ideal_source) referred.source_r = *referred.load_r;
        add(*views.smith, smith_svg(title + ", S11", Response(referred, o.real.losses), view_sweep(d, o.view),
                                    v.requirement.pass,
                                    ideal_source ? "the load resistance (the source is ideal)" : "the source resistance"));
    }
}

}  // namespace laddersim
