/*
 * Writes the figure and its clip bank after the world member is already constructed.
 */
#include "tests/support/FigureWorld.h"

#include "tests/support/FigureTestFiles.h"

namespace testsupport {

FigureWorld::FigureWorld() {
    figuretest::WriteFigure("6mm/6mm.nat", figuretest::MeshFigure());
    figuretest::WriteBank("6mm/6mm.cnb", {"6mmidle.nab"});
}

}  // namespace testsupport
