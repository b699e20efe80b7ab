// One DICOM attribute by tag and display name, and one slot of a demographic corner: which
// attribute it shows and how its value is dressed. The stored form of a slot is one record
// "tag;format;empty;prefix;suffix;size;face;always;header/".
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <cstdint>

// Tags that are no DICOM attributes.
namespace corbant {
constexpr std::uint32_t kTagFieldOfView = 0xFFFEFFFEu;
constexpr std::uint32_t kTagUserDefined = 0xFFFFFFFFu;
} // namespace corbant

struct CORBANT_EXPORT SDcmInfo {
    std::uint32_t m_tag = 0;
    CString m_name;

    std::uint32_t GetTag() const { return m_tag; }
    void SetTag(std::uint32_t tag) { m_tag = tag; }
    CString GetTagName() const { return m_name; }
    void SetTagName(const CString& name) { m_name = name; }
    // "(GGGG,EEEE)" in upper-case hexadecimal.
    CString GetTagString() const;
    CString GetGroupCodeString() const;
    CString GetElementCodeString() const;
};

struct CORBANT_EXPORT SDcmFieldInfo {
    std::uint32_t m_tag = 0; // 0: a free slot
    CString m_format;        // printf-style number format, empty for the value's own text
    CString m_prefix;
    CString m_default; // shown when the value is empty
    CString m_suffix;
    CString m_fontSize; // decimal point size, empty for the viewer's default
    CString m_fontFace; // empty for the viewer's default
    int m_alwaysShow = 0;
    int m_headerValue = 0;

    // 0 for a missing source, else 1.
    int CopyFrom(const SDcmFieldInfo* source);
    // The stored record, ending with "/".
    CString GetDataString() const;
    // Fills every field from one record without its "/"; a short record leaves the later
    // fields empty, never fails.
    void SetDataAfterParse(const CString& record);
};
