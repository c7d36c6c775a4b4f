#pragma once

#include <string>

#include "tools/forge/figure/FigureDesc.h"

namespace forge {

// A figure file in the text form (".nat"): "NAT", the version, then the
// sections present in the description in the order hierarchy, physique,
// segments, animation, one item per line, ending with a line feed. Numbers are
// written in plain decimal (the format knows no exponents).
std::string WriteNatText(const NatFigureDesc& figure);

// A number as the text form writes it.
std::string NatNumber(float value);

}  // namespace forge
