// The viewer's one list of spine labels, kept by the scout manager: labels stored and replaced
// per study, series, level and group, the label a view selected, the text nearest to another
// series' plane, the labels of one image as its archive annotation text, and the font and box
// the label tool draws with. Every walk or change of the list holds the lock; the change
// notice goes out after it is released.
#pragma once

#include "api/annotation/AnnotateRecords.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/ScoutRecords.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CVDataInstanceInfo;
class CVPlane;
class IVSpineLabelPanel;
class IXMLDOMNodePtr;

class HALVEX_EXPORT CVSpineLabelStore {
public:
    // `changed` tells the views that the labels changed.
    explicit CVSpineLabelStore(std::function<void()> changed);
    ~CVSpineLabelStore();
    CVSpineLabelStore(const CVSpineLabelStore&) = delete;
    CVSpineLabelStore& operator=(const CVSpineLabelStore&) = delete;

    // The panel the user picks labels from; not owned, null while it has no window.
    void SetPanel(IVSpineLabelPanel* panel) { m_panel = panel; }

    int CopySpineLabels(std::vector<_SPINE_LABEL_INFO*>* copies);
    int SetSpineLabel(const _SPINE_LABEL_INFO* label);
    int HasSpineLabels() const { return m_hasLabels; }
    int HasOtherSeriesSpineLabels(const CString& studyUID, const CString& seriesUID);
    void UpdateSpineLabelDialog(const CString& studyUID, const CString& seriesUID);
    int ResetSpineLabelSelection();
    _SPINE_LABEL_INFO* GetSpineLabel(int level, int group);
    CString GetNearestSpineLabelText(const CVPlane* plane, const CString& studyUID, const CString& seriesUID);
    CString GetSpineLabelText(int level, int group);
    CString GetSpineLabelDialogLevel(CString* text, int* level, int* group);
    void DeleteAllSpineLabels();
    void DeleteSelectedStudySpineLabels();
    void DeleteStudySpineLabels(const CString& studyUID);
    void SelectSpineLabel(const _SPINE_LABEL_SELECTION& selection) { m_selection = selection; }
    void ClearSelection() { m_selection = _SPINE_LABEL_SELECTION(); }
    int HasSpineLabelOnImage(const CString& sopInstanceUID) const;
    int DeleteSelectedSpineLabel();
    int SetSpineLabelsFromText(const CString& text, CVDataInstanceInfo* instance);
    CString GetSpineLabelsText(CVDataInstanceInfo* instance);
    void SetSpineLabelProperties(const _ANNOTATE_PROPERTY_FONT& font, const _ANNOTATE_PROPERTY_TEXTBOX& box);
    void GetSpineLabelProperties(_ANNOTATE_PROPERTY_FONT* font, _ANNOTATE_PROPERTY_TEXTBOX* box) const;
    // The defaults, then the "SpineLabel" node under viewer_config's "Annotate_Setting"; 0.
    int LoadSpineLabelSettings(IXMLDOMNodePtr viewerConfig);

private:
    using Labels = std::vector<std::unique_ptr<_SPINE_LABEL_INFO>>;
    const _SPINE_LABEL_INFO* FindLocked(int level, int group) const;
    void DeleteStudyLocked(const CString& studyUID);
    void SetDefaultProperties();

    std::function<void()> m_changed;
    IVSpineLabelPanel* m_panel = nullptr;
    int m_hasLabels = 0;
    mutable std::mutex m_lock;
    Labels m_labels;
    _SPINE_LABEL_SELECTION m_selection;
    _ANNOTATE_PROPERTY_FONT m_font;
    _ANNOTATE_PROPERTY_TEXTBOX m_box;
};
