// The volume measure manager (viewer object 5027): the measurements of every open study, the
// one being made and the one selected, the floating panel that shows their values, their
// drawing style from the viewer configuration, and their "\VM" elements of the annotation text.
#pragma once

#include "api/annotation/AnnotateRecords.h"
#include "api/annotation/VDlgSetVolumeMeasure.h"
#include "api/annotation/VolumeMeasure.h"
#include "api/host/CorbantExport.h"
#include "api/host/IVVolumeMeasureManager.h"
#include "base/CString.h"

#include <memory>
#include <mutex>
#include <random>
#include <vector>

// The list is the only state that m_lock guards; the ids, flags, title, style and dialog are read
// and written without it. The mutex isn't recursive, so a method holding it must not call another
// that takes it. Callers get copies of measurements, never pointers into the list. Initialize or
// InitProfile has to run before GetProperties2 delivers a style.
class CORBANT_EXPORT CVVolumeMeasureManager : public IVVolumeMeasureManager {
public:
    CVVolumeMeasureManager();
    ~CVVolumeMeasureManager() override;
    CVVolumeMeasureManager(const CVVolumeMeasureManager&) = delete;
    CVVolumeMeasureManager& operator=(const CVVolumeMeasureManager&) = delete;

    // The viewer module's start: the style is read.
    int Initialize();
    // The viewer module's notice that a study is closed.
    int RemoveStudy(CString studyKey);
    // The manager's own dialog, which may not have a window yet; the reference is good only while
    // the manager lives.
    CVDlgSetVolumeMeasure& Panel() { return m_dialog; }

    int SetVolumeValueToDlg(double value, int part) override;
    void SetVolumeTitle(const CString& title) override;
    CString GetTitle() override { return m_title; }
    int GetStatus() override { return m_status; }
    void SetStatus(int status) override;
    // 1 from SetVolumeTitle on, until SetStatus is called with 0.
    int FinishDrawing() override { return m_finishDrawing; }
    int SetVolumeMeasureValue(const _VOLUME_MEASURE* measure, int part) override;
    int GetCurrentVolumeMeasure(const CString& studyKey, const CString& unused, const CString& id,
                                _VOLUME_MEASURE& copy) override;
    CString GetCurID() override { return m_currentId; }
    void DeleteVolumeMeasure(const CString& id) override;
    void GetVolumeMeasureArr(const CString& studyKey, const CString& unused,
                             std::vector<_VOLUME_MEASURE>& out) override;
    // Merely stored for GetFomulaMode: the text and the elements follow the mode inside each
    // measurement.
    void SetFomulaMode(int mode) override { m_formulaMode = mode; }
    int GetFomulaMode() override { return m_formulaMode; }
    int ActivateVolumeMeasure(int show, CWnd* view) override;
    void ResetVolumeMeasureDlg() override;
    int IsShowVolumeMeasureDlg() override;
    int TriggerShowVolumeMeasureDialog(CWnd* parent) override;
    // TriggerShowVolumeMeasureDialog sets the flag to 1 when it shows a measurement, and hiding
    // the panel doesn't reset it.
    void SetPopupFlag(int flag) override { m_popupFlag = flag; }
    int GetPopupFlag() override { return m_popupFlag; }
    CString GetSelectedID() override { return m_selectedId; }
    // The id isn't checked against the list; the methods that use it look it up themselves.
    void SetSelectedID(const CString& id) override { m_selectedId = id; }
    int RemoveVolumeMeasure() override;
    int RemoveAllVolumeMeasure() override;
    void ReDrawView() override;
    void SetStateVariable() override;
    CString MakeVolumeValue(const _VOLUME_MEASURE* measure) override;
    void AddVolumeMeasureValueFromServer(const CString& text) override;
    int ConvertAnnotation2CLOBData(CString& out, const CString& studyKey, const CString& instanceKey) override;
    int DeleteVolumeMeasureArr(const CString& studyKey) override;
    void SetProperties2(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                        const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    void GetProperties2(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font, _ANNOTATE_PROPERTY_FILL* fill,
                        _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    void InitProfile() override;
    int UpdateVolumeMeasure(const _VOLUME_MEASURE& changed) override;

    // The element body of one measurement (what follows the "\").
    static CString MakeElement(const _VOLUME_MEASURE& measure);
    // An element body after its "VM" into a measurement; 0.
    static int PrepareCLOBDataProcessing(const CString& body, _VOLUME_MEASURE& measure);

private:
    using List = std::vector<std::unique_ptr<_VOLUME_MEASURE>>;

    CString MakeID();
    bool IsListedID(const CString& id) const;
    template <typename Match>
    void RemoveWhere(Match match);
    bool HasPanelWindow() const;
    bool MakePanel(CWnd* parent);
    void ReadStyle(const CString& line, const CString& font, const CString& box);

    CVDlgSetVolumeMeasure m_dialog;
    CString m_title;
    int m_status = 0;
    int m_finishDrawing = 0;
    // Each measurement is held by pointer, so it keeps its address while the list grows or closes
    // a gap.
    List m_list;
    // Mutable because the const IsListedID has to lock it too.
    mutable std::mutex m_lock;
    // Empty until ActivateVolumeMeasure first opens the panel; SetVolumeTitle uses it to find the
    // entry to complete.
    CString m_currentId;
    int m_formulaMode = 0;
    int m_popupFlag = 0;
    CString m_selectedId;
    // Not owned. Null until ActivateVolumeMeasure hands one in, and ReDrawView then does nothing.
    CWnd* m_view = nullptr;
    // The three style parts count as one: GetProperties2 copies none of them unless the set flags
    // it checks in all three are 1.
    _ANNOTATE_PROPERTY_LINE m_line;
    _ANNOTATE_PROPERTY_FONT m_font;
    _ANNOTATE_PROPERTY_TEXTBOX m_box;
    // Seeded once, when the manager is made, and advanced by every id drawn.
    std::mt19937 m_random;
};
