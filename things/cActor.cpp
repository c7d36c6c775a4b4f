#include "things/cActor.h"

cActor::cActor() = default;

cActor::~cActor() = default;
