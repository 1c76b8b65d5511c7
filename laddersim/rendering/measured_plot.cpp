#include "laddersim/rendering/measured_plot.h"

namespace laddersim {

namespace {

Curve measured_curve(const Analysis::MeasuredTrace& m, bool reflection, long double lo, long double hi) {
    Curve c{reflection ? "measured return loss" : "measured loss",
            reflection ? "measured_return_loss_dB" : "measured_loss_dB",
            {reflection ? "#8a6d2a" : "#b0309c", "5,3", 1.2}, Side::left, {}, {}, false};
    c.text_mark = reflection ? 'n' : 'm';
    const std::vector<long double>& db = reflection ? m.return_loss_db : m.loss_db;
    for (std::size_t k = 0; k < m.f_hz.size(); ++k) {
        if (m.f_hz[k] < lo || m.f_hz[k] > hi) continue;
        c.x.push_back(m.f_hz[k]);
        c.y.push_back(db[k]);
    }
    return c;
}

}  // namespace

void add_measured_curves(Plot& plot, const Analysis::MeasuredTrace& m, bool return_loss) {
    // On the panels of the quantities measured, wherever --show put them.
    std::vector<Panel*> panels{&plot.main};
    for (Panel& p : plot.below) panels.push_back(&p);
    for (Panel* p : panels) {
        if (p->y.name == "loss") p->curves.push_back(measured_curve(m, false, p->x.lo, p->x.hi));
        // The measured return loss beside the computed one, on its panel where there is one.
        if (return_loss && p->y.name == "return loss") p->curves.push_back(measured_curve(m, true, p->x.lo, p->x.hi));
        if (p->y.name == "S11") {
            Curve c = measured_curve(m, true, p->x.lo, p->x.hi);
            c.label = "measured S11";
            c.column = "measured_S11_dB";
            for (long double& v : c.y) v = -v;
            p->curves.push_back(std::move(c));
        }
    }
    for (Panel& p : plot.details) {
        Curve c = measured_curve(m, false, p.x.lo, p.x.hi);
        c.column.clear();  // the main panel's column holds every frequency
        p.curves.push_back(std::move(c));
    }
}

}  // namespace laddersim
