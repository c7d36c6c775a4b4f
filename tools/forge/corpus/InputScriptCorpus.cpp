/*
 * Supplies input scripts as text, whose lines open with an absolute time or a +relative one.
 */
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

// The bad-lines text steps back in time from 5 to 4, has a plus without a number, and points at x
// 800 where limits stops at 799.
std::vector<CorpusInput> InputScriptCorpus() {
    return {
        TextInput("walk", "# walk, open, loot\n0 point 400 300\n2 click left 520 310\n+30 click left 610 250\n"
                          "+30 press LSHIFT\n+0 click right\n40 text hello #1\n41 wheel -3\n42 move 5 -7\n"
                          "43 key lmenu down\n43 press Q\n44 key LMENU up\n45 focus off\n46 focus on\n50 close\n"),
        TextInput("limits", "100000000 press A\n0 point 799 599\n"),
        TextInput("bad-lines", "5 close\n4 close\n+ key\n5 point 800 0\n5 text \x01\n"),
        TextInput("await", "0 click left 5 5\n0 await NETWORK: state 3\n+5 press A\n+1 await joined # a comment\r\n"),
        TextInput("crlf", "0 press RETURN\r\n\r\n1 button 4 down\r\n+1 button 4 up # done\r\n"),
    };
}

}  // namespace forge
