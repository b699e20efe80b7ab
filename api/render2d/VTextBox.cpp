#include "api/render2d/VTextBox.h"

#include "Wendril/EXResMngr.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParameter.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <algorithm>

namespace vtextbox {

bool IsFlatUnit(const CString& unit)
{
    return unit == L"2D" || unit == L"FMX" || unit == L"Mammo";
}

CVView* RootViewOf(CVView* view)
{
    return view != nullptr ? dynamic_cast<CVView*>(view->GetRoot()) : nullptr;
}

IVRelationManager* TextBoxRelations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

// A point through a view matrix that may carry a perspective (a rendering's): divided by w.
CVPoint3D<double> Transformed(const CVMatrix4D& matrix, const CVPoint3D<double>& p)
{
    const CVVect4D v = matrix * CVVect4D(p.x, p.y, p.z, 1.0);
    if (v.w == 0.0 || v.w == 1.0)
        return {v.x, v.y, v.z};
    return {v.x / v.w, v.y / v.w, v.z / v.w};
}

// rect shifted into view where it sticks out (left and top first); its size kept.
CRect Inside(CRect rect, const CRect& view)
{
    if (view.Width() <= 0 || view.Height() <= 0)
        return rect;
    int dx = 0;
    int dy = 0;
    if (rect.left < view.left)
        dx = view.left - rect.left;
    else if (rect.right > view.right)
        dx = view.right - rect.right;
    if (rect.top < view.top)
        dy = view.top - rect.top;
    else if (rect.bottom > view.bottom)
        dy = view.bottom - rect.bottom;
    rect.OffsetRect(dx, dy);
    return rect;
}

bool KeepsClear(const CRect& rect, const std::vector<CRect>& taken, int gap)
{
    CRect grown = rect;
    grown.InflateRect(gap, gap);
    for (const CRect& other : taken) {
        CRect common;
        if (common.IntersectRect(&grown, &other))
            return false;
    }
    return true;
}

// Where a box of that size may stand: beside each taken rectangle, then a grid over the view.
std::vector<CPoint> PlacesFor(const CRect& start, const CRect& view, const std::vector<CRect>& taken, int gap)
{
    const int w = start.Width();
    const int h = start.Height();
    std::vector<CPoint> places;
    for (const CRect& other : taken) {
        places.emplace_back(start.left, other.bottom + gap);
        places.emplace_back(start.left, other.top - gap - h);
        places.emplace_back(other.right + gap, start.top);
        places.emplace_back(other.left - gap - w, start.top);
        places.emplace_back(other.right + gap, other.bottom + gap);
        places.emplace_back(other.left - gap - w, other.bottom + gap);
    }
    const int step = std::max(2, std::min(w, h) / 8);
    for (int y = view.top; y + h <= view.bottom; y += step)
        for (int x = view.left; x + w <= view.right; x += step)
            places.emplace_back(x, y);
    return places;
}

} // namespace vtextbox

CVTextBox::CVTextBox(CVView* view, int imageIndex, CVUIAnnotate* owner)
    : m_view(view), m_owner(owner), m_imageIndex(imageIndex)
{
}

CVTextBox::~CVTextBox() = default;

std::vector<CString> CVTextBox::SplitLines(const CString& text)
{
    std::vector<CString> lines;
    CString line;
    bool open = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r')
            continue;
        if (c == L'\n') {
            lines.push_back(line);
            line.Empty();
            open = false;
            continue;
        }
        line += c;
        open = true;
    }
    if (open)
        lines.push_back(line);
    return lines;
}

int CVTextBox::SetValue(CPoint topLeft, CString text)
{
    m_text = text;
    CSingleLock hold(&m_lock, TRUE);
    m_position.left = topLeft.x;
    m_position.top = topLeft.y;
    return ResizeTextBox();
}

int CVTextBox::SetText(CString text)
{
    m_text = text;
    CSingleLock hold(&m_lock, TRUE);
    return ResizeTextBox();
}

int CVTextBox::ResizeTextBox()
{
    if (m_owner != nullptr)
        return ResizeTextBox_Annotation();
    return ResizeOnWindow(nullptr);
}

int CVTextBox::ResizeTextBox_Annotation()
{
    _ANNOTATE_PROPERTY_FONT property;
    m_owner->GetFontProperty(&property);
    auto* resources = GetGlobalObject<CEXResMngr>(corbant::kGlobalResMngrOrdinary);
    const float zoom = resources != nullptr ? resources->GetZoom() : 1.0F;
    CFont font;
    font.CreateFont(static_cast<int>(static_cast<float>(property.size) * zoom), 0, 0, 0,
                    property.bold == 1 ? FW_BOLD : FW_NORMAL, static_cast<BYTE>(property.italic == 1 ? 1 : 0), 0, 0,
                    DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                    property.faceName);
    const int result = ResizeOnWindow(&font);
    font.DeleteObject();
    return result;
}

