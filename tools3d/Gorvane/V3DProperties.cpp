/*
 * Keeps integer settings for display, buttons, reset and rotation, gives them defaults that partly
 * depend on the section name, and carries them to and from XML. The values sit in one array that
 * is reached by property id through Find. Reads and writes by id go to the base class first and
 * use the array when the base does not answer 2. One table of groups drives both XML directions,
 * so what is written under a name is read back under it.
 */
#include "Gorvane/V3DProperties.h"

#include "api/host/XmlHelpers.h"

#include <climits>
#include <cwchar>

namespace v3dproperties {

using namespace gorvane;

// The properties in their order of declaration: where each is kept.
constexpr UINT kIds[kPropertyCount3D] = {
    kPropProgressBar,    kPropShowOrientationPreset, kPropWindowing,          kPropThickness,
    kPropZoom,           kPropScaleBar,              kPropOrientationCube,    kPropAnnotation,
    kPropDemographic,    kPropBoundingBox,           kPropOrientation,        kPropSharpenFilter,
    kPropRButtonMode,    kPropLButtonMode,           kPropResetWindowing,     kPropResetZoom,
    kPropResetPan,       kPropResetAnnotation,       kPropResetZoomPan,       kPropResetShowCrosshair,
    kPropResetZoomPanRotate, kPropRotationMethod,    kPropRotationSyncVRMIP,  kPropRotationIgnore,
};

// Ties an XML element name to the property id whose value it holds. Each id must also stand in
// kIds, since WritePropertyXML dereferences Find's result without a test.
struct Key {
    const wchar_t* name;
    UINT id;
};

struct Group {
    const wchar_t* name;
    const Key* keys;
    int count;
};

// The groups and their keys in the order they are written and read.
constexpr Key kDisplay[] = {
    {L"Show_OrientationPreset", kPropShowOrientationPreset}, {L"BoundingBox", kPropBoundingBox},
    {L"Windowing", kPropWindowing},       {L"Thickness", kPropThickness},
    {L"Zoom", kPropZoom},                 {L"ScaleBar", kPropScaleBar},
    {L"OrientationCube", kPropOrientationCube}, {L"Orientation", kPropOrientation},
    {L"Annotation", kPropAnnotation},     {L"Demographic", kPropDemographic},
    {L"ProgressBar", kPropProgressBar},   {L"SharpenFilter", kPropSharpenFilter},
};
constexpr Key kRButton[] = {{L"rbutton_mode", kPropRButtonMode}};
constexpr Key kLButton[] = {{L"lbutton_mode", kPropLButtonMode}};
constexpr Key kReset[] = {
    {L"reset_windowing", kPropResetWindowing},   {L"reset_zoom", kPropResetZoom},
    {L"reset_pan", kPropResetPan},               {L"reset_annotation", kPropResetAnnotation},
    {L"reset_zoom_pan", kPropResetZoomPan},      {L"reset_show_crosshair", kPropResetShowCrosshair},
    {L"reset_zoom_pan_rotate", kPropResetZoomPanRotate},
};
constexpr Key kRotation[] = {
    {L"rotation_method", kPropRotationMethod},
    {L"rotation_sync_vr_mip", kPropRotationSyncVRMIP},
    {L"rotation_ignore", kPropRotationIgnore},
};
// The counts are written by hand and must match the array lengths: 12 + 1 + 1 + 7 + 3 = 24 keys.
// ReceivePropertyXML pairs its default methods with these groups by position, so adding or moving
// a group means changing that list too.
constexpr Group kGroups[] = {
    {L"display", kDisplay, 12}, {L"rbutton", kRButton, 1}, {L"lbutton", kLButton, 1},
    {L"reset", kReset, 7},      {L"rotation", kRotation, 3},
};

// A decimal integer as the C library reads one: leading blanks and a sign, up to the first
// character that is no digit; no digits give 0.
int ReadInt(const CString& text)
{
    const long value = std::wcstol(static_cast<LPCWSTR>(text), nullptr, 10);
    // Clamps where long is wider than int: with a 64-bit long, "3000000000" gives 2147483647
    // instead of a wrapped negative number.
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

CString FormatInt(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace v3dproperties

CV3DProperties::CV3DProperties(CString name) : CVProperties(name) {}

CV3DProperties::~CV3DProperties() = default;

// A property's position in kIds is also its slot in m_values, so this linear search turns an id
// into storage. An id outside the table gives null, which SetProperty and GetProperty take as not
// theirs.
int* CV3DProperties::Find(UINT id)
{
    for (int i = 0; i < gorvane::kPropertyCount3D; ++i)
        if (v3dproperties::kIds[i] == id)
            return &m_values[static_cast<size_t>(i)];
    return nullptr;
}

int CV3DProperties::SetProperty(UINT id, void* in, void* extra)
{
    // An answer of 2 means the base has dealt with the id, and the array stays untouched.
    // Otherwise an unknown id or a null pointer hands back the base's own answer.
    const int base = CVProperties::SetProperty(id, in, extra);
    if (base == 2)
        return 2;
    int* value = Find(id);
    if (value == nullptr || in == nullptr)
        return base;
    *value = *static_cast<const int*>(in);
    return 2;
}

int CV3DProperties::GetProperty(UINT id, void* out, void* in)
{
    const int base = CVProperties::GetProperty(id, out, in);
    if (base == 2)
        return 2;
    const int* value = Find(id);
    if (value == nullptr || out == nullptr)
        return base;
    *static_cast<int*>(out) = *value;
    return 2;
}

// The display and reset defaults overlap on four properties, such as the scale bar, but both set
// them to 1, so their order does not change the result here.
int CV3DProperties::InitDefaultProperties()
{
    CVProperties::InitDefaultProperties();
    InitDefaultDisplayProperties();
    InitDefaultRButtonProperties();
    InitDefaultLButtonProperties();
    InitDefaultResetProperties();
    ResetRotation();
    return 2;
}

void CV3DProperties::ResetRotation()
{
    using namespace gorvane;
    for (const UINT id : {kPropRotationMethod, kPropRotationSyncVRMIP, kPropRotationIgnore})
        Set(id, 0);
}

int CV3DProperties::InitDefaultDisplayProperties()
{
    using namespace gorvane;
    for (const UINT id : {kPropProgressBar, kPropWindowing, kPropZoom, kPropScaleBar, kPropOrientationCube,
                          kPropAnnotation, kPropDemographic, kPropBoundingBox, kPropSharpenFilter})
        Set(id, 1);
    // Must follow the loop, which has just set windowing and zoom to 1. Thickness gets a default
    // only in this section; in others it keeps the value it had.
    if (m_sectionName == L"MPR") {
        Set(kPropWindowing, 0);
        Set(kPropZoom, 0);
        Set(kPropThickness, 1);
    }
    return 2;
}

int CV3DProperties::InitDefaultRButtonProperties()
{
    Set(gorvane::kPropRButtonMode, m_sectionName == L"MPR" ? 4 : 1);
    return 2;
}

int CV3DProperties::InitDefaultLButtonProperties()
{
    // 3 stands for any section name not matched below, an empty one included.
    int mode = 3;
    if (m_sectionName == L"MIP")
        mode = 4;
    else if (m_sectionName == L"MPR")
        mode = 5;
    else if (m_sectionName == L"Endo")
        mode = 2;
    else if (m_sectionName == L"VR")
        mode = 4;
    Set(gorvane::kPropLButtonMode, mode);
    return 2;
}

int CV3DProperties::InitDefaultResetProperties()
{
    using namespace gorvane;
    // Also covers display properties: kPropShowOrientationPreset and kPropOrientation get their
    // default here and not in InitDefaultDisplayProperties.
    for (const UINT id : {kPropShowOrientationPreset, kPropBoundingBox, kPropScaleBar, kPropOrientationCube,
                          kPropOrientation, kPropDemographic, kPropResetZoomPan, kPropResetWindowing, kPropResetZoom,
                          kPropResetPan, kPropResetAnnotation, kPropResetShowCrosshair, kPropResetZoomPanRotate})
        Set(id, 1);
    return 2;
}

int CV3DProperties::WritePropertyXML(IXMLDOMNodePtr node)
{
    // Runs before the null test, so the base sees a null node too; only this class's groups are
    // then skipped and 0 returned.
    CVProperties::WritePropertyXML(node);
    if (!node)
        return 0;
    for (const v3dproperties::Group& group : v3dproperties::kGroups) {
        IXMLDOMNodePtr element = AppendChildElement(node, group.name, CString(), 0);
        for (int i = 0; i < group.count; ++i)
            AppendChildElement(element, group.keys[i].name, v3dproperties::FormatInt(*Find(group.keys[i].id)), 0);
    }
    return 2;
}

int CV3DProperties::ReceivePropertyXML(IXMLDOMNodePtr node)
{
    CVProperties::ReceivePropertyXML(node);
    // One entry per group, in the order of kGroups. The null entry stands for rotation, whose
    // ResetRotation returns void and so does not fit this pointer type.
    int (CV3DProperties::*const defaults[])() = {
        &CV3DProperties::InitDefaultDisplayProperties, &CV3DProperties::InitDefaultRButtonProperties,
        &CV3DProperties::InitDefaultLButtonProperties, &CV3DProperties::InitDefaultResetProperties, nullptr};
    int index = 0;
    for (const v3dproperties::Group& group : v3dproperties::kGroups) {
        // A null node counts as every group missing, so all groups fall back to their defaults and
        // the result is still 2.
        IXMLDOMNodePtr element = node ? SelectSingleNode(node, group.name) : IXMLDOMNodePtr();
        if (!element) {
            if (defaults[index] != nullptr)
                (this->*defaults[index])();
            else
                ResetRotation();
        } else {
            // A key missing from a group that is present keeps its current value; defaults come in
            // only when the whole group is missing. A key that is there but holds no digits sets
            // 0.
            for (int i = 0; i < group.count; ++i)
                if (IXMLDOMNodePtr key = SelectSingleNode(element, group.keys[i].name))
                    Set(group.keys[i].id, v3dproperties::ReadInt(GetNodeText(key)));
        }
        ++index;
    }
    return 2;
}
