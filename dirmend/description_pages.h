// Selection 1: two pages that describe the program.
#pragma once
#include "pc/pc.h"

namespace dirmend {

// Shows page 1, waits for any key, shows page 2, waits for any key.
void descriptionPages(platform::Pc& pc);

}  // namespace dirmend