CWnd* CVTextBox::ViewWindow()
{
    IVRelationManager* relations = vtextbox::TextBoxRelations();
    CVView* root = vtextbox::RootViewOf(m_view);
    CWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    return window != nullptr && window->GetSafeHwnd() != nullptr ? window : nullptr;
}

int CVTextBox::ResizeOnWindow(CFont* font)
{
    CWnd* window = ViewWindow();
    CDC* dc = window != nullptr ? window->GetDC() : nullptr;
    if (dc == nullptr)
        return 0;
    CSize size;
    {
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        size = GetTextSize(dc, m_text);
    }
    window->ReleaseDC(dc);
    m_position.right = m_position.left + size.cx;
    m_position.bottom = m_position.top + size.cy;
    UpdateVolPosition();
    return 2;
}

CSize CVTextBox::GetTextSize(CDC* dc, const CString& text)
{
    const std::vector<CString> lines = SplitLines(text);
    const int lineHeight = dc->GetTextExtent(text).cy;
    int width = 0;
    for (const CString& line : lines)
        width = std::max(width, static_cast<int>(dc->GetTextExtent(line).cx));
    return CSize(width, lineHeight * static_cast<int>(lines.size()));
}

int CVTextBox::SetPosition(CPoint topLeft)
{
    {
        CSingleLock hold(&m_lock, TRUE);
        m_position.OffsetRect(topLeft.x - m_position.left, topLeft.y - m_position.top);
    }
    UpdateVolPosition();
    return 2;
}

int CVTextBox::Move(CPoint offset, int clampFirst)
{
    {
        CSingleLock hold(&m_lock, TRUE);
        if (clampFirst != 0)
            AdjustPosition(m_position);
        m_position.OffsetRect(-offset.x, -offset.y);
    }
    UpdateVolPosition();
    return 2;
}

int CVTextBox::HitTest(CPoint point)
{
    CSingleLock hold(&m_lock, TRUE);
    m_selected = 0;
    CRect shown;
    AdjustPosition(shown);
    m_selected = shown.PtInRect(point) ? 1 : 0;
    return m_selected;
}

CPoint CVTextBox::GetMinDistantPoint(CPoint target)
{
    const CRect& r = m_position;
    const int midX = (r.left + r.right) / 2;
    const int midY = (r.top + r.bottom) / 2;
    const CPoint candidates[8] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                                  {midX, r.top},   {r.right, midY},  {midX, r.bottom},    {r.left, midY}};
    long long best = -1;
    for (const CPoint& candidate : candidates) {
        const long long dx = candidate.x - target.x;
        const long long dy = candidate.y - target.y;
        const long long distance = dx * dx + dy * dy;
        if (best < 0 || distance < best) {
            best = distance;
            m_lineEnd = candidate;
        }
    }
    return m_lineEnd;
}

void CVTextBox::SetTextBoxImgInfo(CVPoint3D<double> leftTop, CVPoint3D<double> rightBottom, CString text)
{
    m_position = CRect(static_cast<int>(leftTop.x), static_cast<int>(leftTop.y), static_cast<int>(rightBottom.x),
                       static_cast<int>(rightBottom.y));
    m_text = text;
    UpdateVolPosition();
}

void CVTextBox::SetTextBoxVolInfo(CVPoint3D<double> leftTop, CVPoint3D<double> rightBottom, CString text)
{
    m_leftTop = CVVect4D(leftTop.x, leftTop.y, leftTop.z);
    m_rightBottom = CVVect4D(rightBottom.x, rightBottom.y, rightBottom.z);
    m_text = text;
    UpdateImgPosition();
}

IVParameter* CVTextBox::RootParameters(int& index, int& fuIndex, CString& unit)
{
    IVRelationManager* relations = vtextbox::TextBoxRelations();
    CVView* root = vtextbox::RootViewOf(m_view);
    IVParameter* params = relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    if (params == nullptr)
        return nullptr;
    fuIndex = root->GetFUIndex();
    int base = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), fuIndex, corbant::kView2DFirstImage, -1), &base, nullptr);
    index = m_imageIndex + base;
    root->GetFUName(unit);
    return params;
}

