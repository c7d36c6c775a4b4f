// The host's kick file, read into the ban list and written back.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "net/session/cKickList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile(cKickList::FILE_NAME, data, size)) return 0;
    cKickList list;
    list.ReadFile();
    list.IsKicked("127.0.0.1");
    list.WriteFile();
    return 0;
}
