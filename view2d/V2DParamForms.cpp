// The XML form of an image parameter: one child element per value, in a fixed order, and the
// windowing, annotation and shutter sub-parameters each under an element of its own.
#include "view2d/V2DParam.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VParamShutter.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "view2d/V2DParamLock.h"

#include <cstdio>
#include <cwchar>

namespace v2dparamforms {

CString Real(double value)
{
    // Six decimals are written, so 0.1234567 is saved as 0.123457 and comes back as that.
    CString text;
    text.Format(L"%f", value);
    return text;
}

CString Text(IXMLDOMNodePtr node, const wchar_t* name)
{
    CString text;
    // The text is cleared on failure, so a missing element reads as empty whatever the helper left
    // in it.
    if (!GetNodeTextByXPath(node, name, text))
        text.Empty();
    return text;
}

// A decimal integer; 0 for an empty text or one that is no number.
int Integer(IXMLDOMNodePtr node, const wchar_t* name)
{
    const CString text = Text(node, name);
    // Reading stops at the first character that is no digit: "12.7" gives 12 and "-5" gives -5.
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// The value stays when the text is empty or no number.
void ReadReal(IXMLDOMNodePtr node, const wchar_t* name, double& value)
{
    const CString text = Text(node, name);
    // The number is read into a local first, so the caller's value changes only after a successful
    // conversion.
    double read = 0.0;
    if (!text.IsEmpty() && std::swscanf(text.GetString(), L"%lf", &read) == 1)
        value = read;
}

// The position in each of these name lists pairs with the same position in kRectOrder, so the two
// have to be changed together.
constexpr const wchar_t* kDisplayArea[4] = {L"DisplayAreaBottom", L"DisplayAreaLeft", L"DisplayAreaRight",
                                            L"DisplayAreaTop"};
constexpr const wchar_t* kOldView[4] = {L"OldViewBottom", L"OldViewLeft", L"OldViewRight", L"OldViewTop"};
constexpr const wchar_t* kFitArea[4] = {L"FitAreaBottom", L"FitAreaLeft", L"FitAreaRight", L"FitAreaTop"};

// Rectangles are kept left, top, right, bottom; their elements come bottom, left, right, top.
constexpr int kRectOrder[4] = {3, 0, 2, 1};

} // namespace v2dparamforms

// Returns 0 without writing when there is no node, and 2 otherwise. LoadParam looks the values up
// by these names, so a renamed element has to be renamed there too.
int CV2DParam::SaveParam(void* node)
{
    using namespace v2dparamforms;
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    // The old view rectangle is the image's view rectangle as the set has it now.
    int view[4] = {0, 0, 0, 0};
    // The root is asked before this parameter is locked, so the lock is not held during the call
    // into the set. A parameter that is its own root does not ask itself, and without an answer of
    // 2 the last known rectangle is saved.
    if (auto* root = dynamic_cast<IVParameter*>(GetRoot()))
        if (root != this && root->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DViewRect, GetComponentID()),
                                           view, nullptr) == 2)
            for (int k = 0; k < 4; ++k)
                m_rect[k] = view[k];
    const CV2DParamLock lock(*this);
    const IXMLDOMNodePtr parent = *element;
    AppendChildElement(parent, L"Zoom", Real(m_zoom), 0);
    AppendChildElement(parent, L"PanX", m_panX, 0);
    AppendChildElement(parent, L"PanY", m_panY, 0);
    AppendChildElement(parent, L"PixelSpaceX", Real(m_spacingX), 0);
    AppendChildElement(parent, L"PixelSpaceY", Real(m_spacingY), 0);
    AppendChildElement(parent, L"AspectRatioX", Real(m_aspectX), 0);
    AppendChildElement(parent, L"AspectRatioY", Real(m_aspectY), 0);
    const int area[4] = {m_displayedArea.left, m_displayedArea.top, m_displayedArea.right, m_displayedArea.bottom};
    // For a rectangle with left 10, top 20, right 110 and bottom 220, the elements receive 220,
    // 10, 110 and 20: index 3 for the bottom, then 0, 2 and 1.
    for (int k = 0; k < 4; ++k)
        AppendChildElement(parent, kDisplayArea[k], area[kRectOrder[k]], 0);
    AppendChildElement(parent, L"ImageRotate", m_rotation, 0);
    AppendChildElement(parent, L"HorizontalFlip", m_mirror, 0);
    AppendChildElement(parent, L"FilterStrength", m_filterLevel, 0);
    AppendChildElement(parent, L"FilterType", m_filterType, 0);
    AppendChildElement(parent, L"IsDeleted", m_deleted, 0);
    AppendChildElement(parent, L"Invert", m_inverse, 0);
    AppendChildElement(parent, L"Hide", m_hidden, 0);
    AppendChildElement(parent, L"SliceIndex", m_sliceIndex, 0);
    for (int k = 0; k < 4; ++k)
        AppendChildElement(parent, kOldView[k], m_rect[kRectOrder[k]], 0);
    for (int k = 0; k < 4; ++k)
        AppendChildElement(parent, kFitArea[k], m_fitArea[kRectOrder[k]], 0);
    // All three elements are created before any is filled, which fixes their order. Without a
    // windowing its element simply stays empty.
    IXMLDOMNodePtr windowing = AppendChildElement(parent, L"ParamWindowing", CString(), 0);
    IXMLDOMNodePtr annotate = AppendChildElement(parent, L"ParamAnnotate", CString(), 0);
    IXMLDOMNodePtr shutter = AppendChildElement(parent, L"ParamShutter", CString(), 0);
    if (m_windowing != nullptr)
        m_windowing->SaveParam(static_cast<void*>(&windowing));
    GetAnnotate()->SaveParam(static_cast<void*>(&annotate));
    GetShutter()->SaveParam(static_cast<void*>(&shutter));
    return 2;
}

