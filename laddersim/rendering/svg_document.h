#pragma once
// What every SVG picture of laddersim is made of: coordinates to a tenth of a pixel, escaped
// text in the pictures' face, and the document around a body of elements.

#include <ostream>
#include <string>

#include "laddersim/rendering/text_layout.h"

namespace laddersim {

// A coordinate to a tenth of a pixel, finer than any renderer places a line; never "-0.0".
std::string svg_number(double v);

std::string xml_escaped(const std::string& text);

// One line of text at (x, baseline y), anchored as `anchor` says; `extra` holds further
// attributes, each with its leading blank.
void svg_text(std::ostream& out, double x, double y, const std::string& text, double size,
              Anchor anchor, const std::string& extra = "");

// The whole document: its size in pixels, its title, a white background, then the body.
std::string svg_document(double width, double height, const std::string& title, const std::string& body);

}  // namespace laddersim
