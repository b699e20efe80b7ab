// The editor of the thumbnail dialog's search conditions, a list its caller owns: pairs of a
// modality and a study description, at most 10, added, deleted and moved at once in the list.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXListCtrl.h"
#include "Wendril/EXStatic.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

#include <memory>
#include <vector>

struct SSearchCondition;

class CORBANT_EXPORT CVDlgSearchConditionConfig : public CEXDialog {
public:
    using Conditions = std::vector<std::unique_ptr<SSearchCondition>>;
    enum { kList = 30245, kGroup = 30238, kModalityLabel = 30246, kDescriptionLabel = 30247, kModalityEdit = 30239,
           kDescriptionEdit = 30240, kAddButton = 30243, kDeleteButton = 30244, kUpButton = 30241,
           kDownButton = 30242, kNote = 30248 };
    static constexpr int kMaxConditions = 10;

    CVDlgSearchConditionConfig(Conditions* conditions, CWnd* parent);
    ~CVDlgSearchConditionConfig() override;

    void InitConditionList();
    int IsInConditionList(const CString& modality, const CString& description) const;

    void OnBtnConditionAdd();
    void OnBtnConditionDelete();
    void OnBtnConditionUp();
    void OnBtnConditionDown();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static CDialogTemplate MakeTemplate();
    void Move(int from, int to);

    CDialogTemplate m_template;
    Conditions* m_pConditions;
    CEXListCtrl m_list;
    CEXEdit m_edits[2];
    CEXStatic m_labels[3];
    CEXButton m_buttons[4];
};
