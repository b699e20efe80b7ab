/*
 * Keeps a table of screens by index, carries it to and from XML, and turns a rectangle into per
 * cent of the screen that holds it. Screens enter through SetScreenDefinition or ReadXML; the
 * other setters only edit an entry that exists, so a screen must be added before its pixels,
 * position or layout are set. The declared number of screens is held apart from the table, and
 * nothing here makes the two agree. The grid flag and the virtual-monitor rectangles are not part
 * of the XML, so a screen just read has them only after the setters are called.
 */
#include "viewer/protocol/VHPEnvironmentModule.h"

#include "viewer/protocol/VHPXmlReader.h"
#include "viewer/protocol/VHPXmlWriter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vhpenvironmentmodule {

// Far more screens than any display environment; a stored count beyond it gets no layout.
constexpr int kMostScreens = 64;

// Each edge is tested only against its own side, so an empty or inverted box can pass; code that
// divides by the box's size has to check that size itself.
bool Contains(const RECT& screen, const RECT& box)
{
    return box.left >= screen.left && box.right <= screen.right && box.top >= screen.top && box.bottom <= screen.bottom;
}

// The clamp comes before the cast because converting a double outside the range of int is
// undefined behaviour.
int TruncatedToInt(double value)
{
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int RoundedHalfUp(double value) { return TruncatedToInt(value + 0.5); }

// Rounds each edge by itself to a whole per cent of the screen. On a screen from 0 to 1000, a box
// from 333 to 666 gives 33 and 67. The screen must have a width and height above zero, since both
// are divisors.
RECT PlainPosition(const RECT& screen, const RECT& box)
{
    // Widened to double before subtracting, so that far-apart edges cannot overflow LONG.
    const double width = static_cast<double>(screen.right) - screen.left;
    const double height = static_cast<double>(screen.bottom) - screen.top;
    const auto across = [&](LONG edge, LONG origin, double extent) {
        return RoundedHalfUp((static_cast<double>(edge) - origin) * 100.0 / extent);
    };
    return RECT{across(box.left, screen.left, width), across(box.top, screen.top, height),
                across(box.right, screen.left, width), across(box.bottom, screen.top, height)};
}

// Takes the box as one cell of an even grid and gives that cell's share, so small pixel
// differences vanish and neighbouring cells meet exactly. On a screen from 0 to 1000, a box from
// 333 to 666 gives 1000 / 333, so 3 columns, and column 1, hence 33 to 66. The box must have a
// width and height above zero.
RECT GridPosition(const RECT& screen, const RECT& box)
{
    const double boxWidth = static_cast<double>(box.right) - box.left;
    const double boxHeight = static_cast<double>(box.bottom) - box.top;
    const int columns = std::max(1, RoundedHalfUp((static_cast<double>(screen.right) - screen.left) / boxWidth));
    const int rows = std::max(1, RoundedHalfUp((static_cast<double>(screen.bottom) - screen.top) / boxHeight));
    const int column = RoundedHalfUp((static_cast<double>(box.left) - screen.left) / boxWidth);
    const int row = RoundedHalfUp((static_cast<double>(box.top) - screen.top) / boxHeight);
    // Cut off, not rounded: the end of one cell and the start of the next come from the same place
    // and count, so they are the same number.
    const auto share = [](int place, int count) { return TruncatedToInt(static_cast<double>(place) * 100.0 / count); };
    return RECT{share(column, columns), share(row, rows), std::min(share(column + 1, columns), 100),
                std::min(share(row + 1, rows), 100)};
}

} // namespace vhpenvironmentmodule

const _HPSCREENDEFINITION* CVHPEnvironmentModule::GetScreen(int index) const
{
    const auto found = m_screens.find(index);
    return found != m_screens.end() ? &found->second : nullptr;
}

// Looks up with find because operator[] would add an empty screen whenever a setter was given an
// unknown index.
_HPSCREENDEFINITION* CVHPEnvironmentModule::Screen(int index)
{
    const auto found = m_screens.find(index);
    return found != m_screens.end() ? &found->second : nullptr;
}

int CVHPEnvironmentModule::SetScreenDefinition(int index, const _HPSCREENDEFINITION& screen)
{
    if (index < 0)
        return -1;
    m_screens[index] = screen;
    return index;
}

void CVHPEnvironmentModule::SetScreenPixels(int index, int horizontal, int vertical)
{
    if (_HPSCREENDEFINITION* screen = Screen(index)) {
        screen->HorizontalPixels = horizontal;
        screen->VerticalPixels = vertical;
    }
}

