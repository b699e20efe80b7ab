// The marking dialog: the predefined marks as buttons (a click picks one), a field to type a
// mark and insert it or add it to the list, and a trash box that a mark is dragged onto to
// drop it. The list is saved to the viewer configuration at every change.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VMarkingList.h"
#include "Wendril/EXButton.h"
#include "Fendrix/VFendrixDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "Wendril/RImage.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "ui/ImageList.h"
#include "ui/Rect.h"

#include <memory>
#include <vector>

class IXSettingManager;

class FENDRIX_EXPORT CVDlgMarking : public CVFendrixDialog {
public:
    static constexpr int kMarksBox = 1008, kHint = 1010, kTextBox = 1009, kTextLabel = 1011, kText = 17001,
                         kInsert = 17003, kAdd = 17004, kTrashBox = 1079;
    static constexpr int kFirstMarkId = 17100;

    explicit CVDlgMarking(CWnd* parent);
    ~CVDlgMarking() override;

    CString GetMarkText() const { return m_chosen; }
    // Opens the dialog without a modal loop (a host that pumps its own messages).
    BOOL OpenModeless(CWnd* parent) { return CreateIndirect(&m_template, parent); }
    const CVMarkingList& GetList() const { return m_list; }
    int GetMarkButtonCount() const { return static_cast<int>(m_buttons.size()); }
    CWnd* GetMarkButton(int index) const;
    // The top-left of mark i in an area (already moved in from the group box) for a zoom.
    static CPoint MarkPlace(const CRect& area, int index, float zoom);
    // The trash bitmap for a resolution percentage.
    static unsigned int TrashBitmap(int percent);

    // Add's and the trash box's work, as the buttons and the drop do it.
    void AddTyped(const CString& text);
    void DropMark(int index);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    using CEXDialog::DrawDialog;
    void DrawDialog(CPaintDC* dc) override;
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
    // The setting manager of the host; tests stand in here.
    virtual IXSettingManager* Settings();
    // Says that the list is full.
    virtual void TellFull();

private:
    void LoadMarks();
    void AppendButton(const CString& caption);
    void LayOutMarks();
    void StartDrag(int index);
    void EndDrag();
    int MarkUnder(POINT screen) const;

    CDialogTemplate m_template;
    CVMarkingList m_list;
    std::vector<std::unique_ptr<CEXButton>> m_buttons;
    int m_nextId = kFirstMarkId;
    CString m_chosen;
    int m_percent = 100;
    float m_zoom = 1.0F;
    std::unique_ptr<CRImage> m_trash;
    CImageList m_dragImage;
    CRect m_dragRect;
    int m_dragging = -1;
    CEXStatic m_hint;
    CEXStatic m_label;
    CEXEdit m_edit;
    CEXButton m_marksBox;
    CEXButton m_textBox;
    CEXButton m_trashBox;
    CEXButton m_insert;
    CEXButton m_add;
    CEXButton m_cancel;
};
