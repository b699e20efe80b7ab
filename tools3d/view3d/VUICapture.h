// Turns what a 3D view shows into a new DICOM image of the view's study: an MPR view from its
// renderer's signed 16-bit raw image, the other views from the picture their unit rendered,
// or the view as drawn. A left press captures while the view's mouse action is a capture one.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VPoint3D.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <memory>
#include <vector>

class CDcmObject;
class CVDib;
class CVMatrix4D;
class CVParameter;
class CVView;
class IXCaptureSet;
struct CaptureTag;
struct _FRAME_INFO;

class GORVANE_EXPORT CVUICapture : public CVUIComponent {
public:
    static constexpr unsigned int kStoredAction = 0xFFFFFFFFu;

    CVUICapture();
    ~CVUICapture() override;

    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int, POINT*) override { return 0; }
    int Reset() override;

    // 2 when an image was filed or a screen capture handed on, 0 otherwise.
    int Capture(unsigned int action);
    int CaptureForColon(const CString& mark, int markNumber, unsigned int action);
    unsigned int GetCaptureAction() const { return m_action; }

protected:
    // 1 with the plane's orientation (and its position where the unit's kind gives one), 0 when
    // an object it needs is missing or the view's matrix is singular.
    int GetCapturingImageInfo(int action, CVPoint3D<double>& position, CVVect4D& row, CVVect4D& column,
                              bool* positioned = nullptr);
    static void GetImageOrientations(const CVMatrix4D& r, CVVect4D& row, CVVect4D& column);
    static CVPoint3D<double> GetMPRImagePosition(const CVMatrix4D& r, const CVPoint3D<double>& a, const CVPoint3D<double>& b);
    static CVPoint3D<double> GetVRImagePosition(const CVMatrix4D& r, const CVPoint3D<double>& a, const CVPoint3D<double>& b);

private:
    struct Picture;
    int IsValidState();
    CVView* RootView();
    // The unit's name, index and the root view's component id, for the packed ids.
    void Address(CString& name, int& index, int& component);
    int CapturePicture(Picture& picture);
    int CaptureRaw(Picture& picture, CVParameter* parameter);
    // Files the converted frame; 2, or 0 when the set kept nothing.
    int File(Picture& picture, _FRAME_INFO& frame, std::vector<unsigned char>& pixels, const CaptureTag* tag);
    void Trace(const wchar_t* operation, const wchar_t* text);

    unsigned int m_action = 0;
};
