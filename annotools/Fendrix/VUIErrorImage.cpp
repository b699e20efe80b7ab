/*
 * Paints a failed image cell black with a message and swallows the cell's drags and keys. Its
 * state is one flag, set by SetDibInfo from a missing bitmap or by Reset from the cell's image,
 * and read by Draw, the drag handlers and KeyDown. The mode given at construction decides whose
 * message Draw shows and to what width it is cut.
 */
#include "Fendrix/VUIErrorImage.h"

#include "Fendrix/ImageMarkPaint.h"
#include "Fendrix/ShutterTools.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"

CVUIErrorImage::CVUIErrorImage(int mode) : CVUIComponent(0), m_mode(mode) {}

CVUIErrorImage::~CVUIErrorImage() = default;

int CVUIErrorImage::SetDibInfo(const _DISPLAY_INFO& info)
{
    m_error = info.dib == nullptr ? 1 : 0;
    return 2;
}

int CVUIErrorImage::StartDragging(unsigned int, POINT*)
{
    return Swallowed();
}

int CVUIErrorImage::Dragging(unsigned int, POINT*)
{
    return Swallowed();
}

int CVUIErrorImage::EndDragging(unsigned int, POINT*)
{
    return Swallowed();
}

// Looks at the failure flag alone, while the drag handlers also need the component to be visible.
int CVUIErrorImage::KeyDown(unsigned int, unsigned int, unsigned int)
{
    return m_error != 0 ? 3 : 0;
}

int CVUIErrorImage::Reset()
{
    // Without a parameter set or a data unit the flag keeps its earlier value.
    IVParameter* param = fendrixshutter::RootParam(this);
    if (param == nullptr || imagemark::RelatedUnit(this) == nullptr)
        return 0;
    const int cell = imagemark::CellImage(this, param, CString());
    // A cell whose image does not answer counts as failed.
    m_error = 1;
    param->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DReady, cell), &m_error, nullptr);
    return 0;
}

int CVUIErrorImage::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0)
        return 0;
    if (m_error == 0)
        return 2;
    IVParameter* param = fendrixshutter::RootParam(this);
    CVDataUnit* unit = imagemark::RelatedUnit(this);
    if (param == nullptr || unit == nullptr)
        return 0;
    const CRect cell = fendrixshutter::ParentRect(this);
    CString text;
    int width = cell.Width();
    if (m_mode == 1) {
        text = unit->GetLoaderErrorMsg();
        if (text.IsEmpty())
            text = L"Open Failed";
        width = m_position.Width();
    } else {
        const int image = imagemark::CellImage(this, param, CString());
        // A negative image number has to be caught here, since the cast to unsigned would turn it
        // into a huge index.
        CVDataFrameInfo* frame = image >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(image)) : nullptr;
        if (frame == nullptr)
            return 0;
        text = frame->GetLoaderErrorMsg();
        if (text.IsEmpty())
            text = L"Memory Allocation Failed. Please restart the viewer.";
    }
    imagemark::PaintBlackCell(dc, cell, imagemark::ShortenToWidth(dc, text, width));
    return 0;
}
