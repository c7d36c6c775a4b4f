#include "engine/figure/CFigureOwner.h"

CFigureOwner::~CFigureOwner() = default;
