// Answers of the registration service: any body decodes to a JSON text or to nothing, and any text reads
// as a login or register answer or as a data error, never a crash.
#include "engine/core/Log.h"
#include "playtime/HttpService.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vz::Log::SetLevel(vz::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string& text : {bytes, HttpService::DecodeBody(bytes).value_or(std::string())}) {
        HttpService::ParseLogin(text);
        HttpService::ParseRegister(text);
        HttpService::getMessages(text);
    }
    return 0;
}
