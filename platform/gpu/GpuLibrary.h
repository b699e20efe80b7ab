// The entry points of the GL, GLX and X libraries that the device uses, bound by name from
// libraries opened at run time. Internal to the layer.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace gpu {

// The GL enumerants and GLX attributes the layer passes (values of the OpenGL registry).
namespace gl {
constexpr unsigned int kTexture3D = 0x806F;
constexpr unsigned int kR8 = 0x8229;
constexpr unsigned int kR16 = 0x822A;
constexpr unsigned int kRed = 0x1903;
constexpr unsigned int kUnsignedByte = 0x1401;
constexpr unsigned int kUnsignedShort = 0x1403;
constexpr unsigned int kTextureMinFilter = 0x2801;
constexpr unsigned int kTextureMagFilter = 0x2800;
constexpr int kNearest = 0x2600;
constexpr unsigned int kUnpackAlignment = 0x0CF5;
constexpr unsigned int kPackAlignment = 0x0D05;
constexpr unsigned int kMax3DTextureSize = 0x8073;
constexpr unsigned int kShadingLanguageVersion = 0x8B8C;
constexpr unsigned int kRendererString = 0x1F01;
constexpr unsigned int kNoError = 0;
constexpr int kGlxRgba = 4;
constexpr int kGlxDoubleBuffer = 5;
constexpr int kGlxRedSize = 8;
constexpr int kGlxGreenSize = 9;
constexpr int kGlxBlueSize = 10;
constexpr int kGlxRendererVendorIdMesa = 0x8183;
constexpr int kGlxRendererDeviceIdMesa = 0x8184;
} // namespace gl

class GpuLibrary {
public:
    GpuLibrary() = default;
    ~GpuLibrary();
    GpuLibrary(const GpuLibrary&) = delete;
    GpuLibrary& operator=(const GpuLibrary&) = delete;

    // Opens the GL library of that name and libX11, and binds every entry point below that
    // the library itself exports; false with the reason when one is missing.
    bool Open(const std::string& glLibrary, std::string* error);
    // The entry points GL reaches only through a current context's look-up.
    void BindContextEntryPoints();

    using GenericProc = void (*)();

    Display* (*XOpenDisplay)(const char*) = nullptr;
    int (*XCloseDisplay)(Display*) = nullptr;
    Window (*XCreateWindow)(Display*, Window, int, int, unsigned int, unsigned int, unsigned int, int, unsigned int,
                            Visual*, unsigned long, XSetWindowAttributes*) = nullptr;
    int (*XDestroyWindow)(Display*, Window) = nullptr;
    Colormap (*XCreateColormap)(Display*, Window, Visual*, int) = nullptr;
    int (*XFreeColormap)(Display*, Colormap) = nullptr;
    int (*XFree)(void*) = nullptr;
    int (*XSync)(Display*, Bool) = nullptr;
    Status (*XGetWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    XErrorHandler (*XSetErrorHandler)(XErrorHandler) = nullptr;

    XVisualInfo* (*glXChooseVisual)(Display*, int, int*) = nullptr;
    void* (*glXCreateContext)(Display*, XVisualInfo*, void*, Bool) = nullptr;
    void (*glXDestroyContext)(Display*, void*) = nullptr;
    Bool (*glXMakeCurrent)(Display*, unsigned long, void*) = nullptr;
    GenericProc (*glXGetProcAddressARB)(const unsigned char*) = nullptr;
    const char* (*glXQueryExtensionsString)(Display*, int) = nullptr;
    Bool (*glXQueryCurrentRendererIntegerMESA)(int, unsigned int*) = nullptr;

    const unsigned char* (*glGetString)(unsigned int) = nullptr;
    void (*glGetIntegerv)(unsigned int, int*) = nullptr;
    unsigned int (*glGetError)() = nullptr;
    void (*glGenTextures)(int, unsigned int*) = nullptr;
    void (*glDeleteTextures)(int, const unsigned int*) = nullptr;
    void (*glBindTexture)(unsigned int, unsigned int) = nullptr;
    void (*glTexParameteri)(unsigned int, unsigned int, int) = nullptr;
    void (*glPixelStorei)(unsigned int, int) = nullptr;
    void (*glGetTexImage)(unsigned int, int, unsigned int, unsigned int, void*) = nullptr;
    void (*glFinish)() = nullptr;
    void (*glTexImage3D)(unsigned int, int, int, int, int, int, int, unsigned int, unsigned int, const void*) = nullptr;
    void (*glTexSubImage3D)(unsigned int, int, int, int, int, int, int, int, unsigned int, unsigned int,
                            const void*) = nullptr;
    unsigned int (*glGetGraphicsResetStatusARB)() = nullptr;

private:
    void* m_gl = nullptr;
    void* m_x11 = nullptr;
};

// Holds a quiet X error handler for its lifetime: an error of the device's requests (a window
// that went away) is recorded instead of ending the program.
class QuietXErrors {
public:
    QuietXErrors(GpuLibrary& library, Display* display);
    ~QuietXErrors();
    QuietXErrors(const QuietXErrors&) = delete;
    QuietXErrors& operator=(const QuietXErrors&) = delete;
    // Whether an X error arrived since construction (the queue is synced first).
    bool Failed();

private:
    GpuLibrary& m_library;
    Display* m_display;
    XErrorHandler m_previous;
};

} // namespace gpu
