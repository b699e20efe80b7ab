// The container of one fusion-view window: the base image and the image blended over it, and
// the commands of the fusion dialog's slider.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/VSimpleViewContainerCore.h"

class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVSimpleView2;

class HALVEX_EXPORT CVSimpleViewContainer2 : public CVSimpleViewContainerCore {
public:
    CVSimpleViewContainer2(CWnd* parent, int index);
    ~CVSimpleViewContainer2() override;

    int MoveWindow(int left, int top, int right, int bottom, int percent);
    // The caller keeps the instance; the parameter's answer for an image at hand, else 2.
    int OpenImage(CVDataInstanceInfo* instance, int percent, int fit);
    // 0 the base image, 1 the image over it: where the next data and single-image steps go.
    int SetFusionMode(int image);
    int ResetFusion();
    // Blends now with percent of the second image.
    int SetFusionOption(int percent);
    // Keeps the blend percentage for later steps.
    int SetFusionRatio(int percent);

    CVSimpleView2* GetView() const;
    // Held for the fused-image saving; deleted with the container.
    void SetStudy(CVDataStudyInfo* study, CVDataSeriesInfo* series, CVDataInstanceInfo* instance);

protected:
    void Fit(int percent) override;
    CVDataInstanceInfo* OrderInstance() override { return m_instance.get(); }

private:
    int SendToImage(unsigned int id, int value);

    std::unique_ptr<CVDataStudyInfo> m_study;
    std::unique_ptr<CVDataSeriesInfo> m_series;
    std::unique_ptr<CVDataInstanceInfo> m_instance;
};