void CVHPEnvironmentModule::GetScreenPixels(int index, int& horizontal, int& vertical) const
{
    const _HPSCREENDEFINITION* screen = GetScreen(index);
    horizontal = screen != nullptr ? screen->HorizontalPixels : 0;
    vertical = screen != nullptr ? screen->VerticalPixels : 0;
}

void CVHPEnvironmentModule::SetScreenPosition(int index, const RECT& position)
{
    if (_HPSCREENDEFINITION* screen = Screen(index))
        screen->SpatialPosition = position;
}

RECT CVHPEnvironmentModule::GetScreenPosition(int index) const
{
    const _HPSCREENDEFINITION* screen = GetScreen(index);
    return screen != nullptr ? screen->SpatialPosition : RECT{0, 0, 0, 0};
}

void CVHPEnvironmentModule::SetVirtualMonitorLayout(int index, const CString& layout)
{
    if (_HPSCREENDEFINITION* screen = Screen(index))
        screen->VirtualMonitorLayout = layout;
}

CString CVHPEnvironmentModule::GetVirtualMonitorLayout(int index) const
{
    const _HPSCREENDEFINITION* screen = GetScreen(index);
    return screen != nullptr ? screen->VirtualMonitorLayout : CString();
}

// The rectangles are stored under keys 0, 1, 2 and so on, in the order given.
void CVHPEnvironmentModule::SetVirtualMonitorRects(int index, const std::vector<RECT>& rects)
{
    _HPSCREENDEFINITION* screen = Screen(index);
    if (screen == nullptr)
        return;
    // Without this, a shorter list would leave the tail of the former one behind.
    screen->VirtualMonitorRects.clear();
    for (size_t i = 0; i < rects.size(); ++i)
        screen->VirtualMonitorRects[static_cast<int>(i)] = rects[i];
}

bool CVHPEnvironmentModule::GetVirtualMonitorRects(int index, std::vector<RECT>& rects) const
{
    const _HPSCREENDEFINITION* screen = GetScreen(index);
    if (screen == nullptr)
        return false;
    rects.clear();
    const int count = static_cast<int>(screen->VirtualMonitorRects.size());
    // Goes by key to restore the order they were set in; a key that is absent is passed over. A
    // screen without rectangles gives an empty array and true.
    for (int key = 0; key < count; ++key)
        if (const auto found = screen->VirtualMonitorRects.find(key); found != screen->VirtualMonitorRects.end())
            rects.push_back(found->second);
    return true;
}

void CVHPEnvironmentModule::SetGridFlag(int index, int flag)
{
    if (_HPSCREENDEFINITION* screen = Screen(index))
        screen->GridFlag = flag;
}

void CVHPEnvironmentModule::SetUseMammo(int index, int value)
{
    if (_HPSCREENDEFINITION* screen = Screen(index))
        screen->UseMammo = value;
}

int CVHPEnvironmentModule::IsMammo(int index) const
{
    const _HPSCREENDEFINITION* screen = GetScreen(index);
    return screen != nullptr && screen->UseMammo == 1 ? 1 : 0;
}

int CVHPEnvironmentModule::IsImageBoxInScreen(int index, const RECT& box) const
{
    const _HPSCREENDEFINITION* screen = GetScreen(index);
    return screen != nullptr && vhpenvironmentmodule::Contains(screen->SpatialPosition, box) ? 1 : 0;
}

bool CVHPEnvironmentModule::GetImageBoxPositionInScreen(const RECT& box, RECT& result) const
{
    using namespace vhpenvironmentmodule;
    const int count = static_cast<int>(m_screens.size());
    // Lower keys win where screens overlap. With keys 0 and 2 the count is 2, so only 0 and 1 are
    // tried.
    for (int key = 0; key < count; ++key) {
        const _HPSCREENDEFINITION* screen = GetScreen(key);
        if (screen == nullptr || !Contains(screen->SpatialPosition, box))
            continue;
        const RECT& area = screen->SpatialPosition;
        // A screen of no extent gives no measure: the result stays as it was.
        if (area.right <= area.left || area.bottom <= area.top)
            return false;
        // GridPosition divides by the box's size, so a box of no extent is measured the plain way
        // even with the flag set.
        const bool grid = screen->GridFlag != 0 && box.right > box.left && box.bottom > box.top;
        result = grid ? GridPosition(area, box) : PlainPosition(area, box);
        return true;
    }
    return false;
}

