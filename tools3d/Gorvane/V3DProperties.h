// The property set of one kind of 3D view ("VR", "MIP", "MPR", "Endo", ...): which overlays the
// view shows, what the mouse buttons do, what a reset restores and how rotation behaves. Kept
// in the viewer configuration under the set's name; read and changed by property id.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/config/VProperties.h"

#include <array>

namespace gorvane {
constexpr UINT kPropProgressBar = 10107;
constexpr UINT kPropShowOrientationPreset = 10504;
constexpr UINT kPropWindowing = 10100;
constexpr UINT kPropThickness = 10110;
constexpr UINT kPropZoom = 10101;
constexpr UINT kPropScaleBar = 10102;
constexpr UINT kPropOrientationCube = 10501;
constexpr UINT kPropAnnotation = 10104;
constexpr UINT kPropDemographic = 10105;
constexpr UINT kPropBoundingBox = 10106;
constexpr UINT kPropOrientation = 10109;
constexpr UINT kPropSharpenFilter = 10132;
constexpr UINT kPropRButtonMode = 10200;
constexpr UINT kPropLButtonMode = 10220;
constexpr UINT kPropResetWindowing = 10300;
constexpr UINT kPropResetZoom = 10304;
constexpr UINT kPropResetPan = 10305;
constexpr UINT kPropResetAnnotation = 10302;
constexpr UINT kPropResetZoomPan = 10306;
constexpr UINT kPropResetShowCrosshair = 10308;
constexpr UINT kPropResetZoomPanRotate = 10309;
constexpr UINT kPropRotationMethod = 10350;
constexpr UINT kPropRotationSyncVRMIP = 10351;
constexpr UINT kPropRotationIgnore = 10352;
constexpr int kPropertyCount3D = 24;
} // namespace gorvane

class GORVANE_EXPORT CV3DProperties : public CVProperties {
public:
    explicit CV3DProperties(CString name);
    ~CV3DProperties() override;

    int InitDefaultProperties() override;
    int ReceivePropertyXML(IXMLDOMNodePtr node) override;
    int WritePropertyXML(IXMLDOMNodePtr node) override;
    // The 24 integers by pointer to int; the base's ids 10000 to 10002 as the base takes them.
    int SetProperty(UINT id, void* in, void* extra) override;
    int GetProperty(UINT id, void* out, void* in) override;

protected:
    virtual int InitDefaultDisplayProperties();
    virtual int InitDefaultRButtonProperties();
    virtual int InitDefaultLButtonProperties();
    virtual int InitDefaultResetProperties();

private:
    int* Find(UINT id);
    void Set(UINT id, int value) { *Find(id) = value; }
    void ResetRotation();

    std::array<int, gorvane::kPropertyCount3D> m_values{};
};
