// A study of one series (UID "9.9", CT unless told) of count single-frame instances, built from
// the worklist XML the way the data manager builds it, for tests that need a volume.
#pragma once

#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SliceStudy : public CVDataStudyInfo {
public:
    static std::unique_ptr<SliceStudy> OneSeries(int count, const std::wstring& modality = L"CT")
    {
        std::wstring xml = L"<series><series_instance_uid>9.9</series_instance_uid><modality>" + modality + L"</modality>";
        for (int i = 0; i < count; ++i)
            xml += L"<instance><sop_instance_uid>9.9." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
                   std::to_wstring(i + 1) + L"</image_no><frame_info>1</frame_info></instance>";
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        EXPECT_TRUE(document->loadXML(CString(xml.c_str())));
        auto study = std::make_unique<SliceStudy>();
        study->Record().SetStudyUID(L"9");
        study->CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        return study;
    }
};
