// The graphics-card layer: a rendering device over OpenGL (GLX on the X display), with the
// libraries opened at run time, so that a machine without them simply has no device. It gives
// what the volume textures need and no more: the adapter's capabilities and ids, 3D textures
// of 16-bit and 8-bit luminance with lock and unlock over a staging copy, reference counts,
// the lost-device test and a read-back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gpu {

// Texture formats, numbered as the volume textures name them.
enum GpuFormat : int { kFormatL8 = 50, kFormatL16 = 81 };

// Answers of TestCooperativeLevel.
enum GpuStatus : int { kDeviceOk = 0, kDeviceLost = 1 };

struct GpuCaps {
    bool volumeTextures = false; // 3D textures of at least 256 voxels a side
    int max3DTextureSize = 0;
    int shadingLanguage = 0;     // GLSL version times 100 (330 for 3.30)
    bool shaderModel3 = false;   // GLSL 3.30 or later
    unsigned int vendorId = 0;   // 0 when the driver does not tell
    unsigned int deviceId = 0;
    std::string renderer;
};

struct GpuLockedBox {
    void* bits = nullptr;
    int rowPitch = 0;   // bytes
    int slicePitch = 0; // bytes
};

class GpuDevice;
class GpuLibrary;

// A 3D texture of one level. Created with one reference; Release answers the references left
// and destroys the texture at 0.
class GpuVolumeTexture {
public:
    GpuVolumeTexture(const GpuVolumeTexture&) = delete;
    GpuVolumeTexture& operator=(const GpuVolumeTexture&) = delete;

    unsigned long AddRef();
    unsigned long Release();
    // The staging copy of the whole level; Unlock uploads it. Lock of a locked texture fails.
    bool LockBox(GpuLockedBox& box);
    bool UnlockBox();
    // The level as the card holds it (width x height x depth samples of the format's size).
    bool ReadBack(std::vector<std::uint8_t>& bytes) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Depth() const { return m_depth; }
    GpuFormat Format() const { return m_format; }

private:
    friend class GpuDevice;
    GpuVolumeTexture(GpuDevice* device, unsigned int name, int width, int height, int depth, GpuFormat format);
    ~GpuVolumeTexture();
    std::size_t SampleBytes() const { return m_format == kFormatL16 ? 2 : 1; }

    GpuDevice* m_device;
    unsigned int m_name;
    int m_width;
    int m_height;
    int m_depth;
    GpuFormat m_format;
    unsigned long m_references = 1;
    std::vector<std::uint8_t> m_staging;
    bool m_locked = false;
};

class GpuDevice {
public:
    // A device on the X display named by DISPLAY, for the window (0: a hidden window of its
    // own), with the GL library of that name. Null, with the reason in error, when the library,
    // the display or a context is not to be had.
    static std::unique_ptr<GpuDevice> Create(const std::string& glLibrary, unsigned long window, std::string* error);
    // Whether the GL library of that name opens and binds (no display needed).
    static bool LibraryPresent(const std::string& glLibrary);
    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    const GpuCaps& Caps() const { return m_caps; }
    // kDeviceOk while the context can still be made current on its window and the driver
    // reports no reset; kDeviceLost otherwise.
    int TestCooperativeLevel();
    // Null when the size is empty or beyond the card's limit, or the card refused it.
    GpuVolumeTexture* CreateVolumeTexture(int width, int height, int depth, GpuFormat format);
    // The device's window (for tests that take it away).
    unsigned long Window() const { return m_window; }

private:
    friend class GpuVolumeTexture;
    GpuDevice();
    bool MakeCurrent();
    void ReadCaps();

    std::unique_ptr<GpuLibrary> m_gl;
    void* m_display = nullptr;
    unsigned long m_window = 0;
    bool m_ownWindow = false;
    unsigned long m_colormap = 0;
    void* m_context = nullptr;
    GpuCaps m_caps;
    bool m_lost = false;
};

} // namespace gpu
