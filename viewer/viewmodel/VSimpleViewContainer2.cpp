/*
 * Turns the calls of the fusion dialog into parameters on the set of the window's relation.
 * Opening an image asks the loader for its frame, passes the instance's hidden state and modality
 * to the set, and leaves the outcome to Deliver. The mode and the two percentage setters share
 * SendToImage; SetFusionMode goes ahead of the steps meant for the image it selects. With no set
 * in the relation these calls change nothing and still return 2.
 */
#include "viewer/viewmodel/VSimpleViewContainer2.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/VSimpleParamSet2.h"
#include "viewer/viewmodel/VSimpleView2.h"

CVSimpleViewContainer2::CVSimpleViewContainer2(CWnd* parent, int index)
    : CVSimpleViewContainerCore(parent, index, std::make_unique<CVSimpleView2>(0), std::make_unique<CVSimpleParamSet2>())
{
}

CVSimpleViewContainer2::~CVSimpleViewContainer2() = default;

CVSimpleView2* CVSimpleViewContainer2::GetView() const
{
    // The cast holds because the constructor always hands the core a CVSimpleView2.
    return static_cast<CVSimpleView2*>(m_view.get());
}

void CVSimpleViewContainer2::SetStudy(CVDataStudyInfo* study, CVDataSeriesInfo* series, CVDataInstanceInfo* instance)
{
    // Takes ownership and deletes what was held before, so the pointers must not be the ones
    // already held.
    m_study.reset(study);
    m_series.reset(series);
    m_instance.reset(instance);
}

int CVSimpleViewContainer2::MoveWindow(int left, int top, int right, int bottom, int percent)
{
    PlaceWindow(left, top, right, bottom);
    // Fits after PlaceWindow, which resets the view and gives it its new rectangle.
    GetView()->FitToView(percent);
    return 2;
}

void CVSimpleViewContainer2::Fit(int percent)
{
    GetView()->FitToView(percent);
}

int CVSimpleViewContainer2::OpenImage(CVDataInstanceInfo* instance, int percent, int fit)
{
    // Must precede RequestFrame: both use the same window key, so a later cancel could withdraw
    // the new order.
    CancelLoading();
    CLImage* image = nullptr;
    const int answer = RequestFrame(instance, image);
    CVParameter* set = RelationSet();
    if (set == nullptr || instance == nullptr)
        return 2;
    int hidden = instance->GetOldHide() > 0 ? 1 : 0;
    set->SetParam(CVParamIDGen::GenID(CString(), simpleview::kConfidential, 0), &hidden, nullptr);
    if (CVDataSeriesInfo* series = instance->GetParentSeries()) {
        CString modality = series->GetModality();
        set->SetParam(CVParamIDGen::GenID(CString(), simpleview::kModality, 0), &modality, nullptr);
    }
    if (fit != 0)
        set->Reset(0);
    // Clears the movie flag an earlier image may have left; Deliver sets it again for a failed
    // MPEG2 instance.
    m_view->SetMovieFlag(0);
    return Deliver(instance, answer, image, fit != 0, percent);
}

int CVSimpleViewContainer2::SendToImage(unsigned int id, int value)
{
    CVParameter* set = RelationSet();
    if (set == nullptr)
        return 2;
    set->SetParam(CVParamIDGen::GenID(CString(), id, 0), &value, nullptr);
    return 2;
}

int CVSimpleViewContainer2::SetFusionMode(int image)
{
    return SendToImage(simpleview::kCurrentImage, image);
}

int CVSimpleViewContainer2::ResetFusion()
{
    CancelLoading();
    if (CVParameter* set = RelationSet())
        set->SetParam(CVParamIDGen::GenID(CString(), simpleview::kShowCurrent, 0), nullptr, nullptr);
    return 2;
}

int CVSimpleViewContainer2::SetFusionOption(int percent)
{
    return SendToImage(simpleview::kFuseNow, percent);
}

int CVSimpleViewContainer2::SetFusionRatio(int percent)
{
    return SendToImage(simpleview::kBlendPercent, percent);
}
