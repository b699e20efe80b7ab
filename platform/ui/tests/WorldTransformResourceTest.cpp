// The world transform of device contexts and resources of custom types.
#include "ui/CustomResource.h"
#include "ui/DynLinkLibrary.h"
#include "ui/Gdi.h"
#include "ui/ResourceModule.h"
#include "ui/WorldTransform.h"
#include "base/Module.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Drives a Win32-style drawing and resource layer through its public calls and checks the results
// by reading back pixels, handles and pointers. The drawing test paints on an in-memory surface
// that starts white. The bitmap tests have an external tool make a PNG and its raw pixels,
// register the PNG under a module name, load it by id and count the pixels that differ.
// Registrations are looked up by module handle and outlast the call that made them, so the tests
// use module names and ids of their own.
struct Surface {
    // Must stay the first member: members are initialised in declaration order, and the
    // initialiser of old selects the bitmap into this context.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    Surface(int w, int h) : bitmap(CreateBitmap(w, h, 1, 32, nullptr)), old(SelectObject(dc, bitmap))
    {
        RECT r{0, 0, w, h};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        // CreateBitmap was given no bits, so the contents are undefined until this fill; the tests
        // rely on untouched pixels being white.
        FillRect(dc, &r, white);
        DeleteObject(white);
    }
    ~Surface()
    {
        // The original bitmap goes back first, because GDI objects must not be deleted while
        // selected into a context.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

std::vector<unsigned char> ReadAll(const std::string& path)
{
    // A file that cannot be opened gives an empty vector rather than an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An 8-bit PNG ImageMagick draws (a swirl of colour, the alpha rising across it) and its pixels
// as ImageMagick reads them back: the oracle of what a load must give.
struct DrawnPng {
    std::vector<unsigned char> png;
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
};

// The colours go into the shell command as they stand, so callers bring their own quotes around
// each one.
DrawnPng Draw(const std::string& name, int width, int height, const std::string& colours)
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);  // a fresh build folder has none yet
    const std::string base = std::string(PELIDOR_TEST_TMP) + "/" + name;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // The second command reads back the PNG the first one wrote, so both files describe the same
    // 8-bit values and not the finer gradient before rounding. Alpha is column over width: with
    // width 37 it runs from 0 to 36/37.
    const std::string command = "convert -size " + size + " gradient:" + colours +
                                " -swirl 120 -alpha set -channel A -fx 'i/w' -depth 8 PNG32:" + base + ".png && convert " + base +
                                ".png -depth 8 rgba:" + base + ".rgba";
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return {ReadAll(base + ".png"), ReadAll(base + ".rgba"), width, height};
}

// How many pixels of the bitmap differ from the drawing's colours (alpha left out: resource
// bitmaps are opaque); -1 when the size or the bits are not there.
long PixelsApart(HBITMAP bitmap, const DrawnPng& drawn)
{
    BITMAP info{};
    // The 32-bit check matters for the loop below, which steps four bytes per pixel.
    if (bitmap == nullptr || !GetObjectW(bitmap, sizeof info, &info) || info.bmWidth != drawn.width ||
        info.bmHeight != drawn.height || info.bmBitsPixel != 32)
        return -1;
    std::vector<unsigned char> bits(static_cast<std::size_t>(info.bmWidthBytes) * info.bmHeight);
    if (GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data()) != static_cast<LONG>(bits.size()))
        return -1;
    long apart = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            // The bitmap's rows are bmWidthBytes apart, while the drawing's rows are packed. At
            // width 37, pixel (2, 1) is at 148 + 8 = 156 in the first and (37 + 2) * 4 = 156 in
            // the second. The drawing must hold width x height x 4 bytes.
            const unsigned char* bgr = &bits[static_cast<std::size_t>(y) * info.bmWidthBytes + x * 4];
            const unsigned char* rgba = &drawn.rgba[(static_cast<std::size_t>(y) * drawn.width + x) * 4];
            // The bitmap stores blue, green, red and the drawing red, green, blue, hence index 0
            // against 2. A pixel adds one however many of its channels differ.
            apart += bgr[0] != rgba[2] || bgr[1] != rgba[1] || bgr[2] != rgba[0];
        }
    return apart;
}

} // namespace

