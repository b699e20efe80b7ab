// The study information page: the exam columns of the opened-exam list, the image-set title bar
// and the related-exam box, the title bars and preset box switches, and the patient tab strip
// (shown or not, its tab count, the attributes of its three caption lines).
#pragma once

#include "Wendril/EXComboBox.h"
#include "Ylvane/XPropertyPage.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <memory>

class CVDlgExamInfo;
class CVLayoutManager;

class HALVEX_EXPORT CVViewOptionPageStudyInfo : public CXPropertyPage {
    DECLARE_DYNCREATE(CVViewOptionPageStudyInfo)
public:
    static constexpr UINT kTemplateId = 6419;
    static constexpr UINT kImageSetTitle = 6230, kDisplaySetTitle = 6231, kPresetBox = 6234, kPatientTab = 6235;
    static constexpr UINT kHideRelated = 7547, kMaxTabs = 7406;
    // The group frames and the tab count's label.
    static constexpr UINT kOpenedExamListGroup = 1052, kImageSetTitleGroup = 1049, kRelatedExamGroup = 1053;
    static constexpr UINT kPatientTabGroup = 1055, kTitleBarGroup = 1051, kMaxTabsLabel = 7405;
    // The six attribute lists, line by line, first then second attribute.
    static constexpr UINT kLineLists[6] = {7408, 7409, 7411, 7412, 7414, 7415};
    static constexpr UINT kEmptyChoiceText = 1394;
    static constexpr int kDefaultTabCount = 10;

    CVViewOptionPageStudyInfo();
    ~CVViewOptionPageStudyInfo() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    int LoadStudyInfoOption();
    int SaveStudyInfoOption();
    // The field codes the tab lines offer, in list order.
    static const int* OfferedCodes(int* count);
    CVDlgExamInfo* GetExamInfo(int which) const { return which >= 0 && which < 3 ? m_examInfo[which].get() : nullptr; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateExamInfo();
    void FillLineLists();
    void WriteSwitches(IXMLDOMNodePtr element, CVLayoutManager* layout);
    void WriteTabCount(IXMLDOMNodePtr element, CVLayoutManager* layout);
    void WritePatientTabs();
    void DestroyExamInfo();

    std::unique_ptr<CVDlgExamInfo> m_examInfo[3];
    CEXComboBox m_maxTabs;
    CEXComboBox m_lines[6];
};
