// The base of the viewer's settings objects: one section of the viewer configuration that the
// setting manager keeps, read into the object by Init and written back by UpdatePropertyXML.
// Callers read and change the settings by numeric property id; 2 answers a handled id. The
// base itself holds the demographic overlay definitions: per modality and layout, the slots
// of the top-left, top-right and bottom-left corners (ids 10000, 10001, 10002).
#pragma once

#include "api/config/IVProperties.h"

#include <memory>
#include <vector>

struct SLayout4Demographic;
struct SModality4Demographic;

namespace corbant {
constexpr int kPropertiesSubjectType = 14;
constexpr UINT kPropDicomDisplayLT = 10000;
constexpr UINT kPropDicomDisplayRT = 10001;
constexpr UINT kPropDicomDisplayLB = 10002;
} // namespace corbant

class CORBANT_EXPORT CVProperties : public IVProperties {
public:
    explicit CVProperties(CString sectionName = CString());
    ~CVProperties() override;
    CVProperties(const CVProperties&) = delete;
    CVProperties& operator=(const CVProperties&) = delete;

    // The section "//viewer_config/<section>" read through the setting manager, the defaults
    // without one.
    int Init() override;
    int InitDefaultProperties() override;
    // The overlay definitions of the section, the defaults when it holds none.
    int ReceivePropertyXML(IXMLDOMNodePtr node) override;
    // Appends the overlay definitions; 0 for a missing node.
    int WritePropertyXML(IXMLDOMNodePtr node) override;
    // Tells the observers, then puts a freshly written section in place of the stored one.
    int UpdatePropertyXML() override;
    // Ids 10000-10002: in/out is a CDcmFieldInfoArray*, extra a CString* "MODALITY/LAYOUT" or
    // null for DEFAULT/DEFAULT. Other ids answer 0.
    int SetProperty(UINT id, void* in, void* extra) override;
    int GetProperty(UINT id, void* out, void* in) override;
    virtual int InitDefaultDicomProperties();
    int GetCountOfModality4Demographic() const { return static_cast<int>(m_modalities.size()); }
    SModality4Demographic* GetModality4Demographic(const CString& name) const;
    SModality4Demographic* GetModality4Demographic(int index) const;
    // Takes ownership; 0 (taking nothing) for null or a name already present.
    int AddModality4Demographic(SModality4Demographic* modality);
    int RemoveModality4Demographic(const CString& name);
    void EmptyModality4Demographic();

    CString GetSectionName() const { return m_sectionName; }

protected:
    int ReceiveDicomPropertyXML(IXMLDOMNodePtr node);
    int GetPropertyDICOMDisplay(UINT id, void* list, void* address);
    int SetPropertyDICOMDisplay(UINT id, void* list, void* address);
    void InitDefaultDicomProperties42D();

    CString m_sectionName;
    // Lists the subclasses keep; made anew by Init.
    std::unique_ptr<std::vector<UINT>> m_lists[3];
    std::vector<std::unique_ptr<SModality4Demographic>> m_modalities;

private:
    SLayout4Demographic* FindLayoutForRead(const CString& modality, const CString& layout) const;
};
