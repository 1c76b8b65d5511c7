/*
 * Draws the chart by turning impedances and S11 samples into points of the unit disc, which Chart
 * then scales to the picture. Shapes gather in one stream and text in another, joined at the end
 * so that labels lie over every line. Within the shapes the order of writing is the order of
 * stacking: grid, trace, pass band, edge rings, legend swatches. The legend comes last because its
 * entries move the running height and may widen the picture, and both set the document's size.
 */
#include "laddersim/rendering/smith.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "laddersim/model/units.h"
#include "laddersim/rendering/svg_document.h"

namespace laddersim {

namespace {

constexpr double title_size = 13, label_size = 11, legend_size = 12;
constexpr double margin = 16, radius = 220;
constexpr double grid_values[] = {0.2, 0.5, 1, 2, 5};

// Maps the reflection plane to the picture: the centre is a reflection of 0 and the rim a
// magnitude of 1. The imaginary part is subtracted because SVG's y grows downwards, which puts
// positive reactance in the upper half.
struct Chart {
    double cx, cy;
    double x(double gr) const { return cx + radius * gr; }
    double y(double gi) const { return cy - radius * gi; }
    std::string point(std::complex<double> g) const { return svg_number(x(g.real())) + ',' + svg_number(y(g.imag())); }
};

// Takes an impedance already divided by the reference resistance: 0 gives -1 at the left end of
// the axis, 1 gives 0 at the centre.
std::complex<double> gamma_of(std::complex<double> z) { return (z - 1.0) / (z + 1.0); }

std::string tick_text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

std::string smith_svg(const std::string& title, const ReflectionTrace& trace, const std::vector<Band>& pass) {
    const std::vector<long double>& f_hz = trace.f_hz;
    const std::vector<long double>& edges = trace.edges_hz;
    const std::string reference =
        trace.to_load ? "the load resistance (the source is ideal)" : "the source resistance";
    // Both ends count as inside, so a sample lying exactly on a band edge belongs to the bold
    // stretch.
    auto in_pass = [&](long double f) {
        return std::any_of(pass.begin(), pass.end(), [&](const Band& b) { return f >= b.lo_hz && f <= b.hi_hz; });
    };
    // Keeps the order of the trace's samples: below, one index serves both a frequency and its
    // S11.
    std::vector<std::complex<double>> s11;
    for (const Complex& s : trace.s11) s11.emplace_back(static_cast<double>(s.real()), static_cast<double>(s.imag()));

    const double outside = 2 * label_size + 6;  // room for the reactance labels
    // The centre comes to x = 16 + 28 + 220 = 264 and y = 16 + 13 + 10 + 28 + 220 = 287.
    const Chart c{margin + outside + radius, margin + title_size + 10 + outside + radius};
    std::ostringstream g, t;
    svg_text(t, margin, margin + title_size, title, title_size, Anchor::start);

    // The grid: the rim, the real axis, circles of constant resistance, arcs of constant
    // reactance from the rim to the open-circuit point.
    g << "<g fill=\"none\" stroke=\"#b0b0b0\" stroke-width=\"0.8\">\n"
      << "<circle cx=\"" << svg_number(c.cx) << "\" cy=\"" << svg_number(c.cy) << "\" r=\"" << svg_number(radius) << "\"/>\n"
      << "<path d=\"M" << svg_number(c.x(-1)) << ' ' << svg_number(c.cy) << " L" << svg_number(c.x(1)) << ' '
      << svg_number(c.cy) << "\"/>\n";
    // Resistance r has its centre at r / (1 + r) and a radius of 1 / (1 + r), so every circle
    // touches the rim at the right end. For r = 1 that is a centre at 0.5 and a radius of 110 in
    // the picture.
    for (double r : grid_values)
        g << "<circle cx=\"" << svg_number(c.x(r / (1 + r))) << "\" cy=\"" << svg_number(c.cy) << "\" r=\""
          << svg_number(radius / (1 + r)) << "\"/>\n";
    for (double x : grid_values)
        for (double sign : {1.0, -1.0}) {
            g << "<polyline points=\"";
            for (int k = 0; k <= 200; ++k) {
                // The tangent spaces the points finely at small r, where the arc leaves the rim,
                // and in ever longer steps after: r is 0 at k = 0, about 0.2 at k = 100 and about
                // 2,000 at k = 200. 1.5707 lies just under half of pi, which keeps the last value
                // finite.
                const double r = std::tan(1.5707 * k / 200.0) * 0.2;  // 0 to far beyond the chart
                g << (k ? " " : "") << c.point(gamma_of({r, sign * x}));
            }
            g << "\"/>\n";
        }
    g << "</g>\n";

    // Resistance labels over the tops of their circles, away from the middle of the chart where
    // a matched pass band's S11 gathers (on the real axis the trace covered "1"), each on a
    // white ground so that a trace or an arc across it leaves it legible; reactance labels
    // outside the rim.
    auto grounded = [&](double x, double y, const std::string& text, Anchor a) {
        // The ground goes to the text stream just before its label; among the shapes, the trace
        // would be drawn over it.
        const Box b = text_box(text, label_size, x, y, a);
        t << "<rect x=\"" << svg_number(b.x0 - 1) << "\" y=\"" << svg_number(b.y0 - 1) << "\" width=\""
          << svg_number(b.x1 - b.x0 + 2) << "\" height=\"" << svg_number(b.y1 - b.y0 + 2)
          << "\" fill=\"white\" fill-opacity=\"0.85\"/>\n";
        svg_text(t, x, y, text, label_size, a);
    };
    for (double r : grid_values) grounded(c.x(r / (1 + r)), c.y(1 / (1 + r)) - 3, tick_text(r), Anchor::middle);
    grounded(c.x(-1) + 3, c.cy - 4, "0", Anchor::start);
    for (double x : grid_values)
        for (double sign : {1.0, -1.0}) {
            // A pure reactance reflects with magnitude 1, so its point is where the arc meets the
            // rim. +j1 gives an angle of 90 degrees, the top of the chart.
            const std::complex<double> at = gamma_of({0, sign * x});
            const double angle = std::arg(at);
            const double px = c.x(std::cos(angle)) + std::cos(angle) * 6;
            const double py = c.y(std::sin(angle)) - std::sin(angle) * 6;
            // Text runs away from the rim on either side and is centred near the top and bottom.
            // Reactance 2 has a cosine of 0.6 and starts at its point, 0.5 has -0.6 and ends
            // there, 1 has 0 and is centred.
            const Anchor a = std::cos(angle) > 0.2 ? Anchor::start : std::cos(angle) < -0.2 ? Anchor::end : Anchor::middle;
            // Text stands on its baseline, so a label in the lower half is moved down by about the
            // height of its letters to clear the rim.
            const double baseline = std::sin(angle) > 0 ? py : py + label_size * 0.8;
            svg_text(t, px, baseline, (sign > 0 ? "+j" : "-j") + tick_text(x), label_size, a);
        }

    // The trace, then the pass band bold over it, then its edges marked.
    g << "<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"1.5\" points=\"";
    for (std::size_t k = 0; k < s11.size(); ++k) g << (k ? " " : "") << c.point(s11[k]);
    g << "\"/>\n";
    // Each unbroken run of samples inside a band becomes a polyline of its own, so no bold line
    // bridges a stop band. The inner loop starts on a sample known to be inside and so moves k on.
    for (std::size_t k = 0; k < s11.size();) {
        if (!in_pass(f_hz[k])) {
            ++k;
            continue;
        }
        g << "<polyline fill=\"none\" stroke=\"#d04000\" stroke-width=\"3\" points=\"";
        for (bool first = true; k < s11.size() && in_pass(f_hz[k]); ++k, first = false)
            g << (first ? "" : " ") << c.point(s11[k]);
        g << "\"/>\n";
    }
    for (long double e : edges) {
        // Found by exact equality, so every edge frequency must itself be one of the samples.
        const std::size_t k = static_cast<std::size_t>(std::find(f_hz.begin(), f_hz.end(), e) - f_hz.begin());
        g << "<circle cx=\"" << svg_number(c.x(s11[k].real())) << "\" cy=\"" << svg_number(c.y(s11[k].imag()))
          << "\" r=\"4\" fill=\"white\" stroke=\"#d04000\" stroke-width=\"1.5\"/>\n";
    }

    // The legend: a swatch and a line each.
    double y = c.cy + radius + outside + 8;
    double width = std::max(2 * c.cx, 2 * margin + text_width(title, title_size));
    // Each call writes at the current y and then moves it down by 18, and widens the picture if
    // its text needs more room.
    auto entry = [&](const char* colour, double line_width, const std::string& text) {
        g << "<path d=\"M" << svg_number(margin) << ' ' << svg_number(y - 4) << " L" << svg_number(margin + 24) << ' '
          << svg_number(y - 4) << "\" stroke=\"" << colour << "\" stroke-width=\"" << svg_number(line_width) << "\"/>\n";
        svg_text(t, margin + 30, y, text, legend_size, Anchor::start);
        width = std::max(width, margin + 30 + text_width(text, legend_size) + margin);
        y += legend_size + 6;
    };
    if (!f_hz.empty())
        entry("#1f5fbf", 1.5, "S11 from " + engineering(f_hz.front(), "Hz", frequency_digits) + " to " +
                                  engineering(f_hz.back(), "Hz", frequency_digits) + ", referred to " + reference);
    for (const Band& b : pass) {
        // The legend mentions rings only for band ends present among the edges. A band from 0 to 1
        // kHz whose upper end alone is there reads as "pass band to" that frequency, "its edge
        // ringed".
        const auto ringed = std::count_if(edges.begin(), edges.end(), [&](long double e) { return e == b.lo_hz || e == b.hi_hz; });
        const std::string to = std::isinf(b.hi_hz) ? std::string("upwards") : "to " + engineering(b.hi_hz, "Hz", frequency_digits);
        entry("#d04000", 3, "pass band " + (b.lo_hz > 0 ? "from " + engineering(b.lo_hz, "Hz", frequency_digits) + ' ' : std::string("")) +
                                to + (ringed == 2 ? ", its edges ringed" : ringed == 1 ? ", its edge ringed" : ""));
    }
    return svg_document(width, y + margin, title, g.str() + t.str());
}

}  // namespace laddersim
