// The viewer-wide keeper of 2D volume measurements (viewer object 5027) as its clients see it:
// the volume-measure tool, the settings panel and the 2D parameter that reads stored texts.
#pragma once

#include "base/CString.h"

#include <vector>

class CWnd;
struct _ANNOTATE_PROPERTY_FILL;
struct _ANNOTATE_PROPERTY_FONT;
struct _ANNOTATE_PROPERTY_LINE;
struct _ANNOTATE_PROPERTY_TEXTBOX;
struct _VOLUME_MEASURE;

class IVVolumeMeasureManager {
public:
    virtual ~IVVolumeMeasureManager() = default;
    // part: 0 length, 1 height, 2 width, 3 volume.
    virtual int SetVolumeValueToDlg(double value, int part) = 0;
    virtual void SetVolumeTitle(const CString& title) = 0;
    virtual CString GetTitle() = 0;
    virtual int GetStatus() = 0;
    virtual void SetStatus(int status) = 0;
    virtual int FinishDrawing() = 0;
    // -1 for no measurement, 2 when merged into listed ones, else the new one's list index.
    virtual int SetVolumeMeasureValue(const _VOLUME_MEASURE* measure, int part) = 0;
    // A copy of the first measurement of that id and study; 0 when there is none. The list's
    // own records never leave the lock.
    virtual int GetCurrentVolumeMeasure(const CString& studyKey, const CString& unused, const CString& id,
                                        _VOLUME_MEASURE& copy) = 0;
    virtual CString GetCurID() = 0;
    virtual void DeleteVolumeMeasure(const CString& id) = 0;
    // Appends copies of the study's shown measurements.
    virtual void GetVolumeMeasureArr(const CString& studyKey, const CString& unused,
                                     std::vector<_VOLUME_MEASURE>& out) = 0;
    virtual void SetFomulaMode(int mode) = 0;
    virtual int GetFomulaMode() = 0;
    virtual int ActivateVolumeMeasure(int show, CWnd* view) = 0;
    virtual void ResetVolumeMeasureDlg() = 0;
    virtual int IsShowVolumeMeasureDlg() = 0;
    virtual int TriggerShowVolumeMeasureDialog(CWnd* parent) = 0;
    virtual void SetPopupFlag(int flag) = 0;
    virtual int GetPopupFlag() = 0;
    virtual CString GetSelectedID() = 0;
    virtual void SetSelectedID(const CString& id) = 0;
    virtual int RemoveVolumeMeasure() = 0;
    virtual int RemoveAllVolumeMeasure() = 0;
    virtual void ReDrawView() = 0;
    virtual void SetStateVariable() = 0;
    virtual CString MakeVolumeValue(const _VOLUME_MEASURE* measure) = 0;
    virtual void AddVolumeMeasureValueFromServer(const CString& text) = 0;
    // 0 with an empty list (output untouched), else 1.
    virtual int ConvertAnnotation2CLOBData(CString& out, const CString& studyKey, const CString& instanceKey) = 0;
    virtual int DeleteVolumeMeasureArr(const CString& studyKey) = 0;
    virtual void SetProperties2(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) = 0;
    virtual void GetProperties2(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font,
                                _ANNOTATE_PROPERTY_FILL* fill, _ANNOTATE_PROPERTY_TEXTBOX* box) = 0;
    virtual void InitProfile() = 0;
    // A changed copy taken back into the listed measurement of its id and study; 0 when that
    // measurement is gone.
    virtual int UpdateVolumeMeasure(const _VOLUME_MEASURE& changed) = 0;
};
