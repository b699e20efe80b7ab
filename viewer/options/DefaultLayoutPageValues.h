// What the default-layout page's three parts share: the element's path, the value readings of
// its attributes, the services the page asks for, and its language texts.
#pragma once

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "base/CString.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/options/OptionRecords.h"
#include "xml/XMLDOMNode.h"

namespace dlayoutpage {

inline constexpr wchar_t kElementPath[] = L"//General/Layout_Setting/Default_Layout";
inline constexpr wchar_t kSectionPath[] = L"//General/Layout_Setting";
inline constexpr wchar_t kWorklist[] = L"Worklist";
inline constexpr wchar_t kOneByOne[] = L"1 X 1";
inline constexpr wchar_t kConfig[] = L"Config...";
inline constexpr UINT kEmptyNameText = 1062, kUnsavedText = 1064, kDuplicateText = 1080, kResetText = 1278;
inline constexpr UINT kLayoutChoiceText = 1329, kEnhancedLayoutText = 1330, kHiddenText = 1378;
inline constexpr UINT kMatchingTexts[3] = {1274, 1260, 1275};
// " Multiframe unfold", and the list's column heads "Modality", "Matching type" and "Toolbox".
inline constexpr UINT kUnfoldText = 1292, kModalityText = 1096, kMatchingTypeText = 1276, kToolboxText = 1119;

inline CString Attr(IXMLDOMNodePtr node, const wchar_t* name)
{
    CString value;
    if (node)
        GetAttribute(node, name, value);
    return value;
}

inline CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

inline void SetDecimal(IXMLDOMNodePtr node, const wchar_t* name, int value)
{
    SetAttribute(node, name, Decimal(value));
}

// On only when the value reads as the number 1; absent or empty gives the fallback.
inline bool ReadFlag(IXMLDOMNodePtr node, const wchar_t* name, bool absent)
{
    const CString text = Attr(node, name);
    return text.IsEmpty() ? absent : optionrecords::LeadingNumber(text) == 1;
}

inline IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

inline IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

inline CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

} // namespace dlayoutpage
