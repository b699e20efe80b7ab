// The strip of controls of a 2D function unit above its pane: the cell-layout box, the page box
// and the windowing-preset box.
#pragma once

#include "api/render2d/VWndFUToolBase.h"

#include <memory>

class CEXComboBox;
class CV2DParamSet;
class CV2DView;
class CVDataUnit;

class CVWnd2DFUTool : public CVWndFUToolBase {
public:
    static constexpr UINT kChangeCellLayout = 1523;
    static constexpr UINT kSelectPageQuietly = 10000;
    static constexpr UINT kLayoutBox = 50200;
    static constexpr UINT kPageBox = 3995;
    static constexpr UINT kPresetBox = 3996;
    // The tool window's own id in its parent.
    static constexpr UINT kWindowId = 50202;

    CVWnd2DFUTool();
    ~CVWnd2DFUTool() override;

    // 1001 layout (rows, cols) unless locked; 1006 a new data unit; 1008 layout and lock;
    // 1010 page of a first image; 1013 preset box; 1014/1015 preset items; 1016 sync all;
    // 1017 cine flag.
    int Process(int command, void* value, void* extra) override;
    void ResetTool() override;
    void UpdateTool() { ++m_updates; }

    void GetLayout(int& rows, int& cols) const;
    int GetSingleCell() const { return m_layoutLock; }
    int GetDisplayFlag() const { return m_syncAll; }
    int GetUpdateCount() const { return m_updates; }
    int GetCineFlag() const { return m_cine; }
    // 0 without a frame-mode button, 1 while an instance plays its frames in one image, 2 while
    // each frame is an image of its own.
    int GetFrameModeState() const { return m_frameMode; }
    // The button's state for a data unit: 0 unless it holds multi-frame instances, else 1 when
    // its rows are folded.
    static int FrameModeOf(const CVDataUnit* unit);
    CEXComboBox* GetLayoutBox() const { return m_layoutBox.get(); }
    CEXComboBox* GetPageBox() const { return m_pageBox.get(); }
    CEXComboBox* GetPresetBox() const { return m_presetBox.get(); }
    // The item text of a layout: "2 X 3".
    static CString LayoutText(int rows, int cols);
    // Rows and columns from an item's first and last two characters (0 where no number).
    static void ParseLayoutText(const CString& text, int& rows, int& cols);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int CreateBoxes();
    void Paint();
    // The cine area at the right edge toggles the cine flag, the area left of it the frame
    // mode; true when the point hit a button.
    bool HitButton(CPoint point);
    void ToggleFrameMode();
    void SizeBoxes(int height);
    void ChooseLayout(int preset);
    // Runs the layout editor; the box item of the chosen layout after OK, else -1.
    int RunLayoutConfig();
    void FillLayoutBox();
    void SelectLayoutItem();
    void FillPageBox();
    void FillPresetBox();
    // The modality whose presets the box offers; empty without one.
    CString PresetModality();
    void JumpToPage(int page);
    void RunPreset(int item);
    void SelectPageQuietly(int page);
    void SelectCurrentPage();
    void ApplyCine();
    CV2DParamSet* ParamSet() const;
    CV2DView* RootView() const;
    CVDataUnit* DataUnit() const;
    int PageSize() const;

    std::unique_ptr<CEXComboBox> m_layoutBox;
    std::unique_ptr<CEXComboBox> m_pageBox;
    int m_cine = 0;
    int m_syncAll = 1;
    int m_frameMode = 0;
    int m_rows = 1;
    int m_cols = 1;
    int m_layoutLock = 0;
    std::unique_ptr<CEXComboBox> m_presetBox;
    int m_updates = 0;
};
