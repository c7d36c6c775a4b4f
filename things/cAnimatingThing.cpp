#include "things/cAnimatingThing.h"

cAnimatingThing::cAnimatingThing() = default;

cAnimatingThing::~cAnimatingThing() = default;
