/*
 * Gives the control tests captured message boxes and drawings whose pixels can be read. A
 * MessageBoxLog points CResMessage at one list shared by the whole test program, so two logs must
 * not overlap. A Canvas paints its background first, hands out its device context for drawing, and
 * is then scanned pixel by pixel for what changed. A global environment sets the current folder
 * before the first test and frees temporary wrappers after the last.
 */
#include "TestSupport.h"

#include "Wendril/ResMessage.h"
#include "base/CodePage.h"
#include "base/Library.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::vector<CString> g_messages;

// Bitmap libraries are named relative to the current folder, which for the program is its
// own folder.
class ProgramFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { std::filesystem::current_path(base::ToNarrow(base::ProgramFolder(), CP_UTF8)); }
    // The temporary wrappers of selected objects are freed when a program's user-interface
    // thread goes idle; a test program never does, so they are freed here.
    void TearDown() override { AfxDeleteTempGdiObjects(); }
};

// googletest owns and deletes the environment, so nothing here frees it; initialising at namespace
// scope registers it before main runs the tests.
const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

int Distance(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

} // namespace

MessageBoxLog::MessageBoxLog()
{
    g_messages.clear();
    CResMessage::SetCollector(&g_messages);
}

MessageBoxLog::~MessageBoxLog() { CResMessage::SetCollector(nullptr); }

std::vector<CString> MessageBoxLog::Texts() const { return g_messages; }

CString TestBitmapLibraryName() { return L"WendrilTestBitmaps.dll"; }

CString TestBitmapLibraryPath()
{
    return CString(base::ProgramFolder().c_str()) + L"/libWendrilTestBitmaps.so";
}

struct Canvas::Impl {
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};

Canvas::Canvas(int width, int height, COLORREF background)
    : m_impl(std::make_unique<Impl>()), m_width(width), m_height(height), m_background(background)
{
    m_impl->dc.CreateCompatibleDC(nullptr);
    m_impl->bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    m_impl->previous = m_impl->dc.SelectObject(&m_impl->bitmap);
    CBrush brush;
    brush.CreateSolidBrush(background);
    const CRect all(0, 0, width, height);
    m_impl->dc.FillRect(&all, &brush);
}

// The members go in reverse order, bitmap before device context, so the bitmap has to be selected
// out first.
Canvas::~Canvas() { m_impl->dc.SelectObject(m_impl->previous); }

CDC* Canvas::dc() { return &m_impl->dc; }

COLORREF Canvas::Pixel(int x, int y) const { return m_impl->dc.GetPixel(x, y); }

CRect Canvas::InkBox() const
{
    CRect box;
    // Each hit joins as a 1 x 1 rectangle with exclusive right and bottom: hits at (3, 4) and (6,
    // 4) give (3, 4, 7, 5).
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (Pixel(x, y) != m_background)
                box |= CRect(x, y, x + 1, y + 1);
    return box;
}

CRect Canvas::ColorBox(COLORREF color, int distance) const
{
    CRect box;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (Distance(Pixel(x, y), color) <= distance)
                box |= CRect(x, y, x + 1, y + 1);
    return box;
}