// Values are taken as stored; the displayed area is not recalculated from zoom and pan. The result
// is 0 without a node and 2 otherwise, even when elements are missing.
int CV2DParam::LoadParam(void* node)
{
    using namespace v2dparamforms;
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const CV2DParamLock lock(*this);
    const IXMLDOMNodePtr parent = *element;
    // Missing elements act differently by type. A real number such as the zoom keeps its present
    // value, while an integer such as the pan becomes 0.
    ReadReal(parent, L"Zoom", m_zoom);
    m_panX = Integer(parent, L"PanX");
    m_panY = Integer(parent, L"PanY");
    ReadReal(parent, L"PixelSpaceX", m_spacingX);
    ReadReal(parent, L"PixelSpaceY", m_spacingY);
    ReadReal(parent, L"AspectRatioX", m_aspectX);
    ReadReal(parent, L"AspectRatioY", m_aspectY);
    int area[4] = {0, 0, 0, 0};
    // The same order table is used in reverse: element k is stored at kRectOrder[k], so the
    // bottom, read first, lands at index 3. The result is left, top, right, bottom, as RECT
    // expects it.
    for (int k = 0; k < 4; ++k)
        area[kRectOrder[k]] = Integer(parent, kDisplayArea[k]);
    m_displayedArea = RECT{area[0], area[1], area[2], area[3]};
    m_rotation = Integer(parent, L"ImageRotate");
    m_mirror = Integer(parent, L"HorizontalFlip");
    m_filterLevel = Integer(parent, L"FilterStrength");
    m_filterType = Integer(parent, L"FilterType");
    m_deleted = Integer(parent, L"IsDeleted");
    m_inverse = Integer(parent, L"Invert");
    m_hidden = Integer(parent, L"Hide");
    m_sliceIndex = Integer(parent, L"SliceIndex");
    for (int k = 0; k < 4; ++k)
        m_rect[kRectOrder[k]] = Integer(parent, kOldView[k]);
    for (int k = 0; k < 4; ++k)
        m_fitArea[kRectOrder[k]] = Integer(parent, kFitArea[k]);
    // A sub-parameter whose element is missing is not loaded and keeps its present state, unlike
    // the integers above.
    IXMLDOMNodePtr windowing = SelectSingleNode(parent, L"ParamWindowing");
    IXMLDOMNodePtr annotate = SelectSingleNode(parent, L"ParamAnnotate");
    IXMLDOMNodePtr shutter = SelectSingleNode(parent, L"ParamShutter");
    if (m_windowing != nullptr && windowing)
        m_windowing->LoadParam(static_cast<void*>(&windowing));
    if (annotate)
        GetAnnotate()->LoadParam(static_cast<void*>(&annotate));
    if (shutter)
        GetShutter()->LoadParam(static_cast<void*>(&shutter));
    return 2;
}