CVPoint3D<double> CVTextBox::ToData(IVParameter* params, int index, int fuIndex, const CString& unit, double x,
                                    double y)
{
    if (vtextbox::IsFlatUnit(unit)) {
        double in[3] = {x, y, 0.0};
        double out[3] = {0.0, 0.0, 0.0};
        params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DViewToImage, index), out, in);
        return {out[0], out[1], out[2]};
    }
    CVMatrix4D matrix;
    params->GetParam(CVParamIDGen::GenID(CString(), fuIndex, corbant::kViewing3DMatrix, index), &matrix, nullptr);
    return vtextbox::Transformed(matrix.Inverse(), CVPoint3D<double>(x, y, 0.0));
}

CVPoint3D<double> CVTextBox::ToView(IVParameter* params, int index, int fuIndex, const CString& unit,
                                    const CVVect4D& point)
{
    if (vtextbox::IsFlatUnit(unit)) {
        double in[3] = {point.x, point.y, 0.0};
        double out[3] = {0.0, 0.0, 0.0};
        params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DImageToView, index), out, in);
        return {out[0], out[1], out[2]};
    }
    CVMatrix4D matrix;
    params->GetParam(CVParamIDGen::GenID(CString(), fuIndex, corbant::kViewing3DMatrix, index), &matrix, nullptr);
    return vtextbox::Transformed(matrix, CVPoint3D<double>(point.x, point.y, point.z));
}

void CVTextBox::UpdateVolPosition()
{
    int index = 0;
    int fuIndex = 0;
    CString unit;
    IVParameter* params = RootParameters(index, fuIndex, unit);
    if (params == nullptr)
        return;
    const CVPoint3D<double> lt = ToData(params, index, fuIndex, unit, m_position.left, m_position.top);
    const CVPoint3D<double> rb = ToData(params, index, fuIndex, unit, m_position.right, m_position.bottom);
    if (vtextbox::IsFlatUnit(unit)) {
        m_leftTop.x = lt.x;
        m_leftTop.y = lt.y;
        m_rightBottom.x = rb.x;
        m_rightBottom.y = rb.y;
        return;
    }
    m_leftTop = CVVect4D(lt.x, lt.y, lt.z);
    m_rightBottom = CVVect4D(rb.x, rb.y, rb.z);
}

void CVTextBox::UpdateImgPosition()
{
    int index = 0;
    int fuIndex = 0;
    CString unit;
    IVParameter* params = RootParameters(index, fuIndex, unit);
    if (params == nullptr)
        return;
    const bool unsized = m_position.Width() == 0 || m_position.Height() == 0;
    const CVPoint3D<double> lt = ToView(params, index, fuIndex, unit, m_leftTop);
    const int left = static_cast<int>(lt.x);
    const int top = static_cast<int>(lt.y);
    if (unsized) {
        const CVPoint3D<double> rb = ToView(params, index, fuIndex, unit, m_rightBottom);
        m_position = CRect(left, top, static_cast<int>(rb.x), static_cast<int>(rb.y));
        return;
    }
    m_position.OffsetRect(left - m_position.left, top - m_position.top);
}

int CVTextBox::AdjustPosition(CRect& rect)
{
    rect = m_position;
    if (m_view == nullptr)
        return 0;
    rect = vtextbox::Inside(m_position, m_view->GetPosition());
    return rect != m_position ? 2 : 0;
}

CRect CVTextBox::Apart(const CRect& box, const CRect& view, const std::vector<CRect>& taken, int gap)
{
    const CRect start = vtextbox::Inside(box, view);
    if (vtextbox::KeepsClear(start, taken, gap) || view.Width() <= 0 || view.Height() <= 0)
        return start;
    CRect best = start;
    long long nearest = -1;
    for (const CPoint& place : vtextbox::PlacesFor(start, view, taken, gap)) {
        CRect candidate(place.x, place.y, place.x + start.Width(), place.y + start.Height());
        candidate = vtextbox::Inside(candidate, view);
        if (!vtextbox::KeepsClear(candidate, taken, gap))
            continue;
        const long long dx = candidate.left - start.left;
        const long long dy = candidate.top - start.top;
        if (nearest < 0 || dx * dx + dy * dy < nearest) {
            nearest = dx * dx + dy * dy;
            best = candidate;
        }
    }
    return best;
}

