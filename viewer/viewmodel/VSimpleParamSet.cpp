#include "viewer/viewmodel/VSimpleParamSet.h"

#include "api/framework/VParamIDGen.h"
#include "viewer/viewmodel/SimpleParamShared.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/VSimpleParam.h"
#include "viewer/viewmodel/VSimpleView.h"
#include "viewer/viewmodel/VSimpleView2.h"

#include <algorithm>

using simpleview::ParamLock;

CVSimpleParamSet::CVSimpleParamSet() = default;

CVSimpleParamSet::~CVSimpleParamSet() = default;

void CVSimpleParamSet::CreateParam()
{
    AddComponent(new CVSimpleParam(GetComponentCount()));
}

int CVSimpleParamSet::GetMarkFlag(CVParameter& param)
{
    auto* image = dynamic_cast<CVSimpleParam*>(&param);
    return image != nullptr ? image->GetMarkFlag() : 0;
}

void CVSimpleParamSet::SetMarkFlag(CVParameter& param, int mark)
{
    if (auto* image = dynamic_cast<CVSimpleParam*>(&param))
        image->SetMarkFlag(mark);
}

int CVSimpleParamSet::ResetImage(CVParameter& param, int kind, int redraw)
{
    auto* image = dynamic_cast<CVSimpleParam*>(&param);
    return image != nullptr ? image->ResetView(kind, redraw) : 0;
}

CVParameter* CVSimpleParamSet::ComponentOf(std::uint64_t id)
{
    const int index = CVParamIDGen::FetchParamIndex(id);
    return index >= 0 && index < GetComponentCount() ? GetChildParam(index) : nullptr;
}

int CVSimpleParamSet::GetParam(std::uint64_t id, void* value, void* extra)
{
    ParamLock lock(*this);
    switch (CVParamIDGen::FetchID(id)) {
    case simpleview::kViewRect:
        if (value != nullptr)
            *static_cast<RECT*>(value) = m_viewRect;
        return 2;
    case simpleview::kMark: {
        CVParameter* image = ComponentOf(id);
        if (image == nullptr)
            return -1;
        if (value != nullptr)
            *static_cast<int*>(value) = GetMarkFlag(*image);
        return 2;
    }
    case simpleview::kStartIndex:
        if (value != nullptr)
            *static_cast<int*>(value) = m_start;
        return 2;
    default:
        break;
    }
    CVParameter* image = ComponentOf(id);
    int result = image != nullptr ? image->GetParam(id, value, extra) : -1;
    for (int k = 0; result != 2 && k < GetAddOnParamCount(); ++k) {
        result = GetAddOnParam(k)->GetParam(id, value, extra);
        if (result > 1)
            break;
    }
    return result;
}

int CVSimpleParamSet::SyncAll(void* value, void* extra)
{
    if (extra == nullptr)
        return 2;
    const unsigned int target = *static_cast<unsigned int*>(extra);
    for (int k = 0; k < GetComponentCount(); ++k) {
        CVParameter* image = GetChildParam(k);
        if (image == nullptr)
            continue;
        std::uint64_t id = CVParamIDGen::GenID(CString(L"2D"), target, k);
        CVParamIDGen::SetSync(id, 1);
        image->SetParam(id, value, nullptr);
    }
    return 2;
}

int CVSimpleParamSet::PassOn(std::uint64_t id, void* value, void* extra)
{
    CVParameter* image = ComponentOf(id);
    int result = image != nullptr ? image->SetParam(id, value, extra) : -1;
    if (result == 2)
        return 2;
    for (int k = 0; k < GetAddOnParamCount(); ++k) {
        result = GetAddOnParam(k)->SetParam(id, value, extra);
        if (result >= 2) {
            Notify(id);
            return result;
        }
    }
    return result;
}

int CVSimpleParamSet::SetParam(std::uint64_t id, void* value, void* extra)
{
    const int number = value != nullptr ? *static_cast<int*>(value) : 0;
    switch (CVParamIDGen::FetchID(id)) {
    case simpleview::kLayout:
        if (value != nullptr) {
            ParamLock lock(*this);
            m_rows = static_cast<int*>(value)[0];
            m_columns = static_cast<int*>(value)[1];
        }
        return 2;
    case simpleview::kSyncAll:
    case simpleview::kSyncAllToo:
        return SyncAll(value, extra);
    case simpleview::kMarkAll:
        for (int k = 0; value != nullptr && k < GetComponentCount(); ++k)
            if (CVParameter* image = GetChildParam(k))
                SetMarkFlag(*image, number);
        return 2;
    case simpleview::kMarkInvert:
        for (int k = 0; k < GetComponentCount(); ++k)
            if (CVParameter* image = GetChildParam(k))
                SetMarkFlag(*image, GetMarkFlag(*image) != 0 ? 0 : 1);
        return PassOn(id, value, extra);
    case simpleview::kViewRect:
        if (value != nullptr) {
            ParamLock lock(*this);
            m_viewRect = *static_cast<RECT*>(value);
        }
        return 2;
    case simpleview::kRedrawAfter:
        return 2;
    case simpleview::kStartIndex:
        if (value != nullptr) {
            ParamLock lock(*this);
            m_start = GetComponentCount() > 0 ? std::clamp(number, 0, GetComponentCount() - 1) : 0;
        }
        return 2;
    default:
        return PassOn(id, value, extra);
    }
}

int CVSimpleParamSet::Reset(int kind)
{
    if (kind == -1) {
        CVView* view = simpleview::ViewOf(*this);
        if (auto* simple = dynamic_cast<CVSimpleView*>(view))
            simple->ClearImage(-1);
        else if (auto* fusion = dynamic_cast<CVSimpleView2*>(view))
            fusion->ClearImage(-1);
        if (view != nullptr)
            view->ReDrawView(-1);
        RemoveAllComponent();
        CreateParam();
        m_start = 0;
        return 2;
    }
    m_start = 0;
    for (int k = 0; k < GetComponentCount(); ++k)
        if (CVParameter* image = GetChildParam(k))
            ResetImage(*image, kind, kind);
    return 2;
}

int CVSimpleParamSet::ImageToView(POINT& point, int x, int y, int index)
{
    auto* image = dynamic_cast<CVSimpleParam*>(index >= 0 && index < GetComponentCount() ? GetChildParam(index) : nullptr);
    point = image != nullptr ? static_cast<POINT>(image->ImageToView(x, y)) : POINT{0, 0};
    return image != nullptr ? 2 : 0;
}

int CVSimpleParamSet::ImageToViewAspect(POINT& point, const double* imagePoint, int index)
{
    auto* image = dynamic_cast<CVSimpleParam*>(index >= 0 && index < GetComponentCount() ? GetChildParam(index) : nullptr);
    point = image != nullptr ? static_cast<POINT>(image->ImageToViewAspect(imagePoint)) : POINT{0, 0};
    return image != nullptr ? 2 : 0;
}
