#pragma once
// The restriction map of one record as a standalone SVG document: a circle
// for a circular molecule (the origin at the top, positions clockwise), a
// line for a linear one (position 0 at the left), a mark across the
// molecule at every cut, the enzyme's name and position beside each mark
// on a leader line, labels that never overlap, and the fragment table to
// the right of the drawing. Text is monospaced, so a label's width is known
// from its length; the canvas grows to hold every label.
//
// Every mark is a <line class="cut"> with data-position (the cut's
// coordinate, as in MapCut) and data-enzyme; cuts that fall on the same
// pixel of the molecule share one mark, whose data-count says how many.
// The molecule is <line class="molecule"> (linear: x1 is coordinate 0, x2
// the length) or <circle class="molecule">, and the root <svg> carries
// data-length and data-topology, so a reader can check each mark's place.

#include <cstddef>
#include <string>
#include <vector>

#include "restriction/map/map_layout.h"

namespace kq::restriction {

// The width of the MapLayoutBuilder whose marks the SVG draws: one column
// per pixel of the line, or per quarter degree of the circle.
std::size_t MapSvgColumns(bool circular);

// `marks`: a builder of MapSvgColumns(circular) columns that took the
// record's cuts; `fragmentTable` the table rows as MapPicture::table has
// them. Names and the title are escaped for XML.
std::string MapSvg(const std::string& title, const MapLayoutBuilder& marks,
                   const std::vector<std::string>& fragmentTable);

}  // namespace kq::restriction
