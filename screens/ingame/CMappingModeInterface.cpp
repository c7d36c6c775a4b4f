#include "screens/ingame/CMappingModeInterface.h"

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"

CMappingModeInterface::CMappingModeInterface() = default;

CMappingModeInterface::~CMappingModeInterface() { Deactivate(); }

void CMappingModeInterface::Activate() {
    active_ = true;
    shown_ = true;
}

void CMappingModeInterface::Deactivate() {
    active_ = false;
    shown_ = false;
}

void CMappingModeInterface::Update() {}

bool CMappingModeInterface::CreateMap(int32_t levelId) {
    static_cast<void>(levelId);
    return false;
}

bool CMappingModeInterface::SaveFile(cFileHandle* file) {
    ByteWriter count;
    count.I32(0);
    if (file == nullptr || file->Write(count.Data().data(), count.Size(), 1) != 1) {
        DebugLog("CMappingModeInterface::SaveFile : Unable to write out number of maps to file.");
        return false;
    }
    return true;
}

bool CMappingModeInterface::LoadFile(cFileHandle* file, int32_t version) {
    static_cast<void>(version);
    uint8_t bytes[4];
    if (file == nullptr || file->Read(bytes, sizeof bytes, 1) != 1) {
        DebugLog("CMappingModeInterface::LoadFile : Can't read in the number of maps.\n");
        return false;
    }
    ByteReader reader(bytes, sizeof bytes);
    const int32_t maps = reader.I32();
    if (maps != 0) {
        DebugLog("CMappingModeInterface::LoadFile : (ERROR) : the save holds %d maps; the automap keeps none.\n",
                 maps);
        return false;
    }
    return true;
}
