// The patient information bar of a toolbox: which of the opened exams the frame's monitor
// shows ("n/N", or the exam's text), and a hidden list of every opened exam that a click on the
// bar drops; a choice shows that exam on the monitor. When the shown exam changes the bar hands
// its identity to the host program, which shows it in its title and tells outside programs.
#pragma once

#include "base/CString.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CEXComboBox;
class CEXComboBoxTheme;
class CRFont;
class CRFontSet;
class CVDataManager;

class HALVEX_EXPORT CVWndPatienInfo : public CWnd {
public:
    static constexpr COLORREF kBand = RGB(77, 78, 98);
    static constexpr COLORREF kTextColour = RGB(165, 168, 185);
    static constexpr UINT kExamList = 1000;

    // type: 1 the counter "n/N", 2 the shown exam's text.
    CVWndPatienInfo(int type, int zoomPercent);
    ~CVWndPatienInfo() override;

    BOOL CreateInfo(CWnd* parent, UINT id);
    void SetType(int type) { m_type = type; }
    int GetType() const { return m_type; }
    // The list drops from its base unless the toolbox stands at position 2.
    void SetDropDirection(int toolboxPosition);
    int GetDropDirection() const { return m_dropFromBase; }
    // Rebuilds the list from the opened exams and publishes the shown one.
    void UpdateExamList();

    // What the bar paints: "n/N" for type 1 (empty without a match), the entry text (cut at 40
    // to 38 and "...") for type 2.
    CString GetPaintedText() const;
    // The text a type-2 bar paints for an entry.
    static CString CutEntryText(const CString& text);
    CEXComboBox* GetExamList() const { return m_list.get(); }
    const CString& GetKeptEntry() const { return m_strEntry; }
    // The list's font: the monitor's list font in the user's opened-exam font; null before
    // creation.
    const CRFont* GetListFont() const { return m_listFont.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc) { (void)dc; return TRUE; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnExamChosen();
    afx_msg void OnListClosed();
    DECLARE_MESSAGE_MAP()

private:
    struct Shown {
        CString entry, studyKey, accession, patient;
    };
    void ClearEntries();
    void PlaceList(bool dropped);
    void Publish(const Shown& shown);
    CString MonitorStudyUID() const;
    void MakeListFont();
    // The opened exams, the last opened first; publishes the one the monitor shows.
    void FillEntries(CVDataManager& data);

    int m_type;
    int m_zoomPercent;
    int m_dropFromBase = 1;
    std::unique_ptr<CEXComboBox> m_list;
    std::unique_ptr<CEXComboBoxTheme> m_listTheme;
    std::unique_ptr<CRFontSet> m_listFontSet;
    std::unique_ptr<CRFont> m_listFont;
    // The entries' study UIDs, each row's data pointing at its own.
    std::vector<std::unique_ptr<CString>> m_uids;
    CString m_strEntry;
};