bool CVTextBox::DrawnSize(CSize& size)
{
    CWnd* window = ViewWindow();
    CDC* dc = window != nullptr ? window->GetDC() : nullptr;
    if (dc == nullptr)
        return false;
    CRect viewRect = m_view != nullptr ? m_view->GetPosition() : CRect(0, 0, 0, 0);
    CFont* font = m_owner != nullptr ? m_owner->GetFont(&viewRect) : nullptr;
    {
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        size = GetTextSize(dc, m_text);
    }
    if (m_owner != nullptr)
        m_owner->ReleaseFont(font);
    window->ReleaseDC(dc);
    return true;
}

int CVTextBox::PlaceApart(const std::vector<CRect>& taken)
{
    CSize size;
    if (m_view == nullptr || !DrawnSize(size))
        return 0;
    {
        CSingleLock hold(&m_lock, TRUE);
        const CRect box(m_position.left, m_position.top, m_position.left + size.cx, m_position.top + size.cy);
        // Clear of the others' frames as well as of their texts (each frame reaches 3 pixels
        // out), with room between the two to tell them apart; off the view's edge by more than
        // the outline a selected pane draws over it.
        CRect inner = m_view->GetPosition();
        inner.DeflateRect(kEdgeMargin, kEdgeMargin);
        m_position = Apart(box, inner, taken, kLabelGap);
    }
    UpdateVolPosition();
    return 2;
}

int CVTextBox::Draw(CDC* dc)
{
    if (m_owner != nullptr)
        return DrawAnnotate(dc);
    if (dc == nullptr || m_text.IsEmpty())
        return 0;
    CString text;
    CRect shown;
    {
        CSingleLock hold(&m_lock, TRUE);
        text = m_text;
        AdjustPosition(shown);
    }
    const int lineHeight = dc->GetTextExtent(text).cy;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->GetTextColor();
    const COLORREF colour = m_selected != 0 ? m_selectedColour : m_textColour;
    const std::vector<CString> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int top = shown.top + static_cast<int>(i) * lineHeight;
        dc->SetTextColor(0);
        TextOutOnBox(dc, lines[i], CRect(shown.left + 1, top + 1, shown.right + 1, top + 1 + lineHeight));
        dc->SetTextColor(colour);
        TextOutOnBox(dc, lines[i], CRect(shown.left, top, shown.right, top + lineHeight));
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    return 2;
}

void CVTextBox::TextOutOnBox(CDC* dc, const CString& text, CRect rect)
{
    dc->TextOut(rect.left, rect.top, text);
}

int CVTextBox::DrawAnnotate(CDC* dc)
{
    if (dc == nullptr || m_text.IsEmpty())
        return 0;
    CString text;
    CRect shown;
    {
        CSingleLock hold(&m_lock, TRUE);
        text = m_text;
        AdjustPosition(shown);
    }
    _ANNOTATE_PROPERTY_TEXTBOX box;
    _ANNOTATE_PROPERTY_FONT fontProperty;
    m_owner->GetTextBoxProperty(&box);
    m_owner->GetFontProperty(&fontProperty);
    CRect viewRect = m_view != nullptr ? m_view->GetPosition() : CRect(0, 0, 0, 0);
    CFont* font = m_owner->GetFont(&viewRect);
    CRect drawn;
    {
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        const CSize size = GetTextSize(dc, text);
        drawn = CRect(shown.left, shown.top, shown.left + size.cx, shown.top + size.cy);
        if (box.boxShown == 1)
            DisplayAnnotateTextBox(dc, &box, drawn);
        DisplayAnnotateText(dc, &fontProperty, text, drawn);
    }
    m_owner->ReleaseFont(font);
    m_position = drawn;
    return 2;
}

void CVTextBox::DisplayAnnotateTextBox(CDC* dc, _ANNOTATE_PROPERTY_TEXTBOX* box, CRect rect)
{
    rect.InflateRect(3, 3);
    CPen pen(PS_SOLID, 1, static_cast<COLORREF>(box->borderColour));
    CBrush fill(static_cast<COLORREF>(box->backgroundColour));
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(),
                                     box->noFill != 0 ? ::GetStockObject(NULL_BRUSH) : fill.GetSafeHandle());
    dc->Rectangle(&rect);
}

void CVTextBox::DisplayAnnotateText(CDC* dc, _ANNOTATE_PROPERTY_FONT* font, const CString& text, CRect rect)
{
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->GetTextColor();
    const int lineHeight = dc->GetTextExtent(text).cy;
    const std::vector<CString> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int top = rect.top + static_cast<int>(i) * lineHeight;
        dc->SetTextColor(0);
        dc->TextOut(rect.left + 1, top + 1, lines[i]);
        dc->SetTextColor(static_cast<COLORREF>(font->colour));
        dc->TextOut(rect.left, top, lines[i]);
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}
