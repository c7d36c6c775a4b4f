/*
 * Borrows a figure's part list and count, or clears both for a null figure.
 */
#include "engine/figure/NmSkin.h"

#include "engine/figure/NmFigure.h"

NmSkin::~NmSkin() = default;

void NmSkin::AttachFigure(NmFigure* figure) {
    parts_ = figure != nullptr ? figure->GetParts() : nullptr;
    partCount_ = figure != nullptr ? figure->GetPartCount() : 0;
}