void CVHPEnvironmentModule::FillEmptyScreenLayout()
{
    // A count of 3 gives "111"; zero, a negative count or one above the limit leaves the layout
    // empty.
    if (m_strScreenLayout.IsEmpty() && m_nScreens > 0 && m_nScreens <= vhpenvironmentmodule::kMostScreens)
        m_strScreenLayout = CString(L'1', m_nScreens);
}

// Failures gather in the writer and are asked for once at the end, so a result of 0 does not take
// back elements already added.
int CVHPEnvironmentModule::WriteXML(IXMLDOMNodePtr parent)
{
    if (!parent)
        return 0;
    FillEmptyScreenLayout();
    CVHPXmlWriter writer;
    IXMLDOMNodePtr module = writer.Element(parent, L"Environment_Module_Attributes", CString());
    writer.Element(module, L"Number_Of_Screens", m_nScreens);
    writer.Element(module, L"Screen_Layout", m_strScreenLayout);
    IXMLDOMNodePtr sequence = writer.Element(module, L"Nominal_Screen_Definition_Sequence", CString());
    // Items go out in ascending key order, each with its key, which ReadXML takes back as the
    // screen's index.
    for (const auto& [key, screen] : m_screens) {
        IXMLDOMNodePtr item = writer.Item(sequence, key);
        writer.Element(item, L"Number_Of_Vertical_Pixels", screen.VerticalPixels);
        writer.Element(item, L"Number_Of_Horizontal_Pixels", screen.HorizontalPixels);
        const RECT& at = screen.SpatialPosition;
        writer.Element(item, L"Display_Environment_Spatial_Position", CVHPXmlWriter::Rect(at.left, at.top, at.right, at.bottom));
        writer.Element(item, L"Screen_Minimum_Grayscale_Bit_Depth", screen.MinGrayscaleBitDepth);
        writer.Element(item, L"Screen_Minimum_Col_Bit_Depth", screen.MinColorBitDepth);
        writer.Element(item, L"Application_Maximum_Repaint_Time", screen.MaxRepaintTime);
        writer.Element(item, L"Virtual_Monitor_Layout", screen.VirtualMonitorLayout);
        writer.Element(item, L"Use_Mammo", screen.UseMammo);
    }
    return writer.IsFailed() ? 0 : 1;
}

// Merges into the table instead of emptying it: screens whose keys are not in the XML stay. Values
// read are kept even when the result is 0.
int CVHPEnvironmentModule::ReadXML(IXMLDOMNodePtr parent)
{
    IXMLDOMNodePtr module = CVHPXmlReader::Child(parent, L"Environment_Module_Attributes");
    if (!module)
        return 1;
    CVHPXmlReader reader;
    m_nScreens = reader.Number(module, L"Number_Of_Screens");
    m_strScreenLayout = CVHPXmlReader::Text(module, L"Screen_Layout");
    // Has to follow the reading of both the count and the layout, as it depends on them.
    FillEmptyScreenLayout();
    IXMLDOMNodePtr sequence = CVHPXmlReader::Child(module, L"Nominal_Screen_Definition_Sequence");
    for (const IXMLDOMNodePtr& item : CVHPXmlReader::Children(sequence, L"*")) {
        int key = 0;
        // Skipping items without a usable index keeps negative keys out of the table, as
        // SetScreenDefinition does.
        if (reader.Index(item, key) < 0)
            continue;
        _HPSCREENDEFINITION screen;
        screen.VerticalPixels = reader.Number(item, L"Number_Of_Vertical_Pixels");
        screen.HorizontalPixels = reader.Number(item, L"Number_Of_Horizontal_Pixels");
        screen.SpatialPosition = reader.Rect(CVHPXmlReader::Text(item, L"Display_Environment_Spatial_Position"));
        screen.MinGrayscaleBitDepth = reader.Number(item, L"Screen_Minimum_Grayscale_Bit_Depth");
        screen.MinColorBitDepth = reader.Number(item, L"Screen_Minimum_Col_Bit_Depth");
        screen.MaxRepaintTime = reader.Number(item, L"Application_Maximum_Repaint_Time");
        screen.VirtualMonitorLayout = CVHPXmlReader::Text(item, L"Virtual_Monitor_Layout");
        screen.UseMammo = reader.Number(item, L"Use_Mammo");
        // Replaces the whole entry, so of two items with the same key the later one stays.
        m_screens[key] = screen;
    }
    return reader.IsFaulted() ? 0 : 1;
}
