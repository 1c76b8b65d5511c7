/*
 * Builds SVG as plain strings: numbers and escaped text go into elements, and svg_document wraps a
 * finished body. The body is inserted as it stands, so its text must have been escaped before, as
 * svg_text does.
 */
#include "laddersim/rendering/svg_document.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace laddersim {

std::string svg_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    // A value such as -0.04 prints as "-0.0" and loses its sign here.
    return std::string(buf) == "-0.0" ? "0.0" : buf;
}

std::string xml_escaped(const std::string& s) {
    std::string out;
    // One pass over the input, so the & of an entity just written is not escaped again.
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void svg_text(std::ostream& s, double x, double y, const std::string& t, double size, Anchor a,
              const std::string& extra) {
    const char* anchor = a == Anchor::start ? "start" : a == Anchor::middle ? "middle" : "end";
    s << "<text x=\"" << svg_number(x) << "\" y=\"" << svg_number(y) << "\" font-size=\""
      << svg_number(size) << "\" text-anchor=\"" << anchor << "\"" << extra << ">" << xml_escaped(t)
      << "</text>\n";
}

std::string svg_document(double width, double height, const std::string& title, const std::string& body) {
    // Rounded up so that nothing is cut off: 120.2 becomes 121.
    const int w = static_cast<int>(std::ceil(width)), h = static_cast<int>(std::ceil(height));
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" viewBox=\"0 0 " << w << ' ' << h << "\" font-family=\"" << picture_font << "\">\n"
      << "<title>" << xml_escaped(title) << "</title>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << body << "</svg>\n";
    return s.str();
}

}  // namespace laddersim
