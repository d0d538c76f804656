#include "platform/gdi/FontConfiguration.h"

#include <system_error>

#include <dlfcn.h>

namespace murvo::platform::gdi {

namespace {

using FcInitFunction = int (*)();

// fontconfig's FcInit, from the copy the toolkit has already loaded; none
// when it has not, so that no second library is brought in.
FcInitFunction loadedFcInit() {
    void* library = ::dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return nullptr;
    auto* init = reinterpret_cast<FcInitFunction>(::dlsym(library, "FcInit"));
    // The toolkit keeps the library loaded; this reference is not needed.
    ::dlclose(library);
    return init;
}

}  // namespace

FontConfigurationReader::FontConfigurationReader() {
    const FcInitFunction init = loadedFcInit();
    if (!init) return;
    try {
        thread_ = std::thread([init] { init(); });
        started_ = true;
    } catch (const std::system_error&) {
        // No thread: the toolkit reads the configuration when it needs it.
    }
}

void FontConfigurationReader::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace murvo::platform::gdi
