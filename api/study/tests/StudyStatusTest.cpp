// The study's status text: the two fixed cases, the study list's answer to message 1722, and
// the refresh from a newer answer that ends with it.
#include "StudyTestKit.h"

#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/StudyStatusMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"

#include <gtest/gtest.h>

namespace studystatustest {

class StudyList : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        // Counted before the answer is chosen, so a message that fails still counts as a call.
        ++calls;
        if (id != corbant::kMsgStudyStatusText || answer != 0)
            return answer;
        auto* record = static_cast<StudyStatusRecord*>(data);
        // The incoming codes are noted before the record is overwritten; read afterwards, the
        // status would be the 7 of the answer.
        seenCode = record->statusCode;
        seenAddendum = record->addendumStatus;
        record->statusText = L"Read";
        record->statusCode = 7;
        return 0;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 0; }
    int Init(PFN_GLOBAL_OBJECT) override { return 0; }
    int answer = 0;
    int calls = 0;
    int seenCode = 0;
    int seenAddendum = 0;
};

IXMLDOMNodePtr Element(const wchar_t* xml)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_TRUE(document->loadXML(CString(xml)));
    return document->GetdocumentElement();
}

TEST(StudyStatusTest, TheRefreshEndsWithTheStatusText)
{
    ScopedLookups lookups;
    StudyList list;
    lookups.SetGlobal(corbant::kGlobalStudyListModule, &list);
    int handle = 0;
    // Status -1 and status 0 are settled without a message, hence no calls. Status 3 asks the list
    // and takes over its text and code. When the list answers -1, the call is counted but the text
    // is empty and the code is -1.
    const struct {
        const wchar_t* xml;
        int answer;
        const wchar_t* text;
        int code;
        int calls;
    } cases[] = {
        {L"<study><study_stat>-1</study_stat><addendum_stat>-1</addendum_stat></study>", 0, L"Local", -1, 0},
        {L"<study><study_stat>0</study_stat><addendum_stat>0</addendum_stat></study>", 0, L"", -1, 0},
        {L"<study><study_stat>3</study_stat><addendum_stat>1</addendum_stat></study>", 0, L"Read", 7, 1},
        {L"<study><study_stat>3</study_stat><addendum_stat>1</addendum_stat></study>", -1, L"", -1, 1},
    };
    for (const auto& c : cases) {
        CVDataStudyInfo study;
        // The address of a local int serves as the handle. A record without one is not refreshed,
        // as the last block shows.
        study.Record().SetWDataObject(&handle);
        list.answer = c.answer;
        list.calls = 0;
        study.RefreshStudyInfo(Element(c.xml));
        EXPECT_EQ(study.Record().GetStudyStatus(), c.text) << c.xml;
        EXPECT_EQ(study.Record().GetStudyStatusCode(), c.code) << c.xml;
        EXPECT_EQ(list.calls, c.calls) << c.xml;
    }
    // These values were noted in the third case. The fourth returns before noting anything.
    EXPECT_EQ(list.seenCode, 3);
    EXPECT_EQ(list.seenAddendum, 1);

    // Without the study list's handle nothing changes.
    CVDataStudyInfo alone;
    alone.Record().SetStudyStatus(CString(L"before"));
    // The last case left one call in the counter, which would hide whether this refresh sends a
    // message.
    list.calls = 0;
    alone.RefreshStudyInfo(Element(L"<study><study_stat>3</study_stat></study>"));
    EXPECT_EQ(alone.Record().GetStudyStatus(), L"before");
    EXPECT_EQ(list.calls, 0);
}

} // namespace studystatustest
