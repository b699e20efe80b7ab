/*
 * Runs an OpenGL context on an X window through entry points bound at run time, and moves samples
 * into 3D textures by way of a staging buffer. Create acquires the display, window and context in
 * turn, and the destructor releases whatever was reached, also when Create gives up halfway.
 * Textures keep a plain pointer to their device, so the device must outlive them. Work on textures
 * first makes the context current, and a device once found lost stays lost.
 */
#include "gpu/GpuDevice.h"

#include "gpu/GpuLibrary.h"

#include <cstdio>
#include <cstring>

namespace gpu {

namespace {

// "3.30", "4.50 NVIDIA ..." -> 330, 450; 0 when the text is not a version.
int ShadingLanguageNumber(const unsigned char* text)
{
    int major = 0;
    int minor = 0;
    // Both numbers must be read, so a null string or one that starts with a letter gives 0.
    if (text == nullptr || std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &major, &minor) != 2)
        return 0;
    // A one-digit minor counts as tens: "4.5" gives 450, just as "4.50" does.
    return major * 100 + (minor < 10 ? minor * 10 : minor);
}

} // namespace

GpuDevice::GpuDevice() : m_gl(std::make_unique<GpuLibrary>()) {}

bool GpuDevice::LibraryPresent(const std::string& glLibrary)
{
    // Destroying this object does not close the library, which stays loaded after the answer.
    GpuLibrary library;
    return library.Open(glLibrary, nullptr);
}

std::unique_ptr<GpuDevice> GpuDevice::Create(const std::string& glLibrary, unsigned long window, std::string* error)
{
    // The constructor is private, out of reach of make_unique. From here on every early return
    // runs the destructor.
    std::unique_ptr<GpuDevice> device(new GpuDevice());
    auto fail = [error](const char* why) {
        if (error != nullptr)
            *error = why;
        return std::unique_ptr<GpuDevice>();
    };
    if (!device->m_gl->Open(glLibrary, error))
        return nullptr;
    GpuLibrary& gl = *device->m_gl;
    Display* display = gl.XOpenDisplay(nullptr);
    if (display == nullptr)
        return fail("no X display");
    // Stored at once, so that a later failure still closes the display.
    device->m_display = display;
    // The sizes are pairs of attribute and minimum bits; the RGBA and double-buffer entries stand
    // alone, and 0 ends the list.
    int attributes[] = {gl::kGlxRgba, gl::kGlxRedSize, 8, gl::kGlxGreenSize, 8, gl::kGlxBlueSize, 8, gl::kGlxDoubleBuffer, 0};
    XVisualInfo* visual = gl.glXChooseVisual(display, DefaultScreen(display), attributes);
    if (visual == nullptr)
        return fail("no RGB visual");
    // Declared after device and so destroyed before it, while the display is still open for the
    // final sync.
    const QuietXErrors quiet(gl, display);
    if (window == 0) {
        const ::Window root = RootWindow(display, visual->screen);
        // A window whose visual differs from its parent's needs a colormap of that same visual, or
        // the server rejects it.
        device->m_colormap = gl.XCreateColormap(display, root, visual->visual, AllocNone);
        XSetWindowAttributes set{};
        set.colormap = device->m_colormap;
        device->m_window = gl.XCreateWindow(display, root, 0, 0, 16, 16, 0, visual->depth, InputOutput, visual->visual,
                                            CWColormap, &set);
        // The destructor destroys the window only when this is set; a caller's window is left
        // alone.
        device->m_ownWindow = true;
    } else {
        device->m_window = window;
    }
    device->m_context = gl.glXCreateContext(display, visual, nullptr, True);
    // Freed before the checks, so no return path has to do it.
    gl.XFree(visual);
    if (device->m_context == nullptr || device->m_window == 0)
        return fail("no GL context");
    if (!device->MakeCurrent())
        return fail("the GL context cannot be made current");
    // ReadCaps tests the pointers bound here, so the order of these two calls matters.
    gl.BindContextEntryPoints();
    device->ReadCaps();
    return device;
}

