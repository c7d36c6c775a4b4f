#pragma once

#include "things/cRenderedThing.h"

// A rendered thing that carries an animated figure.
class cAnimatingThing : public cRenderedThing {
public:
    cAnimatingThing();
    ~cAnimatingThing() override;
};
