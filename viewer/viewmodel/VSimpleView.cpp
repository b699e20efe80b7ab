/*
 * Puts two kinds of scout lines over the image of the shared base view and feeds them from
 * commands. The constructor gives both the viewer's line setting when a scout manager exists.
 * Later commands set their data unit and highlighted plane and redraw, while SetFrameInfo only
 * stores the frame and leaves the redraw to the caller.
 */
#include "viewer/viewmodel/VSimpleView.h"

#include "Fendrix/VUIConfidentialImage.h"
#include "Fendrix/VUIErrorImage.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/V2DUIDisplayImage.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/VSimpleViewUIOPTScoutLine.h"
#include "viewer/viewmodel/VSimpleViewUIScoutLine.h"

CVSimpleView::CVSimpleView(int index)
    : CVSimpleViewBase(index), m_scout(new CVSimpleViewUIScoutLine()), m_optScout(new CVSimpleViewUIOPTScoutLine())
{
    if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager)) {
        m_scout->SetAllLines(scouts->GetAllLines());
        m_optScout->SetAllLines(scouts->GetAllLines());
    }
    // Draw paints from the last entry to the first, so the confidential mark ends up above
    // everything.
    CVUIComponent* const topFirst[] = {m_confidential, m_error, m_optScout, m_scout, m_display};
    AddMarks(topFirst, 5);
}

CVSimpleView::~CVSimpleView() = default;

int CVSimpleView::ProcessCommand(UINT command, void* data, void* extra)
{
    if (command == kScoutSource) {
        auto* unit = static_cast<CVDataUnit*>(data);
        m_scout->SetScoutSource(unit);
        m_optScout->SetDataUnit(unit);
        ReDrawView(-1);
    } else if (command == kScoutCurrent) {
        // Either pointer may be null, which leaves that line's highlight unchanged.
        if (data != nullptr)
            m_scout->SetCurrentIndex(*static_cast<int*>(data));
        if (extra != nullptr)
            m_optScout->SetCurrentImage(static_cast<const OPTCurrentImage*>(extra));
        ReDrawView(-1);
    }
    return 2;
}

int CVSimpleView::SetFrameInfo(CVDataFrameInfo* frame)
{
    if (m_scout != nullptr)
        m_scout->SetFrame(frame);
    if (m_optScout != nullptr)
        m_optScout->SetFrame(frame);
    return 2;
}

int CVSimpleView::FitToView()
{
    // The set gets a copy, so it cannot alter m_position.
    RECT rect = m_position;
    return SendToSet(simpleview::kFit, &rect, nullptr);
}
