/*
 * Covers a cell with a message on request and keeps input from a cell whose error flag is set. The
 * two are independent: Draw reads the request from the parameters on each call, while the drag and
 * key handlers go by m_error, which SetDibInfo and Reset set.
 */
#include "Fendrix/VUIDisplayMsg.h"

#include "Fendrix/ImageMarkPaint.h"
#include "Fendrix/ShutterTools.h"
#include "Fendrix_MLSupport/VFendrixMLSupport.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"

namespace displaymsg {
constexpr UINT kMessageText = 1008;
} // namespace displaymsg

cvUIDisplayMsg::cvUIDisplayMsg(int kind) : CVUIComponent(0), m_kind(kind) {}

cvUIDisplayMsg::~cvUIDisplayMsg() = default;

int cvUIDisplayMsg::SetDibInfo(const _DISPLAY_INFO& info)
{
    m_error = info.dib == nullptr ? 1 : 0;
    return 2;
}

bool cvUIDisplayMsg::ShowsDocument()
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVDataUnit* unit = imagemark::RelatedUnit(this);
    if (param == nullptr || unit == nullptr)
        return false;
    const int cell = imagemark::CellImage(this, param, CString());
    // The index is tested before the cast, because a negative one would become a huge unsigned
    // number.
    CVDataInstanceInfo* instance = cell >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(cell)) : nullptr;
    return instance != nullptr && instance->IsEncapsulatedPDF() != 0;
}

int cvUIDisplayMsg::Swallowed()
{
    // Drags give 3 only when the mark is visible, the flag is set and the cell shows no
    // encapsulated PDF; otherwise 0. The document lookup comes last, so it runs only when the
    // flags call for it.
    return m_visible != 0 && m_error != 0 && !ShowsDocument() ? 3 : 0;
}

int cvUIDisplayMsg::StartDragging(unsigned int, POINT*)
{
    return Swallowed();
}

int cvUIDisplayMsg::Dragging(unsigned int, POINT*)
{
    return Swallowed();
}

int cvUIDisplayMsg::EndDragging(unsigned int, POINT*)
{
    return Swallowed();
}

int cvUIDisplayMsg::KeyDown(unsigned int, unsigned int, unsigned int)
{
    // Keys depend on the flag alone: unlike drags, they give 3 even when the mark is hidden or the
    // cell shows a document.
    return m_error != 0 ? 3 : 0;
}

int cvUIDisplayMsg::Reset()
{
    IVParameter* param = fendrixshutter::RootParam(this);
    if (param == nullptr || imagemark::RelatedUnit(this) == nullptr)
        return 0;
    const int cell = imagemark::CellImage(this, param, CString());
    m_error = 1;
    param->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DReady, cell), &m_error, nullptr);
    return 0;
}

int cvUIDisplayMsg::Draw(CDC* dc)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    if (dc == nullptr || m_visible == 0 || param == nullptr || imagemark::RelatedUnit(this) == nullptr)
        return 0;
    int asked = 0;
    // The request is read for the view as a whole, with -1 in place of a cell. A failed read
    // counts as no request.
    if (param->GetParam(CVParamIDGen::GenID(CString(L"2D"), 0, corbant::kView2DStartImageMissing, -1), &asked,
                        nullptr) <= 0 ||
        asked == 0)
        return 0;
    const CRect cell = fendrixshutter::ParentRect(this);
    const CString text = CVFendrixMLSupport::GetString(displaymsg::kMessageText);
    // The text is fitted to the cell's width first, as cells can be narrower than the message.
    imagemark::PaintBlackCell(dc, cell, imagemark::ShortenToWidth(dc, text, cell.Width()));
    return 2;
}
