// A memo pinned to a point of a 2D image (record kind 3): a notepad icon at the point with the
// memo's title under it; title and memo text are typed into the memo dialog, both required.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <mutex>

class CVUIAnnotateManager;
class CWnd;

class FENDRIX_EXPORT CVUIAnnotateMemo : public CVUIAnnotate, public CVUIComponent {
public:
    static constexpr int kNone = 0, kIcon = 4;
    static constexpr int kNew = 0, kDone = 4, kSelected = 5, kDrawing = 6;

    CVUIAnnotateMemo(CVUIAnnotateManager* manager, int id);
    ~CVUIAnnotateMemo() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsRemovable() override;
    int IsThisInRect(CRect rect) override;
    int HitTestThis(CPoint point) override;
    int SetMultiSelected(int flag) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override;
    CVUIAnnotate* CopyThis(int id) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // 27 pixels, 49 on a monitor of ratio 1.6.
    static int IconSize(float ratio);
    int GetHitPart() const { return m_hitPart; }
    CString GetTitle() const { return m_title; }
    CString GetText() const { return m_text; }
    const CVPoint3D<double>& GetIconPoint() const { return m_icon; }
    CRect GetTitleBox() const;

protected:
    int SetParamAnnotate(int flag) override;
    // Runs the memo dialog at a screen point; 1 with title and text on OK. Tests stand in here.
    virtual int AskMemo(CPoint screen, CWnd* parent, CString& title, CString& text);
    // The title's one-line extent in the memo's view font; 0 x 0 when empty or without window.
    virtual CSize TitleSize();
    // The window of the view, null without one.
    virtual CWnd* ViewWindow();

private:
    ANNOTATE_INFO* MakeInfo(bool withBox);
    void LayOutTitle();
    int SelectionPress(unsigned int flags);
    int CreateOnRelease(POINT point);
    void EditMemo();
    void DrawBody(CDC* dc);

    CVUIAnnotateManager* m_manager;
    CVPoint3D<double> m_icon;
    CVPoint3D<double> m_storedIcon;
    CVPoint3D<double> m_dragIcon;
    CVPoint3D<double> m_titleBox[2];
    CVPoint3D<double> m_dragTitleBox[2];
    CString m_title;
    CString m_text;
    int m_hitPart = kNone;
    CPoint m_last{0, 0};
    CPoint m_press{0, 0};
    int m_editMenu = 0;
    std::recursive_mutex m_lock;
    int m_handlesDrawn = 0;
    float m_ratio = 1.0F;
};
