#pragma once

namespace testsupport {

// The opening of a demo session as a player plays it: the movie skipped,
// single player, a new party of four ready-made characters, Start.
constexpr const char* DEMO_NEW_PARTY_SCRIPT = R"(30 press ESCAPE
+30 click left 99 219
+30 click left 400 268
+60 click left 397 85
+10 click left 84 174
+10 click left 514 123
+10 click left 84 174
+10 click left 586 253
+10 click left 84 174
+10 click left 514 383
+10 click left 84 174
+20 click left 710 389
)";

}  // namespace testsupport
