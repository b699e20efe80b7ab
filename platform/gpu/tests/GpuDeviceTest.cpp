// The GL device under Xvfb on Mesa's llvmpipe: what it tells of the adapter equals glxinfo's
// report, 16- and 8-bit volume textures read back what was written through the staging lock,
// references count down to the destruction, a window taken away makes the device lost, and a
// missing library or display gives no device.
#include "UnderXvfb.h"

#include "gpu/GpuDevice.h"

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

std::unique_ptr<gpu::GpuDevice> SoftwareDevice()
{
    std::string error;
    auto device = gpu::GpuDevice::Create("libGL.so.1", 0, &error);
    EXPECT_NE(device, nullptr) << error;
    return device;
}

} // namespace

TEST(GpuDeviceTest, AdapterCapabilitiesAreGlxinfos)
{
    if (!gputest::InsideXvfb())
        return gputest::RerunUnderXvfb();
    auto device = SoftwareDevice();
    ASSERT_NE(device, nullptr);
    std::string report;
    ASSERT_EQ(testkit::RunTool("glxinfo -B", &report), 0) << report;
    const gpu::GpuCaps& caps = device->Caps();
    EXPECT_TRUE(caps.volumeTextures);
    EXPECT_GE(caps.max3DTextureSize, 256);
    EXPECT_TRUE(caps.shaderModel3) << caps.shadingLanguage;
    EXPECT_EQ(caps.vendorId, gputest::GlxinfoId(report, "Vendor"));
    EXPECT_EQ(caps.deviceId, gputest::GlxinfoId(report, "Device"));
    EXPECT_NE(report.find(caps.renderer), std::string::npos) << caps.renderer;
    EXPECT_EQ(device->TestCooperativeLevel(), gpu::kDeviceOk);
}

TEST(GpuDeviceTest, TexturesReadBackWhatTheLockWrote)
{
    if (!gputest::InsideXvfb())
        return gputest::RerunUnderXvfb();
    auto device = SoftwareDevice();
    ASSERT_NE(device, nullptr);
    for (const gpu::GpuFormat format : {gpu::kFormatL16, gpu::kFormatL8}) {
        SCOPED_TRACE(format);
        gpu::GpuVolumeTexture* texture = device->CreateVolumeTexture(30, 17, 5, format);
        ASSERT_NE(texture, nullptr);
        gpu::GpuLockedBox box;
        ASSERT_TRUE(texture->LockBox(box));
        gpu::GpuLockedBox again;
        EXPECT_FALSE(texture->LockBox(again));
        const int bytes = format == gpu::kFormatL16 ? 2 : 1;
        EXPECT_EQ(box.rowPitch, 30 * bytes);
        EXPECT_EQ(box.slicePitch, 30 * 17 * bytes);
        std::vector<std::uint8_t> written(static_cast<size_t>(box.slicePitch) * 5);
        for (size_t i = 0; i < written.size(); ++i)
            written[i] = static_cast<std::uint8_t>((i * 7919u) >> 3);
        std::memcpy(box.bits, written.data(), written.size());
        ASSERT_TRUE(texture->UnlockBox());
        EXPECT_FALSE(texture->UnlockBox());
        std::vector<std::uint8_t> read;
        ASSERT_TRUE(texture->ReadBack(read));
        EXPECT_EQ(read, written);
        EXPECT_EQ(texture->AddRef(), 2u);
        EXPECT_EQ(texture->Release(), 1u);
        EXPECT_EQ(texture->Release(), 0u);
    }
    for (const int bad : {0, -3, 100000})
        EXPECT_EQ(device->CreateVolumeTexture(bad, 4, 4, gpu::kFormatL8), nullptr) << bad;
}

TEST(GpuDeviceTest, WindowTakenAwayMakesTheDeviceLost)
{
    if (!gputest::InsideXvfb())
        return gputest::RerunUnderXvfb();
    auto device = SoftwareDevice();
    ASSERT_NE(device, nullptr);
    gpu::GpuVolumeTexture* texture = device->CreateVolumeTexture(8, 8, 8, gpu::kFormatL8);
    ASSERT_NE(texture, nullptr);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, device->Window());
    XSync(other, False);
    XCloseDisplay(other);
    EXPECT_EQ(device->TestCooperativeLevel(), gpu::kDeviceLost);
    EXPECT_EQ(device->CreateVolumeTexture(8, 8, 8, gpu::kFormatL8), nullptr);
    std::vector<std::uint8_t> read;
    EXPECT_FALSE(texture->ReadBack(read));
    texture->Release();
}

TEST(GpuDeviceTest, NoLibraryOrNoDisplayGivesNoDevice)
{
    std::string error;
    EXPECT_FALSE(gpu::GpuDevice::LibraryPresent("libGL-not-here.so.1"));
    EXPECT_EQ(gpu::GpuDevice::Create("libGL-not-here.so.1", 0, &error), nullptr);
    EXPECT_NE(error.find("libGL-not-here.so.1"), std::string::npos) << error;
    EXPECT_TRUE(gpu::GpuDevice::LibraryPresent("libGL.so.1"));
    if (std::getenv("DISPLAY") == nullptr) {
        EXPECT_EQ(gpu::GpuDevice::Create("libGL.so.1", 0, &error), nullptr);
        EXPECT_EQ(error, "no X display");
    }
}