GpuDevice::~GpuDevice()
{
    // Without a display nothing else was created, and XCloseDisplay may not even be bound.
    if (m_display == nullptr)
        return;
    auto* display = static_cast<Display*>(m_display);
    {
        // The inner scope ends this handler, which syncs the display on its way out, before the
        // display is closed.
        const QuietXErrors quiet(*m_gl, display);
        if (m_context != nullptr) {
            m_gl->glXMakeCurrent(display, 0, nullptr);
            m_gl->glXDestroyContext(display, m_context);
        }
        if (m_ownWindow && m_window != 0)
            m_gl->XDestroyWindow(display, m_window);
        if (m_colormap != 0)
            m_gl->XFreeColormap(display, m_colormap);
    }
    m_gl->XCloseDisplay(display);
}

bool GpuDevice::MakeCurrent()
{
    auto* display = static_cast<Display*>(m_display);
    QuietXErrors quiet(*m_gl, display);
    // Making the current context current again need not reach the server: the window is asked
    // for, so that one taken away is seen.
    XWindowAttributes attributes;
    const bool present = m_gl->XGetWindowAttributes(display, m_window, &attributes) != 0;
    const bool made = present && m_gl->glXMakeCurrent(display, m_window, m_context) != False;
    // X reports errors asynchronously; Failed syncs first, so an error from the calls above is
    // counted here.
    return made && !quiet.Failed();
}

void GpuDevice::ReadCaps()
{
    int size = 0;
    m_gl->glGetIntegerv(gl::kMax3DTextureSize, &size);
    m_caps.max3DTextureSize = size;
    m_caps.volumeTextures = m_gl->glTexImage3D != nullptr && m_gl->glTexSubImage3D != nullptr && size >= 256;
    m_caps.shadingLanguage = ShadingLanguageNumber(m_gl->glGetString(gl::kShadingLanguageVersion));
    m_caps.shaderModel3 = m_caps.shadingLanguage >= 330;
    const unsigned char* renderer = m_gl->glGetString(gl::kRendererString);
    m_caps.renderer = renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "";
    unsigned int id = 0;
    if (m_gl->glXQueryCurrentRendererIntegerMESA != nullptr) {
        if (m_gl->glXQueryCurrentRendererIntegerMESA(gl::kGlxRendererVendorIdMesa, &id))
            m_caps.vendorId = id;
        if (m_gl->glXQueryCurrentRendererIntegerMESA(gl::kGlxRendererDeviceIdMesa, &id))
            m_caps.deviceId = id;
    }
    // Clears leftover error flags, which a later check would otherwise blame on its own calls.
    while (m_gl->glGetError() != gl::kNoError) {
    }
}

int GpuDevice::TestCooperativeLevel()
{
    // On success the context is current, which the texture methods rely on for the GL calls that
    // follow.
    if (m_lost || !MakeCurrent()) {
        m_lost = true;
        return kDeviceLost;
    }
    if (m_gl->glGetGraphicsResetStatusARB != nullptr && m_gl->glGetGraphicsResetStatusARB() != gl::kNoError) {
        m_lost = true;
        return kDeviceLost;
    }
    return kDeviceOk;
}

GpuVolumeTexture* GpuDevice::CreateVolumeTexture(int width, int height, int depth, GpuFormat format)
{
    if (width <= 0 || height <= 0 || depth <= 0 || !m_caps.volumeTextures || width > m_caps.max3DTextureSize ||
        height > m_caps.max3DTextureSize || depth > m_caps.max3DTextureSize || (format != kFormatL8 && format != kFormatL16))
        return nullptr;
    if (TestCooperativeLevel() != kDeviceOk)
        return nullptr;
    while (m_gl->glGetError() != gl::kNoError) {
    }
    unsigned int name = 0;
    m_gl->glGenTextures(1, &name);
    m_gl->glBindTexture(gl::kTexture3D, name);
    // The default minifying filter expects mipmaps, and with it this one-level texture would be
    // incomplete.
    m_gl->glTexParameteri(gl::kTexture3D, gl::kTextureMinFilter, gl::kNearest);
    m_gl->glTexParameteri(gl::kTexture3D, gl::kTextureMagFilter, gl::kNearest);
    const bool wide = format == kFormatL16;
    // Null data only allocates storage; the contents are undefined until UnlockBox uploads them.
    m_gl->glTexImage3D(gl::kTexture3D, 0, static_cast<int>(wide ? gl::kR16 : gl::kR8), width, height, depth, 0, gl::kRed,
                       wide ? gl::kUnsignedShort : gl::kUnsignedByte, nullptr);
    if (m_gl->glGetError() != gl::kNoError) {
        m_gl->glDeleteTextures(1, &name);
        return nullptr;
    }
    // The caller owns the one initial reference and gives it up with Release.
    return new GpuVolumeTexture(this, name, width, height, depth, format);
}

