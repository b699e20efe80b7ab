#include "gpu/GpuLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstring>

namespace gpu {

namespace {

std::atomic<int> g_quietXErrorCount{0};

int CountQuietXError(Display*, XErrorEvent*)
{
    ++g_quietXErrorCount;
    return 0;
}

template <typename F>
bool BindGpuSymbol(void* library, const char* name, F& slot)
{
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}

// The GL library loads the driver itself and unloads it with the last display; whatever the
// driver keeps for the process would then be left unreachable, and the leak check of every
// program that opened GL would fail at exit. A second reference that is never dropped keeps
// each driver mapped, and its state reachable, to the end.
int PinGlDriverModule(dl_phdr_info* info, size_t, void*)
{
    const char* path = info->dlpi_name;
    if (path != nullptr && std::strstr(path, "_dri.so") != nullptr)
        dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

// The GL and X libraries stay loaded for the life of the process once opened: Mesa's drivers
// keep process-wide state (their extension strings, the compiler) that an unload would leave
// behind unnamed.
GpuLibrary::~GpuLibrary() = default;

bool GpuLibrary::Open(const std::string& glLibrary, std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    m_gl = dlopen(glLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_gl == nullptr)
        return fail("cannot open " + glLibrary);
    m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (m_x11 == nullptr)
        return fail("cannot open libX11.so.6");
    const bool x = BindGpuSymbol(m_x11, "XOpenDisplay", XOpenDisplay) && BindGpuSymbol(m_x11, "XCloseDisplay", XCloseDisplay) &&
                   BindGpuSymbol(m_x11, "XCreateWindow", XCreateWindow) &&
                   BindGpuSymbol(m_x11, "XDestroyWindow", XDestroyWindow) &&
                   BindGpuSymbol(m_x11, "XCreateColormap", XCreateColormap) &&
                   BindGpuSymbol(m_x11, "XFreeColormap", XFreeColormap) && BindGpuSymbol(m_x11, "XFree", XFree) &&
                   BindGpuSymbol(m_x11, "XSync", XSync) &&
                   BindGpuSymbol(m_x11, "XGetWindowAttributes", XGetWindowAttributes) && BindGpuSymbol(m_x11, "XSetErrorHandler", XSetErrorHandler);
    if (!x)
        return fail("libX11.so.6 lacks an entry point");
    const bool glx = BindGpuSymbol(m_gl, "glXChooseVisual", glXChooseVisual) &&
                     BindGpuSymbol(m_gl, "glXCreateContext", glXCreateContext) &&
                     BindGpuSymbol(m_gl, "glXDestroyContext", glXDestroyContext) &&
                     BindGpuSymbol(m_gl, "glXMakeCurrent", glXMakeCurrent) &&
                     BindGpuSymbol(m_gl, "glXGetProcAddressARB", glXGetProcAddressARB) &&
                     BindGpuSymbol(m_gl, "glXQueryExtensionsString", glXQueryExtensionsString);
    const bool core = BindGpuSymbol(m_gl, "glGetString", glGetString) && BindGpuSymbol(m_gl, "glGetIntegerv", glGetIntegerv) &&
                      BindGpuSymbol(m_gl, "glGetError", glGetError) && BindGpuSymbol(m_gl, "glGenTextures", glGenTextures) &&
                      BindGpuSymbol(m_gl, "glDeleteTextures", glDeleteTextures) &&
                      BindGpuSymbol(m_gl, "glBindTexture", glBindTexture) &&
                      BindGpuSymbol(m_gl, "glTexParameteri", glTexParameteri) &&
                      BindGpuSymbol(m_gl, "glPixelStorei", glPixelStorei) &&
                      BindGpuSymbol(m_gl, "glGetTexImage", glGetTexImage) && BindGpuSymbol(m_gl, "glFinish", glFinish);
    if (!glx || !core)
        return fail(glLibrary + " lacks a GLX or GL entry point");
    return true;
}

void GpuLibrary::BindContextEntryPoints()
{
    auto look = [this](const char* name) { return glXGetProcAddressARB(reinterpret_cast<const unsigned char*>(name)); };
    glTexImage3D = reinterpret_cast<decltype(glTexImage3D)>(look("glTexImage3D"));
    glTexSubImage3D = reinterpret_cast<decltype(glTexSubImage3D)>(look("glTexSubImage3D"));
    glGetGraphicsResetStatusARB = reinterpret_cast<decltype(glGetGraphicsResetStatusARB)>(look("glGetGraphicsResetStatusARB"));
    glXQueryCurrentRendererIntegerMESA =
        reinterpret_cast<decltype(glXQueryCurrentRendererIntegerMESA)>(look("glXQueryCurrentRendererIntegerMESA"));
    dl_iterate_phdr(&PinGlDriverModule, nullptr);
}

QuietXErrors::QuietXErrors(GpuLibrary& library, Display* display)
    : m_library(library), m_display(display), m_previous(nullptr)
{
    if (m_display != nullptr)
        m_library.XSync(m_display, False);
    g_quietXErrorCount = 0;
    m_previous = m_library.XSetErrorHandler(&CountQuietXError);
}

QuietXErrors::~QuietXErrors()
{
    if (m_display != nullptr)
        m_library.XSync(m_display, False);
    m_library.XSetErrorHandler(m_previous);
}

bool QuietXErrors::Failed()
{
    if (m_display != nullptr)
        m_library.XSync(m_display, False);
    return g_quietXErrorCount.load() != 0;
}

} // namespace gpu
