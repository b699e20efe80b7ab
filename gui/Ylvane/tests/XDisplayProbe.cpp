/*
 * Runs a test again on a private Xvfb screen and reads that screen through a plain Xlib
 * connection. RunCurrentTestUnderXvfb gives its child YLVANE_TEST_XVFB=1, and UnderXvfb looks for
 * that value, so a test that asks it first does not keep starting children. An XDisplayProbe holds
 * one connection for its lifetime; Ok must be true before the other methods are used, as they pass
 * the display on unchecked.
 */
#include "XDisplayProbe.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstdlib>
#include <filesystem>

namespace ylvane_test {

bool UnderXvfb()
{
    const char* flag = std::getenv("YLVANE_TEST_XVFB");
    return flag != nullptr && std::string(flag) == "1";
}

void RunCurrentTestUnderXvfb()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    // Resolved here, because /proc/self inside the command would name whichever process reads it
    // there.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = testkit::OnOwnXServer("-screen 0 1024x768x24") + "env YLVANE_TEST_XVFB=1 " +
                                "QT_QPA_PLATFORM=xcb " + testkit::Quote(self) + " --gtest_filter=" + filter;
    std::string output;
    const int status = testkit::RunTool(command, &output);
    // gtest exits with 0 when a filter matches nothing, so the status alone could pass without the
    // test having run.
    ASSERT_NE(output.find("[ RUN      ] " + filter), std::string::npos) << "the test did not start under Xvfb:\n"
                                                                       << output;
    EXPECT_EQ(status, 0) << output;
}

struct XDisplayProbe::Impl {
    Display* display = nullptr;
};

XDisplayProbe::XDisplayProbe() : m_impl(std::make_unique<Impl>())
{
    m_impl->display = XOpenDisplay(nullptr);
}

XDisplayProbe::~XDisplayProbe()
{
    if (m_impl->display != nullptr)
        XCloseDisplay(m_impl->display);
}

bool XDisplayProbe::Ok() const
{
    return m_impl->display != nullptr;
}

std::vector<std::uint32_t> XDisplayProbe::Area(int x, int y, int width, int height) const
{
    std::vector<std::uint32_t> pixels;
    Display* d = m_impl->display;
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

std::uint32_t XDisplayProbe::Pixel(int x, int y) const
{
    const std::vector<std::uint32_t> one = Area(x, y, 1, 1);
    // Area masks colours to 24 bits, so this failure value cannot be a real pixel; white reads as
    // 0x00FFFFFF.
    return one.empty() ? 0xFFFFFFFFu : one[0];
}

void XDisplayProbe::MovePointer(int x, int y) const
{
    Display* d = m_impl->display;
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
    // Waits until the server has handled the warp, so a later read sees the pointer in its new
    // place.
    XSync(d, False);
}

CursorImage XDisplayProbe::Cursor() const
{
    CursorImage out;
    XFixesCursorImage* image = XFixesGetCursorImage(m_impl->display);
    if (image == nullptr)
        return out;
    out.width = image->width;
    out.height = image->height;
    out.name = image->name != nullptr ? image->name : "";
    // XFixes stores each pixel in an unsigned long, which is 64 bits wide on 64-bit Linux, so the
    // values are narrowed one by one.
    for (int i = 0; i < image->width * image->height; ++i)
        out.argb.push_back(static_cast<std::uint32_t>(image->pixels[i]));
    XFree(image);
    return out;
}

} // namespace ylvane_test
