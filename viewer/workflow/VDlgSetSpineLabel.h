// The "Spine Label" panel: the vertebra and disc labels of the spine, twelve of one region at a
// time as push-like buttons, which of them are placed on the image set named by two keys, and
// the next free label offered after each placement, down or up the spine.
#pragma once

#include "Wendril/EXDialog.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/IVSpineLabelPanel.h"

#include <array>
#include <functional>
#include <vector>

struct SSpineLabelRecord {
    int type = 0;  // 0 vertebra, 1 disc
    int index = 0; // 0 to 47
    CString key1;
    CString key2;
};

class HALVEX_EXPORT CVDlgSetSpineLabel : public CEXDialog, public IVSpineLabelPanel {
public:
    static constexpr UINT kTemplateId = 6319;
    static constexpr UINT kDown = 1213;
    static constexpr UINT kUp = 1214;
    static constexpr UINT kCervical = 1207; // to 1210 sacrum
    static constexpr UINT kVertebra = 1211;
    static constexpr UINT kDisc = 1212;
    static constexpr UINT kC8 = 7300;
    static constexpr UINT kL6 = 7301;
    static constexpr UINT kFirstLabel = 1215; // to 1226
    static constexpr UINT kDeleteAll = 1227;
    static constexpr UINT kHide = 7296;
    static constexpr int kLabelCount = 48;
    static constexpr int kPerRegion = 12;

    explicit CVDlgSetSpineLabel(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CString GetCurrentLabel(int* index, int* type) const override;
    int MarkPlaced(int index, int type) override;
    int AdvanceLabel() override;
    void ClearAll() override;
    void RemoveLabel(int index, int type, const CString& key1, const CString& key2) override;
    void LoadPlacedLabels(const CString& key1, const CString& key2, const std::vector<SSpineLabelRecord>& placed);
    // The scout manager's labels: each one's group is the label type, its level the index.
    void LoadPlacedLabels(const CString& key1, const CString& key2,
                          const std::vector<_SPINE_LABEL_INFO*>& labels) override;

    // What the panel's controls do, also without its window.
    void ClickLabel(int button);
    void ChooseRegion(int region);
    void ChooseType(int type);
    void ChooseDirection(int direction);
    void SetC8(bool on);
    void SetL6(bool on);
    // The scout manager's removal of every spine label; ClearAll when none is given.
    void SetRemoveAllHandler(std::function<void()> handler) { m_removeAll = std::move(handler); }

    int Find(int offset);
    int GetRegion() const { return m_region; }
    int GetType() const { return m_type; }
    int GetDirection() const { return m_direction; }
    int GetCurrentIndex() const { return m_current; }
    bool IsPlaced(int index, int type) const;
    CString GetLabel(int index, int type) const;
    // The state a label button shows: 1 checked, 2 placed, 0 free, -1 hidden.
    int ButtonState(int button) const;

private:
    void RefreshControls();
    void RefreshTexts();
    void RefreshStates(int highlight);
    void MakeCurrent(int index);
    void OnDeleteAll();
    void OnClose();

    int m_direction = 0;
    int m_region = 0;
    int m_type = 0;
    int m_c8 = 0;
    int m_l6 = 0;
    int m_current = 0;
    std::array<int, 2> m_last{{0, 0}};
    std::array<unsigned char, kLabelCount> m_placed{};
    std::array<CString, kLabelCount> m_vertebrae;
    std::array<CString, kLabelCount> m_discs;
    CString m_key1;
    CString m_key2;
    std::function<void()> m_removeAll;
};