TEST(WorldTransform, OnlyTheAdvancedModeTakesAnInvertibleTransform)
{
    Surface s(10, 10);
    const XFORM shift{1, 0, 0, 1, 3, 2};
    EXPECT_EQ(GetGraphicsMode(s.dc), GM_COMPATIBLE);
    EXPECT_FALSE(SetWorldTransform(s.dc, &shift));
    // An unknown mode returns 0 and leaves the mode alone, which the next line confirms by getting
    // GM_COMPATIBLE as the previous one.
    EXPECT_EQ(SetGraphicsMode(s.dc, 7), 0);
    EXPECT_EQ(SetGraphicsMode(s.dc, GM_ADVANCED), GM_COMPATIBLE);
    // The determinant is 1 * 0 - 0 * 2 = 0, so this matrix squashes the plane onto a line and has
    // no inverse.
    const XFORM flat{1, 0, 2, 0, 0, 0};
    EXPECT_FALSE(SetWorldTransform(s.dc, &flat));
    EXPECT_TRUE(SetWorldTransform(s.dc, &shift));
    XFORM back{};
    EXPECT_TRUE(GetWorldTransform(s.dc, &back));
    EXPECT_FLOAT_EQ(back.eDx, 3);
    // A filled rectangle lands shifted.
    RECT r{0, 0, 2, 2};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(s.dc, &r, red);
    // The shift adds 3 to x and 2 to y, so the 2 x 2 square covers x 3 to 4 and y 2 to 3, leaving
    // the origin white.
    EXPECT_EQ(GetPixel(s.dc, 3, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(255, 255, 255));
    // Back to the compatible mode forgets the transform.
    EXPECT_EQ(SetGraphicsMode(s.dc, GM_COMPATIBLE), GM_ADVANCED);
    EXPECT_TRUE(GetWorldTransform(s.dc, &back));
    EXPECT_FLOAT_EQ(back.eDx, 0);
    // Were the shift still in force, this pixel would land at (9, 8) and (6, 6) would stay white.
    RECT second{6, 6, 7, 7};
    FillRect(s.dc, &second, red);
    EXPECT_EQ(GetPixel(s.dc, 6, 6), RGB(255, 0, 0));
    DeleteObject(red);
    EXPECT_EQ(SetGraphicsMode(nullptr, GM_ADVANCED), 0);
}

TEST(CustomResource, BytesByExactTypeAndIdOfTheirModule)
{
    // Static because the lookup hands back this very address, not a copy, as the LockResource
    // check shows.
    static const unsigned char bytes[] = {1, 2, 3, 4, 5};
    const HINSTANCE module = AfxRegisterResourceModule(L"CustomResourceTest.dll", nullptr, 0);
    const HINSTANCE other = AfxRegisterResourceModule(L"CustomResourceOther.dll", nullptr, 0);
    const ResourceData item{77, bytes, sizeof(bytes)};
    ASSERT_TRUE(AfxRegisterCustomResources(module, L"JPG", &item, 1));
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(77), L"JPG");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(module, found), sizeof(bytes));
    EXPECT_EQ(LockResource(LoadResource(module, found)), bytes);
    // From here each lookup changes one part of the key: the case of the type, the id, the module,
    // a name in place of the id, or no type at all.
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(77), L"jpg"), nullptr);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(78), L"JPG"), nullptr);
    EXPECT_EQ(FindResourceW(other, MAKEINTRESOURCEW(77), L"JPG"), nullptr);
    EXPECT_EQ(FindResourceW(module, L"NAMED", L"JPG"), nullptr);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(77), nullptr), nullptr);
    EXPECT_FALSE(AfxRegisterCustomResources(nullptr, L"JPG", &item, 1));
    AfxUnregisterCustomResources(module);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(77), L"JPG"), nullptr);
    // A failed find can be passed straight on: a null resource ends as a null pointer.
    EXPECT_EQ(LockResource(LoadResource(module, nullptr)), nullptr);
}

TEST(ResourceModule, ALibrarysOwnHandleFindsTheBitmapsRegisteredUnderItsFileName)
{
    // A 1 x 1 PNG; the library is one this test program has loaded.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
        0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x60, 0x64, 0x62, 0x06, 0x00, 0x00, 0x0E, 0x00, 0x07, 0xE9,
        0x92, 0x37, 0xD4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    const ResourceBitmap bitmap{4242, png, sizeof(png)};
    const HINSTANCE resources = AfxRegisterResourceModule(L"libplatform_ui.so", &bitmap, 1);
    // GetModuleHandleW only finds libraries already loaded, and its handle differs from the
    // registered one, so the same bitmap has to be reachable through two handles.
    const HMODULE library = ::GetModuleHandleW(L"libplatform_ui.so");
    ASSERT_NE(library, nullptr);
    ASSERT_NE(library, resources);
    for (HINSTANCE handle : {resources, static_cast<HINSTANCE>(library)}) {
        HBITMAP loaded = LoadBitmapW(handle, MAKEINTRESOURCEW(4242));
        EXPECT_NE(loaded, nullptr);
        if (loaded != nullptr)
            DeleteObject(loaded);
    }
    EXPECT_EQ(LoadBitmapW(library, MAKEINTRESOURCEW(4243)), nullptr);
    EXPECT_EQ(LoadBitmapW(reinterpret_cast<HINSTANCE>(std::uintptr_t{0x7fff0000}), MAKEINTRESOURCEW(4242)), nullptr)
        << "an unknown handle is never taken for a library";
}

