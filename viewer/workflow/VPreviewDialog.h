// What the simple-view and image-fusion dialogs share until their browsers are built: a
// modeless captioned window, opened at a screen point, that names the study, series and image
// it was given above the preview of that image.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "base/CString.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"

class CVDataStudyInfo;

class HALVEX_EXPORT CVPreviewDialog : public CDialog {
public:
    // key: the manager's running number of the dialog.
    CVPreviewDialog(LPCWSTR caption, int key);
    ~CVPreviewDialog() override;

    // The window at the point (screen pixels) under the parent, on top and shown; false when
    // it could not be made.
    bool CreateAt(POINT point, CWnd* parent);
    // Its window exists and is visible.
    int IsShown() const;
    void Hide();
    int GetKey() const { return m_key; }
    // Whether the screen point lies on the window, borders included.
    bool Contains(POINT point) const;
    // The client area below the texts, where the preview lies.
    CRect PreviewArea() const;

protected:
    // The study's patient and date, and the series and the image (or instance key) shown.
    void ShowStudy(CVDataStudyInfo* study, int seriesIndex, const CString& image);

private:
    static CDialogTemplate MakeTemplate(LPCWSTR caption);

    CDialogTemplate m_template;
    int m_key;
};
