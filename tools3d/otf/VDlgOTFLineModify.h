// The tuning dialog of one opacity line: its four thresholds and its opacity typed in, ordered
// and clamped, written to the line at once; a box switches the line off and on.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"

#include <array>

class IVParameter;

class GORVANE_EXPORT CVDlgOTFLineModify : public CEXDialog {
public:
    static constexpr UINT kTemplate = 2077;
    static constexpr UINT kDisabled = 46000;
    static constexpr UINT kFirstThreshold = 46001;
    static constexpr UINT kOpacity = 46005;

    explicit CVDlgOTFLineModify(CWnd* parent);
    ~CVDlgOTFLineModify() override;

    // Before the dialog runs; params may be null (nothing is then written).
    void SetUp(IVParameter* params, int line, const std::array<int, 4>& thresholds, float opacity, int disabled);
    // Reads, orders and clamps the fields and writes the line when a value changed.
    void ApplyValues();
    int IsModified() const { return m_modified; }
    int IsClosing() const { return m_closing; }
    const std::array<int, 4>& GetThresholds() const { return m_thresholds; }
    float GetOpacity() const { return m_opacity; }
    int GetDisabled() const { return m_disabled; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnFieldLeft();
    afx_msg void OnDisabledBox();
    DECLARE_MESSAGE_MAP()

private:
    void WriteLine();
    void ShowValues();

    IVParameter* m_params = nullptr;
    int m_line = -1;
    std::array<int, 4> m_thresholds{};
    float m_opacity = 1.0f;
    int m_disabled = 0;
    int m_modified = 0;
    int m_closing = 0;
    std::array<CEXEdit, 5> m_fields;
    CEXButton m_box;
};
