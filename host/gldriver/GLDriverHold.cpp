#include "GLDriverHold.h"

#ifdef __EMSCRIPTEN__

// The browser's WebGL context has no driver library or display of its own to keep or to end.
void GLDriverHold::take() {}
void GLDriverHold::release() {}

#else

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
    // Asked of the EGL library only if SDL loaded it: a GLX context's lookup would hand out stubs for any
    // name. With an EGL library but a context of another API, the current display is none.
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!egl) return;
    using CurrentDisplay = void* (*)();
    const auto current = reinterpret_cast<CurrentDisplay>(dlsym(egl, "eglGetCurrentDisplay"));
    terminate_ = reinterpret_cast<Terminate>(dlsym(egl, "eglTerminate"));
    display_ = current && terminate_ ? current() : nullptr;
    dlclose(egl);
}

void GLDriverHold::release() {
    if (!display_) return;
    pinLoadedLibraries();
    terminate_(display_);
    display_ = nullptr;
}

#endif
