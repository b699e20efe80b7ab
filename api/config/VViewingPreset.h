// A named, saved viewing state of a view: binary attributes keyed by parameter number, the
// function unit it belongs to and a 120 x 120 thumbnail, with its XML form. The preset stores,
// copies, iterates and serialises; what an attribute means is the view's business.
#pragma once

#include "api/config/ParamAttribute.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <memory>
#include <vector>

class CVDib;
class IXMLDOMNodePtr;

class CORBANT_EXPORT CVViewingPreset {
public:
    static constexpr int kThumbSize = 120;

    explicit CVViewingPreset(CString functionUnitName = L"");
    CVViewingPreset(const CVViewingPreset&) = delete;
    CVViewingPreset& operator=(const CVViewingPreset&) = delete;
    virtual ~CVViewingPreset();

    void SetPresetName(CString name) { m_strPresetName = name; }
    CString GetPresetName() const { return m_strPresetName; }
    void SetPresetPath(CString path) { m_strPresetPath = path; }
    CString GetPresetPath() const { return m_strPresetPath; }
    void SetFUName(CString name) { m_strFUName = name; }
    CString GetFUName() const { return m_strFUName; }

    // Appends a copy; 2, or -1 for no attribute.
    int AddAttribute(const _PARAMATTRIBUTE* attribute);
    int GetAttributeCount() const { return static_cast<int>(m_attributes.size()); }
    // The stored attribute itself; -1 and null outside the list.
    int GetAttribute(_PARAMATTRIBUTE** out, int index) const;
    // Copies out the first attribute and starts the iteration; -1 when there is none.
    int GetFirstAttribute(_PARAMATTRIBUTE* out);
    // Copies out the attribute at the iteration position and moves on; -1 at the end.
    int GetNextAttribute(_PARAMATTRIBUTE* out);

    // Scales the source into the thumbnail, kept in its aspect with black margins; the source
    // is left as it is. 2, or 0 (no thumbnail) for a source that holds no picture.
    int SetImage(const CVDib* source);
    CVDib* GetImage() const { return m_pThumbnail.get(); }

    // Deletes the attributes and the thumbnail.
    int CleanUp();
    // Becomes a copy of the other preset, its path apart.
    void Init(const CVViewingPreset* other);

    // Appends a Viewing_Preset element to parent; 2, or 0 without a parent.
    int MakeXML(IXMLDOMNodePtr parent) const;
    // Reads a Viewing_Preset element; attributes are added to those already held. 2, or 0
    // without a node.
    int LoadXML(IXMLDOMNodePtr node);

private:
    void LoadThumbnail(IXMLDOMNodePtr node);
    void LoadAttributes(IXMLDOMNodePtr node);

    std::vector<std::unique_ptr<_PARAMATTRIBUTE>> m_attributes;
    CString m_strPresetName;
    CString m_strPresetPath;
    CString m_strFUName;
    std::unique_ptr<CVDib> m_pThumbnail;
    int m_nPosition = 0;
};
