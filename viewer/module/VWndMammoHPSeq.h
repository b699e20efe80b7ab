// The mammography sequence bar of a toolbox (window id 1114): the chosen hanging-protocol
// sequence's name between a previous-step and a next-step button; a click on the name drops the
// list of sequences with "Config..." last.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CEXComboBox;
class CEXComboBoxTheme;
class CRFont;
class CRFontSet;
class CVMammoHPSeqManager;
class CXButtonBmp;

class HALVEX_EXPORT CVWndMammoHPSeq : public CWnd {
public:
    enum : UINT { kList = 1000, kPreviousStep = 1001, kNextStep = 1002 };

    CVWndMammoHPSeq(int type, int zoomPercent);
    ~CVWndMammoHPSeq() override;

    BOOL CreateSequence(CWnd* parent, UINT id);
    int GetType() const { return m_type; }
    // Refills the list from the sequence manager and selects its default sequence.
    void RefreshSequences();
    void Refresh() { RefreshSequences(); }
    // The button side at a zoom: 24 below 120, 29 below 160, else 38.
    static int ButtonSide(int zoomPercent);
    // The text cut from its end until it is no wider than width by the measure given.
    template <typename Measure>
    static CString FitText(CString text, int width, Measure measure)
    {
        while (!text.IsEmpty() && measure(text) > width)
            text = text.Left(text.GetLength() - 1);
        return text;
    }
    CEXComboBox* GetList() const { return m_list.get(); }
    CXButtonBmp* GetButton(UINT id) const { return id == kPreviousStep ? m_previous.get() : m_next.get(); }
    int GetLastApplied() const { return m_lastApplied; }
    // The list's choice of an index: a sequence is applied, the last entry runs the configuration.
    void OnChoose(int index);

    // The manager the bar shows; the viewer's own unless a test gives one.
    static void SetSequenceManagerForTest(CVMammoHPSeqManager* manager);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static CVMammoHPSeqManager& Sequences();
    int OnCreateBar();
    void Layout(int cx, int cy);
    void Paint();
    void Destroy();
    void NotifyToolbox();

    int m_type;
    int m_zoomPercent;
    std::unique_ptr<CEXComboBox> m_list;
    std::unique_ptr<CEXComboBoxTheme> m_theme;
    std::unique_ptr<CRFontSet> m_fontSet;
    std::unique_ptr<CRFont> m_font;
    std::unique_ptr<CXButtonBmp> m_previous;
    std::unique_ptr<CXButtonBmp> m_next;
    int m_lastApplied = -1;
};
