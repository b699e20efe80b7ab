// "Demo Folder": the progress of the volumes a saved 3D arrangement of a demo folder builds
// again. Modeless on the user-interface thread; its loader feeds and ends it.
#pragma once

#include "Wendril/EXDialog.h"
#include "Wendril/EXProgressCtrl.h"
#include "Wendril/EXStatic.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "viewer/module/HalvexExport.h"

#include <functional>

class HALVEX_EXPORT CVDlgDemoFolderProgress : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6417;
    enum : UINT { kText = 30196, kProgress = 30194 };

    explicit CVDlgDemoFolderProgress(CWnd* parent = nullptr);
    ~CVDlgDemoFolderProgress() override;

    BOOL CreateModeless();
    // Before the dialog is shown: the range, and the position back to 0.
    void SetRange(int range);
    // The position, and the text "Loading for DemoFolder....%d %%" of it; 0.
    int UpdateProgress(int value);
    int GetPosition() const { return m_nPosition; }
    CString GetText() const;
    // Called once when the user closes the dialog with Cancel.
    void SetCancelHandler(std::function<void()> handler) { m_onCancel = std::move(handler); }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    CDialogTemplate m_template;
    CEXStatic m_text;
    CEXProgressCtrl m_progress;
    int m_nRange = 1;
    int m_nPosition = 0;
    std::function<void()> m_onCancel;
};
