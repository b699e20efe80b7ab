#include "Fendrix/VUIAnnotateText.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/VParamAnnotate2D.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <memory>
#include <utility>

CVUIAnnotateText::CVUIAnnotateText(CVUIAnnotateManager* manager, int id) : CVUIComponent(0), m_manager(manager)
{
    m_id = id;
    m_type = annotatekind::kTextObject;
    m_multiSelected = 0;
    m_fill.applicable = 0;
    m_font.applicable = 1;
    m_textBox.applicable = 1;
    m_status = kDone;
    Show(1);
    // The measurement texts' font and the annotation line colour: a state's texts carry neither.
    if (m_manager != nullptr) {
        _ANNOTATE_PROPERTY_FONT font = m_font;
        if (m_manager->GetOptionProperty(12016, &font) != 0)
            m_font = font;
        _ANNOTATE_PROPERTY_LINE line = m_line;
        if (m_manager->GetOptionProperty(12005, &line) != 0)
            m_line = line;
    }
    m_ratio = m_manager != nullptr ? m_manager->GetMoniterRatio() : 1.0F;
}

CVUIAnnotateText::~CVUIAnnotateText() = default;

int CVUIAnnotateText::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    auto* record = info != nullptr ? dynamic_cast<ANNOTATE_TEXT_OBJECT*>(info->record) : nullptr;
    if (record == nullptr || m_manager == nullptr || (record->hasBox == 0 && record->hasAnchor == 0))
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_record = *record;
    }
    if (info->property.font.applicable != 0 && info->property.font.size > 0)
        SetProperty(&info->property);
    UpdateImgData(1);
    return 2;
}

int CVUIAnnotateText::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A text without a box stands beside its anchor.
    m_anchor = m_manager->VP2IP(m_record.p2);
    m_boxTopLeft = m_record.hasBox != 0 ? m_manager->VP2IP(m_record.p0) : m_anchor;
    m_boxBottomRight = m_record.hasBox != 0 ? m_manager->VP2IP(m_record.p1) : m_anchor;
    return 2;
}

CRect CVUIAnnotateText::ShownBox() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_drawn;
}

int CVUIAnnotateText::IsRemovable()
{
    return m_hitPart != kNone || m_multiSelected != 0 ? 1 : 0;
}

int CVUIAnnotateText::HitTestThis(CPoint point)
{
    return m_multiSelected != 0 && HitTest(&point) != kNone ? 4 : 0;
}

int CVUIAnnotateText::HitTest(POINT* point)
{
    if (point == nullptr)
        return kNone;
    const CRect box = ShownBox();
    return !box.IsRectEmpty() && box.PtInRect(*point) ? kBox : kNone;
}

int CVUIAnnotateText::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || m_manager == nullptr)
        return 0;
    m_hitPart = m_manager->IsSelectStatus() != 0 ? HitTest(point) : kNone;
    return m_hitPart != kNone ? m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status) : 0;
}

int CVUIAnnotateText::IsSelected()
{
    return m_hitPart != kNone ? 1 : 0;
}

int CVUIAnnotateText::UnSelectAll()
{
    m_hitPart = kNone;
    return 0;
}

int CVUIAnnotateText::Show(int show)
{
    m_visible = show;
    m_enabled = show;
    return 2;
}

int CVUIAnnotateText::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const CString text = m_record.text;
    CVView* parent = m_manager->GetParentView();
    CRect view = parent != nullptr ? parent->GetPosition() : CRect();
    CFont* font = GetFont(&view);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    {
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        const CSize size = dc->GetTextExtent(text);
        // The box's corners as the state gives them; the text is as wide as it needs, laid out
        // from the side the justification names.
        const int left = static_cast<int>(std::min(m_boxTopLeft.x, m_boxBottomRight.x));
        const int right = static_cast<int>(std::max(m_boxTopLeft.x, m_boxBottomRight.x));
        const int top = static_cast<int>(std::min(m_boxTopLeft.y, m_boxBottomRight.y));
        int x = left;
        if (m_record.justification == 2)
            x = right - size.cx;
        else if (m_record.justification == 3)
            x = (left + right - size.cx) / 2;
        m_drawn = CRect(x, top, x + size.cx, top + size.cy);
        if (m_record.hasBox != 0 && m_record.hasAnchor != 0 && m_record.anchorVisible != 0) {
            CPen pen(PS_SOLID, std::max(1, static_cast<int>(m_ratio)), static_cast<COLORREF>(m_line.colour));
            const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
            const CPoint from = m_drawn.CenterPoint();
            dc->MoveTo(from.x, from.y);
            dc->LineTo(static_cast<int>(m_anchor.x), static_cast<int>(m_anchor.y));
        }
        const COLORREF colour = static_cast<COLORREF>(m_font.colour);
        dc->SetTextColor(colour == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0));
        dc->TextOut(x + 1, top + 1, text);
        dc->SetTextColor(colour);
        dc->TextOut(x, top, text);
    }
    dc->SetBkMode(oldMode);
    ReleaseFont(font);
    if (m_hitPart != kNone)
        m_manager->DrawModifyPoint(dc, CVPoint3D<double>(m_drawn.left, m_drawn.top, 0));
    return 2;
}

ANNOTATE_INFO* CVUIAnnotateText::MakeInfo() const
{
    auto info = std::make_unique<ANNOTATE_INFO>();
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        info->record = new ANNOTATE_TEXT_OBJECT(m_record);
    }
    info->kind = m_type;
    info->id = m_id;
    return info.release();
}

void CVUIAnnotateText::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr)
        return;
    std::unique_ptr<ANNOTATE_INFO> made(MakeInfo());
    if (info->record != nullptr) {
        ANNOTATE_INFO old;
        old.record = std::exchange(info->record, nullptr);
        CVParamAnnotate2D::ReleaseRecord(&old);
    }
    info->record = std::exchange(made->record, nullptr);
    GetProperty(&info->property);
}

int CVUIAnnotateText::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    ANNOTATE_INFO* info = MakeInfo();
    GetProperty(&info->property);
    return m_manager->StoreElement(view, cell, info);
}
