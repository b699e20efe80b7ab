#include "view2d/V2DView.h"

#include "api/framework/ObjectIds.h"
#include "api/framework/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariablesManager.h"
#include "api/host/IVRelationManager.h"
#include "api/study/VDataStudyInfo.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"

CV2DView::CV2DView(int kind) : CVView(kind)
{
    SetStateName(L"2D");
}

CV2DView::~CV2DView() = default;

int CV2DView::ReDrawView(int index)
{
    ++m_redraws;
    return CVView::ReDrawView(index);
}

int CV2DView::SetViewLayout(int rows, int cols, int flag)
{
    rows = rows > 0 ? rows : 1;
    cols = cols > 0 ? cols : 1;
    const int answer = CVView::SetViewLayout(rows, cols, flag);
    if (CV2DParamSet* set = GetRelatedParamSet()) {
        int page[2] = {rows, cols};
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10000, -1), page, nullptr);
    }
    return answer;
}

void CV2DView::ReportPosition()
{
    if (CV2DParamSet* set = GetRelatedParamSet()) {
        RECT rect = GetBitmapRect();
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10115, -1), &rect, nullptr);
    }
}

void CV2DView::SetDragOrigin(int rows, int cols)
{
    m_dragRows = rows;
    m_dragCols = cols;
}

void CV2DView::GetDragOrigin(int& rows, int& cols) const
{
    rows = m_dragRows;
    cols = m_dragCols;
}

void CV2DView::ScrollByCells(int rows, int cols)
{
    SetViewLayout(rows, cols, 1);
}

void CV2DView::SetCellPair(int first, int second)
{
    m_pairFirst = first;
    m_pairSecond = second;
}

void CV2DView::GetCellPair(int& first, int& second) const
{
    first = m_pairFirst;
    second = m_pairSecond;
}

void CV2DView::ResetView()
{
    Reset();
    m_selectedComponent = -1;
    m_firstVisible = 0;
}

CV2DParamSet* CV2DView::GetRelatedParamSet()
{
    auto* relations = static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
    if (relations != nullptr) {
        if (auto* set = dynamic_cast<CV2DParamSet*>(relations->GetRelatedParameter(this, 0)))
            return set;
        const int relation = relations->FindFirstRelationOf(this);
        if (relation >= 0)
            if (auto* set = dynamic_cast<CV2DParamSet*>(relations->GetRelationParameter(relation, 0)))
                return set;
    }
    CVFunctionUnit* unit = GetParentFU();
    return unit != nullptr ? dynamic_cast<CV2DParamSet*>(unit->GetParameter(0)) : nullptr;
}

CVDataStudyInfo* CV2DView::GetViewStudy()
{
    auto* relations = static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
    if (relations == nullptr)
        return nullptr;
    if (auto* study = dynamic_cast<CVDataStudyInfo*>(relations->GetRelatedDataUnit(this, 0)))
        return study;
    const int relation = relations->FindFirstRelationOf(this);
    return relation >= 0 ? dynamic_cast<CVDataStudyInfo*>(relations->GetRelationData(relation, 0)) : nullptr;
}

CWnd* CV2DView::GetRelatedToolWindow()
{
    auto* relations = static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
    if (relations == nullptr)
        return nullptr;
    const int relation = relations->FindFirstRelationOf(this);
    return relation >= 0 ? relations->GetRelationToolWindow(relation, 0) : nullptr;
}
