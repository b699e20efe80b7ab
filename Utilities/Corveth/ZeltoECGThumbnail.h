// The strip of report pictures on the left of the screen: one picture of the first report
// page per shown record, one below the other, the shown record framed green. A double-click
// makes that record's tab current. The strip owns the folder the pictures are written to.
#pragma once

#include "Corveth/CorvethWorkFolder.h"

#include "ui/Wnd.h"

#include <memory>
#include <vector>

struct tagECG_RECORD;

struct tagTHUMB_IMG {
    int selected = 0;
    CString picture;
    CString name;                          // the tab's text
    const tagECG_RECORD* record = nullptr; // the record it shows
    int position = 0;
    CRect cell;
};

class ZeltoECGThumbnail : public CWnd {
public:
    static constexpr int kWidth = 120;
    static constexpr int kCellHeight = 80;
    static constexpr int kCellStep = 85;
    static constexpr COLORREF kBackground = RGB(108, 111, 133);
    static constexpr COLORREF kFrame = RGB(0, 255, 0);

    ZeltoECGThumbnail();
    ~ZeltoECGThumbnail() override;

    BOOL Create(CWnd* parent, UINT id);
    void PlaceInRect(const CRect& rect);

    void AddThumbnail(const CString& picture, const CString& name, const tagECG_RECORD* record, int position,
                      int selected);
    int ClearSelection();
    // Frames the thumbnail of the record.
    void SelectByRecord(const tagECG_RECORD* record);
    // Frames the first thumbnail of the name (case ignored); nothing when there is none.
    void SelectByName(const CString& name);
    // Removes the record's thumbnails and deletes their pictures.
    void RemoveByRecord(const tagECG_RECORD* record);
    void RemoveAll();

    // The folder of this running copy's pictures; empty when it cannot be made.
    CString GetFolder() { return m_folder.Path(); }
    // The record of the thumbnail double-clicked last.
    const tagECG_RECORD* GetSelectedRecord() const { return m_pSelected; }
    int GetCount() const { return static_cast<int>(m_thumbnails.size()); }
    const tagTHUMB_IMG& GetThumbnail(int i) const { return *m_thumbnails[static_cast<size_t>(i)]; }

protected:
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void RemoveAt(size_t index);
    void Draw(CDC& dc, const CRect& client);

    std::vector<std::unique_ptr<tagTHUMB_IMG>> m_thumbnails;
    CCorvethWorkFolder m_folder;
    const tagECG_RECORD* m_pSelected = nullptr;
};
