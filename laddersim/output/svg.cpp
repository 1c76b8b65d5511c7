/*
 * Builds an SVG document with loss and group delay over one logarithmic frequency axis. The span
 * and loss scale come from the same functions as the text plot, while the delay scale is found
 * here by sampling the exact ladder. Small mapping functions turn frequency, loss and delay into
 * pixels, and both the grid and the curves go through them. Elements are painted in document
 * order, so grid, band edges, dashed curves and exact curves are written from back to front.
 */
#include "laddersim/output/svg.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "laddersim/engine/response.h"
#include "laddersim/output/design_text.h"
#include "laddersim/output/plot.h"

namespace laddersim {

namespace {

// With the margins below, the plot area is 610 by 370 pixels.
constexpr int width = 760, height = 480;
constexpr int left = 70, right = 80, top = 50, bottom = 60;
constexpr int samples = 600;

std::string fixed(long double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1Lf", v);
    return buf;
}

}  // namespace

std::string svg_plot(const Design& d, int number, const Ladder* rounded, const char* series_name) {
    const Span span = frequency_span(d);
    const LossScale scale = loss_scale(d);
    const long double ratio = std::log(span.hi_hz / span.lo_hz);
    const long double pw = width - left - right, ph = height - top - bottom;
    auto x_of = [&](long double f) { return left + pw * std::log(f / span.lo_hz) / ratio; };
    auto y_of_loss = [&](long double db) {
        // SVG's y grows downwards, and so does loss here: a loss halfway down the scale lands at
        // 50 + 185 = 235. Clamping puts a pole's infinite loss on the bottom edge, and NaN is sent
        // there too.
        const long double t = (db - scale.top_db) / (scale.bottom_db - scale.top_db);
        return top + ph * std::clamp(std::isnan(t) ? 1.0L : t, 0.0L, 1.0L);
    };
    // Equal steps in k are equal frequency ratios, so the samples are evenly spaced in pixels; k =
    // 0 gives lo_hz and k = samples gives hi_hz.
    auto f_at = [&](int k) { return span.lo_hz * std::exp(ratio * k / samples); };

    // The delay scale covers the pass band and the transition, not the spikes of the stop band.
    long double delay_max = 0;
    const Response exact(d.ladder);
    for (int k = 0; k <= samples; ++k) {
        const long double f = f_at(k);
        // Everything on the pass-band side of the stop edge counts, which is above it for a
        // high-pass design and below it otherwise.
        const bool passing = d.high_pass ? f >= d.stop_edge_hz : f <= d.stop_edge_hz;
        const long double t = exact.group_delay_s(f);
        if (passing && std::isfinite(t)) delay_max = std::max(delay_max, t);
    }
    // A quarter of headroom above the peak: 0.8 ms gives a scale of 1 ms. The fallback of 1 avoids
    // dividing by zero when no positive delay was found.
    delay_max = delay_max > 0 ? delay_max * 1.25L : 1;
    auto y_of_delay = [&](long double t) {
        // Delay grows upwards, opposite to loss, hence 1 minus the fraction. A delay that is not
        // finite is drawn on the bottom edge.
        return top + ph * (1 - std::clamp(std::isfinite(t) ? t / delay_max : 0.0L, 0.0L, 1.0L));
    };

    const FrequencyUnit unit = frequency_unit(d);
    const char* f_unit = unit.name;
    const long double f_shown = unit.per_hz;
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<title>laddersim design " << number << ": " << describe(d) << "</title>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << left << "\" y=\"24\" font-size=\"14\">Design " << number << ": "
      << describe(d) << "</text>\n";

    // Grid and axes.
    s << "<g stroke=\"#ddd\" fill=\"none\">\n";
    // Lines at 1 to 9 times each decade, with the decades darker. The first decade may start below
    // the span, so the range is checked for each line.
    for (long double d10 = std::pow(10.0L, std::floor(std::log10(span.lo_hz))); d10 <= span.hi_hz; d10 *= 10)
        for (int m = 1; m <= 9; ++m) {
            const long double f = m * d10;
            // The relative tolerance keeps lines that lie on the ends of the span but miss them by
            // rounding.
            if (f < span.lo_hz * (1 - 1e-9L) || f > span.hi_hz * (1 + 1e-9L)) continue;
            s << "<line x1=\"" << fixed(x_of(f)) << "\" y1=\"" << top << "\" x2=\"" << fixed(x_of(f))
              << "\" y2=\"" << top + ph << "\"" << (m == 1 ? " stroke=\"#bbb\"" : "") << "/>\n";
        }
    // Eight equal intervals: a scale of 80 dB gets a line every 10 dB.
    const long double db_step = (scale.bottom_db - scale.top_db) / 8;
    for (int k = 0; k <= 8; ++k)
        s << "<line x1=\"" << left << "\" y1=\"" << fixed(top + ph * k / 8) << "\" x2=\""
          << left + pw << "\" y2=\"" << fixed(top + ph * k / 8) << "\"/>\n";
    s << "</g>\n<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << pw << "\" height=\""
      << ph << "\" fill=\"none\" stroke=\"black\"/>\n";
    s << "<g text-anchor=\"middle\">\n";
    // The same walk as for the grid, but labelled at 1, 2 and 5 alone so that the numbers have
    // room.
    for (long double d10 = std::pow(10.0L, std::floor(std::log10(span.lo_hz))); d10 <= span.hi_hz; d10 *= 10)
        for (long double m : {1.0L, 2.0L, 5.0L}) {
            const long double f = m * d10;
            if (f < span.lo_hz * (1 - 1e-9L) || f > span.hi_hz * (1 + 1e-9L)) continue;
            s << "<text x=\"" << fixed(x_of(f)) << "\" y=\"" << top + ph + 18 << "\">"
              << format_number(f * f_shown, 4) << "</text>\n";
        }
    s << "<text x=\"" << fixed(left + pw / 2) << "\" y=\"" << height - 18 << "\">frequency, "
      << f_unit << "</text>\n</g>\n";
    s << "<g text-anchor=\"end\" fill=\"#1f4e9c\">\n";
    // The 4 pixels move the baseline down, so that the text sits level with its grid line.
    for (int k = 0; k <= 8; ++k)
        s << "<text x=\"" << left - 6 << "\" y=\"" << fixed(top + ph * k / 8 + 4) << "\">"
          << format_number(scale.top_db + db_step * k, 4) << "</text>\n";
    s << "<text transform=\"translate(18 " << fixed(top + ph / 2) << ") rotate(-90)\" "
      << "text-anchor=\"middle\">loss, dB</text>\n</g>\n";
    s << "<g text-anchor=\"start\" fill=\"#b03020\">\n";
    // k = 0 is the bottom of the frame and k = 4 the top, so these labels fall on every second
    // horizontal grid line.
    for (int k = 0; k <= 4; ++k)
        s << "<text x=\"" << left + pw + 6 << "\" y=\"" << fixed(top + ph * (4 - k) / 4 + 4)
          << "\">" << format_number(delay_max * k / 4, 3) << "</text>\n";
    s << "<text transform=\"translate(" << width - 14 << ' ' << fixed(top + ph / 2)
      << ") rotate(90)\" text-anchor=\"middle\">group delay, s</text>\n</g>\n";

    // Band edges.
    for (auto [f, name] : {std::pair{d.pass_edge_hz, "pass"}, std::pair{d.stop_edge_hz, "stop"}}) {
        // The label stands 3 pixels right of its dashed line, just inside the top of the frame.
        s << "<line x1=\"" << fixed(x_of(f)) << "\" y1=\"" << top << "\" x2=\"" << fixed(x_of(f))
          << "\" y2=\"" << top + ph << "\" stroke=\"#444\" stroke-dasharray=\"4 3\"/>\n"
          << "<text x=\"" << fixed(x_of(f) + 3) << "\" y=\"" << top + 14 << "\" font-size=\"11\">"
          << name << " " << format_number(f * f_shown, 6) << "</text>\n";
    }

    // Writes one polyline of samples + 1 points. A null dash gives a solid line, and `delay`
    // selects both the quantity and its vertical scale.
    auto curve = [&](const Ladder& ladder, bool delay, const char* colour, const char* dash) {
        s << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.5\""
          << (dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : std::string()) << " points=\"";
        const Response l(ladder);
        for (int k = 0; k <= samples; ++k) {
            const long double f = f_at(k);
            // Both mappings clamp, so the curve stays within the frame's height and runs along an
            // edge where it leaves the scale.
            const long double y = delay ? y_of_delay(l.group_delay_s(f)) : y_of_loss(l.loss_db(f));
            s << fixed(x_of(f)) << ',' << fixed(y) << (k < samples ? " " : "");
        }
        s << "\"/>\n";
    };
    // The rounded curves come first so that the exact ones are painted over them.
    if (rounded) {
        curve(*rounded, false, "#7fa6e0", "6 3");
        curve(*rounded, true, "#e09080", "6 3");
    }
    curve(d.ladder, false, "#1f4e9c", nullptr);
    curve(d.ladder, true, "#b03020", nullptr);
    // series_name must not be null when a rounded ladder is given.
    s << "<text x=\"" << left + pw << "\" y=\"" << 40 << "\" text-anchor=\"end\" font-size=\"11\">"
      << "blue: loss; red: group delay" << (rounded ? std::string("; dashed: parts rounded to ") + series_name : std::string())
      << "</text>\n</svg>\n";
    return s.str();
}

}  // namespace laddersim
