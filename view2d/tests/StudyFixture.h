// A study of one series as the study list hands it over, for the tests that need image
// records behind their parameters, and the memory manager's count of frame uses.
#pragma once

#include "api/host/IVMemoryManager.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <map>
#include <memory>
#include <string>

namespace plimsortest {

class Study : public CVDataStudyInfo {
public:
    Study()
    {
        Record().SetStudyUID(L"7");
        Record().SetBurnXml(1);
    }
    void SetAETitle(const CString& title) { Record().SetAETitle(title); }
    void SetStudyUID(const CString& uid) { Record().SetStudyUID(uid); }
    void SetPatientID(const CString& id) { Record().SetPatientID(id); }
    void SetStudyDate(const CString& date) { Record().SetStudyDate(date); }
    void SetStudyKey(const CString& key) { Record().SetStudyKey(key); }
    // 3 and 4: opened from local files.
    void SetOpenType(int type) { Record().SetOpenType(type); }
    void SetOtherPatient(const CString& name, const CString& issuer)
    {
        Record().SetOtherPatient(name, issuer);
    }
    // The study keeps the presentation states its instances link to by index, and links each
    // to the images it references; not owned.
    void AddPresentationState(CDcmObject* state) { AddGSPS(state); }
};

// Frame uses by memory key, as the loader's memory manager counts them.
class FrameUses : public IVMemoryManager {
public:
    int ReleaseImageMemory(CLData*) override { return 1; }
    int AddFrameUse(CVDataFrameInfo* frame) override
    {
        if (frame->GetMemoryKey() == 0)
            frame->SetMemoryKey(++lastKey);
        ++uses[frame->GetMemoryKey()];
        return 1;
    }
    int ReleaseFrameUse(unsigned int key) override
    {
        --uses[key];
        return 1;
    }
    std::map<unsigned int, int> uses;
    unsigned int lastKey = 0;
};

// Images of 4 x 3 samples, 16 bits unless the image record says otherwise; the instance list as
// the study list hands it over. Each instance may carry the archive's annotation text and
// several frames.
inline std::unique_ptr<Study> MakeStudy(int images, const wchar_t* modality = L"CT", const wchar_t* annotation = nullptr,
                                        const wchar_t* imageInfo = L"1|4|3|1|16|12|2|0|1|1\\1", int frames = 1)
{
    std::wstring frameInfo;
    for (int f = 0; f < frames; ++f)
        frameInfo += L"<frame_info>1</frame_info>";
    std::wstring xml = L"<series><series_instance_uid>7.1</series_instance_uid><modality>";
    xml += modality;
    xml += L"</modality>";
    for (int i = 0; i < images; ++i)
        xml += L"<instance><sop_instance_uid>7.1." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
               std::to_wstring(i + 1) + L"</image_no><image_info>" + imageInfo +
               L"</image_info>" + frameInfo +
               (annotation != nullptr ? L"<annotation_lob>" + std::wstring(annotation) + L"</annotation_lob>" : L"") +
               L"</instance>";
    xml += L"</series>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document->loadXML(CString(xml.c_str())))
        return nullptr;
    auto study = std::make_unique<Study>();
    study->CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
    return study;
}

} // namespace plimsortest
