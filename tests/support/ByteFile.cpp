#include "tests/support/ByteFile.h"

#include "core/cFileHandle.h"
#include "tools/forge/ForgeFile.h"

namespace testsupport {

bool OpenBytesForReading(cFileHandle& file, const std::string& name, const std::vector<uint8_t>& bytes) {
    file.Close();
    if (!forge::WriteFile(cFileHandle::ResolveName(name), bytes)) return false;
    return file.Open(name.c_str(), "rb") == 0;
}

}  // namespace testsupport
