// "zarn2.ini" settings: the parser and the look-ups.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/config/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Config config;
    config.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string value;
    config.GetValue("platform", "video", value);
    config.GetInt("NETCORE", "LogFile", 0);
    config.HasSection("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2");
    return 0;
}