TEST(ResourceModule, EveryLoadOfABuiltInBitmapGivesItsOwnCopyOfTheDecodedPixels)
{
    // Static so the PNG bytes outlive the test: the registered entries point at them and the
    // module is not unregistered here.
    static const DrawnPng first = Draw("cached-first", 37, 23, "'#ff8000'-'#0040c0'");
    static const DrawnPng second = Draw("cached-second", 19, 41, "'#20c040'-'#c00080'");
    // Past the bound on kept pixels: decoded on each load, with the same answers.
    static const DrawnPng large = Draw("cached-large", 1600, 1400, "'#102030'-'#f0e0d0'");
    // Stops here if the drawing failed, because PixelsApart indexes the raw pixels by the expected
    // size.
    ASSERT_EQ(first.rgba.size(), 37u * 23 * 4);
    ASSERT_EQ(large.rgba.size(), 1600u * 1400 * 4);
    const ResourceBitmap bitmaps[] = {{9101, first.png.data(), first.png.size()},
                                      {9102, large.png.data(), large.png.size()}};
    const HINSTANCE module = AfxRegisterResourceModule(L"BitmapCacheTest.dll", bitmaps, 2);
    for (UINT id : {9101u, 9102u}) {
        const DrawnPng& drawn = id == 9101 ? first : large;
        HBITMAP fresh = LoadBitmapW(module, MAKEINTRESOURCEW(id));
        EXPECT_EQ(PixelsApart(fresh, drawn), 0) << id << ": the first load";
        // A caller drawing over its bitmap changes neither the next load nor the kept pixels.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, fresh);
        RECT all{0, 0, drawn.width, drawn.height};
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        FillRect(dc, &all, black);
        DeleteObject(black);
        SelectObject(dc, old);
        DeleteDC(dc);
        // Greater than zero also rejects -1, so an unreadable bitmap cannot pass as a changed one.
        EXPECT_GT(PixelsApart(fresh, drawn), 0) << "the fill reached the caller's bitmap";
        HBITMAP again = LoadBitmapW(module, MAKEINTRESOURCEW(id));
        // Compared while the first bitmap is still alive; once deleted, its handle value could be
        // reused and the comparison would prove nothing.
        EXPECT_NE(again, fresh);
        EXPECT_EQ(PixelsApart(again, drawn), 0) << id << ": the load after a caller changed its copy";
        DeleteObject(fresh);
        HBITMAP afterDelete = LoadBitmapW(module, MAKEINTRESOURCEW(id));
        EXPECT_EQ(PixelsApart(afterDelete, drawn), 0) << id << ": the load after a copy was deleted";
        DeleteObject(again);
        DeleteObject(afterDelete);
    }
    // Registering other bytes under the id: the next load decodes them.
    const ResourceBitmap replaced{9101, second.png.data(), second.png.size()};
    // The same module name is registered again, and the handle from the first registration must
    // serve the new bytes.
    AfxRegisterResourceModule(L"BitmapCacheTest.dll", &replaced, 1);
    HBITMAP now = LoadBitmapW(module, MAKEINTRESOURCEW(9101));
    // The replacement is 19 x 41, so a stale 37 x 23 bitmap would fail the size check and give -1.
    EXPECT_EQ(PixelsApart(now, second), 0);
    DeleteObject(now);
    EXPECT_EQ(LoadBitmapW(module, MAKEINTRESOURCEW(9103)), nullptr);
}

TEST(ResourceModule, AnExtensionModulesBitmapsJoinTheSearchWhileItsRecordLives)
{
    static const DrawnPng picture = Draw("extension", 5, 4, "'#10ff10'-'#1010ff'");
    const ResourceBitmap bitmap{9301, picture.png.data(), picture.png.size()};
    const HINSTANCE extension = AfxRegisterResourceModule(L"ExtensionTest.dll", &bitmap, 1);
    const HINSTANCE program = AfxGetInstanceHandle();
    const HINSTANCE current = AfxGetResourceHandle();
    // Registering a module is not enough to put it in the search; an id nobody in the search has
    // falls back to the program's handle.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(9301), RT_BITMAP), program) << "not an extension yet";
    {
        // The inner scope sets the record's lifetime: its destructor at the closing brace is what
        // takes the module out of the search.
        const CDynLinkLibrary record(extension);
        EXPECT_EQ(record.GetModule(), extension);
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(9301), RT_BITMAP), extension);
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(9302), RT_BITMAP), program) << "an id it lacks";
        HBITMAP loaded = LoadBitmapW(AfxFindResourceHandle(MAKEINTRESOURCEW(9301), RT_BITMAP), MAKEINTRESOURCEW(9301));
        EXPECT_EQ(PixelsApart(loaded, picture), 0);
        DeleteObject(loaded);
        const CDynLinkLibrary none(nullptr); // a record of no module changes nothing
        EXPECT_EQ(AfxGetResourceHandle(), current);
    }
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(9301), RT_BITMAP), program) << "left with its record";
}
