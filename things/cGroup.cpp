#include "things/cGroup.h"

cGroup::cGroup() = default;

cGroup::~cGroup() = default;
