// The world transform of device contexts and resources of custom types.
#include "ui/CustomResource.h"
#include "ui/Gdi.h"
#include "ui/ResourceModule.h"
#include "ui/WorldTransform.h"

#include <gtest/gtest.h>

namespace {

struct Surface {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    Surface(int w, int h) : bitmap(CreateBitmap(w, h, 1, 32, nullptr)), old(SelectObject(dc, bitmap))
    {
        RECT r{0, 0, w, h};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &r, white);
        DeleteObject(white);
    }
    ~Surface()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

} // namespace

TEST(WorldTransform, OnlyTheAdvancedModeTakesAnInvertibleTransform)
{
    Surface s(10, 10);
    const XFORM shift{1, 0, 0, 1, 3, 2};
    EXPECT_EQ(GetGraphicsMode(s.dc), GM_COMPATIBLE);
    EXPECT_FALSE(SetWorldTransform(s.dc, &shift));
    EXPECT_EQ(SetGraphicsMode(s.dc, 7), 0);
    EXPECT_EQ(SetGraphicsMode(s.dc, GM_ADVANCED), GM_COMPATIBLE);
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
    EXPECT_EQ(GetPixel(s.dc, 3, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(255, 255, 255));
    // Back to the compatible mode forgets the transform.
    EXPECT_EQ(SetGraphicsMode(s.dc, GM_COMPATIBLE), GM_ADVANCED);
    EXPECT_TRUE(GetWorldTransform(s.dc, &back));
    EXPECT_FLOAT_EQ(back.eDx, 0);
    RECT second{6, 6, 7, 7};
    FillRect(s.dc, &second, red);
    EXPECT_EQ(GetPixel(s.dc, 6, 6), RGB(255, 0, 0));
    DeleteObject(red);
    EXPECT_EQ(SetGraphicsMode(nullptr, GM_ADVANCED), 0);
}

TEST(CustomResource, BytesByExactTypeAndIdOfTheirModule)
{
    static const unsigned char bytes[] = {1, 2, 3, 4, 5};
    const HINSTANCE module = AfxRegisterResourceModule(L"CustomResourceTest.dll", nullptr, 0);
    const HINSTANCE other = AfxRegisterResourceModule(L"CustomResourceOther.dll", nullptr, 0);
    const ResourceData item{77, bytes, sizeof(bytes)};
    ASSERT_TRUE(AfxRegisterCustomResources(module, L"JPG", &item, 1));
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(77), L"JPG");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(module, found), sizeof(bytes));
    EXPECT_EQ(LockResource(LoadResource(module, found)), bytes);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(77), L"jpg"), nullptr);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(78), L"JPG"), nullptr);
    EXPECT_EQ(FindResourceW(other, MAKEINTRESOURCEW(77), L"JPG"), nullptr);
    EXPECT_EQ(FindResourceW(module, L"NAMED", L"JPG"), nullptr);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(77), nullptr), nullptr);
    EXPECT_FALSE(AfxRegisterCustomResources(nullptr, L"JPG", &item, 1));
    AfxUnregisterCustomResources(module);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(77), L"JPG"), nullptr);
    EXPECT_EQ(LockResource(LoadResource(module, nullptr)), nullptr);
}
