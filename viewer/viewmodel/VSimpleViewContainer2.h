// The container of one fusion-view window: the base image and the image blended over it, and
// the commands of the fusion dialog's slider.
#pragma once

#include "base/SystemTime.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/VSimpleViewContainerCore.h"

#include <vector>

class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVDib;
class CVSimpleView2;
struct _FRAME_INFO;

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

    // The fused picture saved as a secondary capture of the study in a new series, written into
    // the study's save folder and, for a study of the main database, uploaded and removed
    // locally (kept when the upload fails). 2 when the file was written, 0 otherwise.
    int SaveFusionImage(CVDataStudyInfo* study);
    // "<root>.<serial>.<date>.<time>.<checksum>" of the UTC time; each component a plain number,
    // the milliseconds three digits. Past 64 characters a generated UID under the root.
    static CString MakeUID(const CString& root, DWORD serial, const SYSTEMTIME& utc, const CString& studyUID);
    // The sum of the study UID's digits taken five at a time from the left, dots removed.
    static unsigned StudyUIDChecksum(const CString& studyUID);
    // The bitmap's rows from the top: grey below 24 bits per pixel, else RGB; every row taken at
    // the bitmap's stride. False for an empty bitmap or one too large for a DICOM frame.
    static bool FusedPixels(const CVDib& dib, _FRAME_INFO& frame, std::vector<unsigned char>& pixels);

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
