// The captured images of one capture set as a page of thumbnails in a row, a column or a grid:
// the set's own image list shown page by page, a multiple selection of the list's own, and the
// capture menu (6035) with sending, saving in five formats and deleting.
#pragma once

#include "base/CString.h"
#include "ui/ListCtrl.h"
#include "ui/Point.h"
#include "ui/Size.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class CDcmApp;
class CImageList;
class CVAVIFile;
class CVDib;
class CxDcmParser;
class CMenu;
class CVDataStudyInfo;
class IXCaptureManager;
class IXCaptureSet;
struct GUID;

class HALVEX_EXPORT CVThumbnaillist4Capture : public CListCtrl {
public:
    static constexpr UINT kMenu = 6035;
    static constexpr UINT kDeleteText = 1180;
    // Told to the parent after a wheel scroll: its page buttons follow the first visible capture.
    static constexpr UINT kPageButtonsChanged = WM_APP + 6035;
    enum : UINT {
        kCmdDelete = 32774,
        kCmdRemoteHost = 32775,
        kCmdDicomSave = 32776,
        kCmdSaveJpg = 32778,
        kCmdSaveBmp = 32779,
        kCmdSaveDicom = 32780,
        kCmdSaveAvi = 32781,
        kCmdRemoteHostAll = 32782,
        kCmdDeleteAll = 32785,
        kCmdSaveAllJpg = 32786,
        kCmdSaveAllBmp = 32787,
        kCmdSaveAllDicom = 32788,
        kCmdSaveAllAvi = 32789,
        kCmdSaveAllTiff = 32799,
        kCmdSaveTiff = 32800,
    };

    CVThumbnaillist4Capture();
    ~CVThumbnaillist4Capture() override;

    int SetOrientation(int orientation);
    void SetDisplayMode(int mode) { m_displayMode = mode; }
    int GetPageSize() const { return m_pageSize; }
    CSize GetItemSize() const { return CSize(m_itemWidth, m_itemHeight); }
    void ScrollUp(int count);
    void ScrollDown(int count);
    int CanScroll(int direction);
    void SetCurrentCapture(int index);
    int GetCurrentCapture() const { return m_currentCapture; }
    int ClearCaptures();
    int RemoveCaptureSet(CString name);
    static int GetEncoderClsid(const wchar_t* mime, GUID* clsid);

    void DeleteSelectedCaptures();
    void DeleteAllCaptures();
    // The capture menu as the context menu shows it (first popup of menu 6035, or the grid's
    // two entries); false when no menu applies.
    bool BuildContextMenu(CMenu& popup);

    // Exports and sends of captures (the export and send dialogs of captures).
    virtual void SaveCaptures(int format);
    virtual void SaveAllCaptures(int format);
    virtual void SendToRemoteHost();
    virtual void SendAllToRemoteHost();
    void AppendInstanceNode(IXCaptureSet* set, IXMLDOMNodePtr series, int index);
    // The folder the save-file dialog opens in ("Convert_Setting" save_path), the program's
    // results folder when the configuration names none.
    CString GetSavePath();
    // The export report (module message 1732) for the set's study; 1 when it was sent.
    int ReportExport(IXCaptureSet* set, int format, int success);
    virtual void ShowError(const CString& text);
    int GetJpegQuality() const { return m_jpegQuality; }

    // The movie of a capture: every frame into a temporary frame file beside the source, then
    // the frames fitted into 512 x 512 as an uncompressed movie under the first free name of
    // the target, re-encoded when a codec was chosen. WriteAvi gives 2, or -1 on failure.
    int PrepareAviFrames(CDcmApp* app, CxDcmParser& parser);
    int WriteAvi();
    // 0 while no movie writer is open, else 1.
    int AddAviFrame(CVDib* dib);
    // The movie re-encoded with the codec; false when the encoder failed (the movie stays).
    bool ConvertAvi(int codec, const CString& aviPath);
    const CString& GetTargetPath() const { return m_targetPath; }

    CString m_strCaptureSetName;
    const std::vector<int>& GetSelection() const { return m_selection; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetAnchor() const { return m_anchor; }
    float GetResRatio() const { return m_resRatio; }
    // Where item i lies in the client area after the last layout.
    CPoint GetItemPosition(int index) const;
    // The capture under a client point, -1 on a miss.
    int HitTestCapture(CPoint point) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The file of a single export, chosen in the save-file dialog; false when cancelled.
    virtual bool ChooseExportFile(int format, CString& path);
    // The folder and the file-name prefix of several exports, chosen in the image export
    // dialog; false when cancelled.
    virtual bool ChooseExportFolder(CVDataStudyInfo* study, int format, CString& folder, CString& prefix);
    // The outside encoder and how long it may run.
    virtual CString EncoderProgram() const;
    virtual DWORD EncoderTimeLimit() const;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnCaptureCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void SendCaptures(const std::vector<int>& captures);
    IXCaptureManager* Manager() const;
    IXCaptureSet* CaptureSet() const;
    void RebuildItems(IXCaptureSet* set);
    // Every position off the list and the first visible capture inside it; the count of
    // captures, -1 while nothing is to be laid out.
    int BeginLayout();
    void LayoutRow();
    void LayoutColumn();
    void UpdateGridPageSize();
    void PlaceBeforePage(int index);
    void ReleasePresentationData(IXCaptureSet* set, int index);
    void AppendSaveMenu(CMenu& menu, const std::vector<int>& captures, bool all, IXCaptureSet* set);
    void Export(int format, bool all);
    // Writes capture index of the set in the format at target or the first free name after it.
    bool ExportCapture(IXCaptureSet* set, int index, int format, const CString& target);
    void StoreConvertSetting(const CString& path);

    CString m_saveFolder = L"C:\\";
    CString m_exportFolder;
    bool m_exportAll = false;
    int m_aviCodec = 0;
    int m_aviBitRate = 0;
    BYTE m_aviQualityAvailable = 0;
    std::vector<CString> m_frameFiles;
    std::unique_ptr<CVAVIFile> m_aviFile;
    int m_currentCapture = -1;
    int m_orientation = 1;
    int m_firstVisible = 0;
    int m_itemWidth = 100;
    int m_itemHeight = 100;
    CString m_sourcePath;
    CString m_targetPath;
    unsigned short m_samplesPerPixel = 0;
    unsigned short m_bitsStored = 0;
    int m_cineRate = 20;
    float m_resRatio = 1.0F;
    int m_pageSize = 10;
    ULONG_PTR m_gdiplusToken = 0;
    int m_jpegQuality = 25;
    std::vector<int> m_selection;
    int m_anchor = -1;
    int m_displayMode = 0;
    CImageList* m_shownList = nullptr;  // the set's; never freed here
    std::vector<CPoint> m_positions;
};