GpuVolumeTexture::GpuVolumeTexture(GpuDevice* device, unsigned int name, int width, int height, int depth, GpuFormat format)
    : m_device(device), m_name(name), m_width(width), m_height(height), m_depth(depth), m_format(format)
{
}

GpuVolumeTexture::~GpuVolumeTexture()
{
    // Deleting needs the current context; without it the name is left to go with the context.
    if (m_device->MakeCurrent())
        m_device->m_gl->glDeleteTextures(1, &m_name);
}

unsigned long GpuVolumeTexture::AddRef()
{
    return ++m_references;
}

unsigned long GpuVolumeTexture::Release()
{
    // Copied first, because members may not be touched after the delete.
    const unsigned long left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

bool GpuVolumeTexture::LockBox(GpuLockedBox& box)
{
    if (m_locked)
        return false;
    const std::size_t row = static_cast<std::size_t>(m_width) * SampleBytes();
    // The buffer starts at zero and not with the card's contents, so samples the caller leaves
    // unwritten upload as 0. For 64 by 48 by 10 in L16, a row is 128 bytes, a slice 6144 and the
    // buffer 61440.
    m_staging.assign(row * static_cast<std::size_t>(m_height) * static_cast<std::size_t>(m_depth), 0);
    box.bits = m_staging.data();
    box.rowPitch = static_cast<int>(row);
    box.slicePitch = static_cast<int>(row * static_cast<std::size_t>(m_height));
    m_locked = true;
    return true;
}

bool GpuVolumeTexture::UnlockBox()
{
    if (!m_locked)
        return false;
    // Cleared before the device check, so the texture can be locked again after a failed upload.
    m_locked = false;
    GpuLibrary& gl = *m_device->m_gl;
    if (m_device->TestCooperativeLevel() != kDeviceOk) {
        m_staging.clear();
        return false;
    }
    while (gl.glGetError() != gl::kNoError) {
    }
    gl.glBindTexture(gl::kTexture3D, m_name);
    // Rows are packed tightly. With the default alignment of 4, GL would step 8 bytes for an L8
    // row of width 5.
    gl.glPixelStorei(gl::kUnpackAlignment, 1);
    gl.glTexSubImage3D(gl::kTexture3D, 0, 0, 0, 0, m_width, m_height, m_depth, gl::kRed,
                       m_format == kFormatL16 ? gl::kUnsignedShort : gl::kUnsignedByte, m_staging.data());
    m_staging.clear();
    m_staging.shrink_to_fit();
    return gl.glGetError() == gl::kNoError;
}

bool GpuVolumeTexture::ReadBack(std::vector<std::uint8_t>& bytes) const
{
    if (m_device->TestCooperativeLevel() != kDeviceOk)
        return false;
    GpuLibrary& gl = *m_device->m_gl;
    // The leading cast makes the whole product size_t, so large volumes do not overflow int.
    bytes.assign(static_cast<std::size_t>(m_width) * m_height * m_depth * SampleBytes(), 0);
    gl.glBindTexture(gl::kTexture3D, m_name);
    gl.glPixelStorei(gl::kPackAlignment, 1);
    gl.glGetTexImage(gl::kTexture3D, 0, gl::kRed, m_format == kFormatL16 ? gl::kUnsignedShort : gl::kUnsignedByte,
                     bytes.data());
    gl.glFinish();
    return gl.glGetError() == gl::kNoError;
}

} // namespace gpu
