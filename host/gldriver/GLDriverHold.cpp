#include "GLDriverHold.h"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

namespace {

// Marks every shared library loaded now as never to be unloaded, so that ending the display cannot unmap
// the driver that the display loaded.
void pinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

void GLDriverHold::take() {
    SDL_GL_LoadLibrary(nullptr);
    using CurrentDisplay = void* (*)();
    const auto current = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    terminate_ = reinterpret_cast<Terminate>(SDL_GL_GetProcAddress("eglTerminate"));
    display_ = current && terminate_ ? current() : nullptr;
}

void GLDriverHold::release() {
    if (!display_) return;
    pinLoadedLibraries();
    terminate_(display_);
    display_ = nullptr;
}
