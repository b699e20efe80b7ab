// Saving captures as the DICOM file itself or as a BMP, JPEG or TIFF picture of the capture at
// its own size: one capture to a chosen file, several to a chosen folder, never over a file
// that exists already.
#include "viewer/thumbnail/VThumbnaillist4Capture.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "Ylvane/XMsgBox.h"
#include "api/dialogs/VDlgSaveAviWithCodec.h"
#include "api/dialogs/VDlgSaveJpegWithQuality.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXSettingManager.h"
#include "api/study/VDataStudyInfo.h"
#include "api/host/XmlHelpers.h"
#include "base/File.h"
#include "base/FileException.h"
#include "base/FileSystem.h"
#include "base/NewFile.h"
#include "base/PrivateFolder.h"
#include "ui/FileDialog.h"
#include "ui/GdiPlusImage.h"
#include "ui/Size.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "viewer/thumbnail/VExportFileName.h"
#include "viewer/thumbnail/VExportPicture.h"
#include "viewer/workflow/VDlgDCMConvert.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstring>
#include <memory>
#include <vector>

namespace captureexport {

constexpr UINT kDoneText = 1154;
constexpr UINT kFailedText = 1178;
// The rows of an exported picture fit the 16-bit rows element.
constexpr long kMostRows = 65535;
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kPixelSpacing = 0x00280030;

struct ExportFormat {
    int code;
    const wchar_t* extension;
    const wchar_t* filter;
};

constexpr ExportFormat kFormats[] = {
    {1, L"dcm", L"DICOM Files (*.dcm)|*.dcm|All Files (*.*)|*.*||"},
    {2, L"avi", L"AVI Files (*.avi)|*.avi|All Files (*.*)|*.*||"},
    {3, L"bmp", L"BMP Files (*.bmp)|*.bmp|All Files (*.*)|*.*||"},
    {4, L"jpg", L"JPEG Files (*.jpg)|*.jpg|All Files (*.*)|*.*||"},
    {5, L"tiff", L"TIFF Files (*.tif)|*.tif|All Files (*.*)|*.*||"},
};

const ExportFormat* FindFormat(int code)
{
    for (const ExportFormat& format : kFormats)
        if (format.code == code)
            return &format;
    return nullptr;
}

bool ReadBytes(const CString& path, std::vector<BYTE>& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return false;
    try {
        bytes.resize(static_cast<size_t>(file.GetLength()));
        return file.Read(bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
    } catch (const CFileException&) {
        return false;
    }
}

// The picture size of a capture: its columns rounded up to a multiple of 4, its rows stretched
// by the ratio of its row and column spacing.
CSize PictureSize(CDcmObject& header)
{
    unsigned short columns = 0, rows = 0;
    header.GetValue(kColumns, &columns);
    header.GetValue(kRows, &rows);
    double rowSpacing = 1.0, columnSpacing = 1.0;
    if (header.GetValue(kPixelSpacing, &rowSpacing) == DCM_SUCCESS)
        header.GetNextValue(kPixelSpacing, &columnSpacing);
    long height = rows;
    if (rowSpacing > 0.0 && columnSpacing > 0.0 && std::isfinite(rowSpacing / columnSpacing))
        height = static_cast<long>(rowSpacing / columnSpacing * rows);
    return CSize((columns + 3) & ~3, static_cast<int>(std::clamp<long>(height, 0, kMostRows)));
}

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

IXMLDOMNodePtr ConvertSettingNode()
{
    IXSettingManager* settings = Settings();
    CString xpath;
    xpath.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"Convert_Setting");
    return settings != nullptr ? settings->GetSettingNode(xpath) : IXMLDOMNodePtr();
}

// The text of a child of Convert_Setting, where the Convert dialog keeps it too.
CString SettingText(const IXMLDOMNodePtr& node, LPCWSTR child)
{
    CString text;
    if (node)
        GetNodeTextByXPath(node, child, text);
    return text;
}

} // namespace captureexport

CString CVThumbnaillist4Capture::GetSavePath()
{
    IXMLDOMNodePtr node = captureexport::ConvertSettingNode();
    const CString path = captureexport::SettingText(node, L"save_path");
    return path.IsEmpty() ? UserDataFolder() : path;
}

void CVThumbnaillist4Capture::StoreConvertSetting(const CString& path)
{
    IXSettingManager* settings = captureexport::Settings();
    if (settings == nullptr)
        return;
    IXMLDOMNodePtr node = captureexport::ConvertSettingNode();
    if (!node)
        node = CreateXMLDocument(L"Convert_Setting", TRUE);
    if (!node)
        return;
    SetNodeTextByXPath(node, L"save_path", CVExportFileName::FolderOf(path), TRUE);
    settings->SetSettingNode(L"General", L"Convert_Setting", node);
    CString quality;
    quality.Format(L"%d", m_jpegQuality);
    SetNodeTextByXPath(node, L"cvt_jpg_quality", quality, TRUE);
    settings->SetSettingNode(L"General", L"Convert_Setting", node);
}

bool CVThumbnaillist4Capture::ChooseExportFile(int format, CString& path)
{
    const captureexport::ExportFormat* kind = captureexport::FindFormat(format);
    m_saveFolder = GetSavePath();
    const DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    std::unique_ptr<CFileDialog> dialog;
    if (format == 4)
        dialog = std::make_unique<CVDlgSaveJpegWithQuality>(kind->extension, nullptr, flags, kind->filter, this);
    else if (format == 2)
        dialog = std::make_unique<CVDlgSaveAviWithCodec>(kind->extension, nullptr, flags, kind->filter, this);
    else
        dialog = std::make_unique<CFileDialog>(FALSE, kind->extension, nullptr, flags, kind->filter, this);
    dialog->m_ofn.lpstrInitialDir = m_saveFolder.GetString();
    if (DOMODAL(dialog.get()) != IDOK)
        return false;
    path = dialog->GetPathName();
    if (const auto* jpeg = dynamic_cast<const CVDlgSaveJpegWithQuality*>(dialog.get()))
        m_jpegQuality = m_exportAll ? jpeg->GetJpegQuality() : jpeg->GetQualityFactor();
    if (const auto* avi = dynamic_cast<const CVDlgSaveAviWithCodec*>(dialog.get())) {
        m_aviCodec = avi->GetCodecFactor();
        m_aviBitRate = avi->GetCodecQuality();
        m_aviQualityAvailable = avi->IsCodecQualityAvailable() ? 1 : 0;
    }
    m_targetPath = path;
    StoreConvertSetting(path);
    return true;
}

bool CVThumbnaillist4Capture::ChooseExportFolder(CVDataStudyInfo* study, int format, CString& folder, CString& prefix)
{
    // The format code is the dialog's mode, so it offers that format alone.
    CVDlgDCMConvert dialog(study, 0, format, nullptr);
    if (DOMODAL(&dialog) != IDOK)
        return false;
    folder = dialog.m_strExportFolder;
    prefix = CVDlgDCMConvert::PathComponent(dialog.m_strFilePrefix);
    m_jpegQuality = dialog.m_nJpegQuality;
    return true;
}

void CVThumbnaillist4Capture::ShowError(const CString& text)
{
    CXMsgBox box(text, 2, nullptr);
    DOMODAL(&box);
}

int CVThumbnaillist4Capture::ReportExport(IXCaptureSet* set, int format, int success)
{
    if (set == nullptr || format == -1)
        return 0;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByUID(set->GetName()) : nullptr;
    return CVExportPicture::ReportExport(study, format == 1, success);
}

bool CVThumbnaillist4Capture::ExportCapture(IXCaptureSet* set, int index, int format, const CString& target)
{
    using namespace captureexport;
    m_sourcePath = set->GetFilePath(index);
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    CxDcmParser parser;
    if (app == nullptr || m_sourcePath.IsEmpty() || parser.Initialize(app, m_sourcePath, 1) != DTM_SUCCESS ||
        parser.GetHeader() == nullptr) {
        ZeltoTraceEx(L"initialize failed (by ostrel)\n");
        ReportExport(set, format, 0);
        ShowError(CVViewerMLSupport::GetString(kFailedText));
        return false;
    }
    if (format == 1) {
        std::vector<BYTE> bytes;
        if (ReadBytes(m_sourcePath, bytes) &&
            !CVExportPicture::WriteFresh(target, bytes.data(), bytes.size()).IsEmpty())
            return true;
        ShowError(CVViewerMLSupport::GetString(kFailedText));
        ReportExport(set, format, 0);
        return false;
    }
    if (format == 2) {
        m_targetPath = target;
        if (PrepareAviFrames(app, parser) > 0 && WriteAvi() == 2)
            return true;
        for (const CString& name : m_frameFiles)
            DeleteFile(name);
        m_frameFiles.clear();
        ShowError(CVViewerMLSupport::GetString(kFailedText));
        ReportExport(set, format, 0);
        return false;
    }
    const CSize size = PictureSize(*parser.GetHeader());
    CVExportPicture::Picture picture;
    bool written = false;
    if (format == 4) {
        written = CVExportPicture::Make(parser, size, CVExportPicture::Kind::Jpeg, m_jpegQuality, -1, picture) &&
                  !CVExportPicture::WriteFresh(target, picture.bits.get(), picture.length).IsEmpty();
    } else if (CVExportPicture::Make(parser, size, CVExportPicture::Kind::Pixels, 20, -1, picture)) {
        if (format == 3) {
            const std::vector<BYTE> file = CVExportPicture::BmpFile(picture, size);
            written = !CVExportPicture::WriteFresh(target, file.data(), file.size()).IsEmpty();
        } else {
            written = CVExportPicture::SaveTiff(picture, size, target);
        }
    }
    if (!written)
        ShowError(CVViewerMLSupport::GetString(kFailedText));
    return written;
}

void CVThumbnaillist4Capture::Export(int format, bool all)
{
    const captureexport::ExportFormat* kind = captureexport::FindFormat(format);
    IXCaptureSet* set = CaptureSet();
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByUID(m_strCaptureSetName) : nullptr;
    if (kind == nullptr || set == nullptr || study == nullptr)
        return;
    m_exportAll = all;
    std::vector<int> captures;
    if (all)
        for (int i = 0; i < GetItemCount(); ++i)
            captures.push_back(i);
    else
        captures = m_selection;
    if (captures.empty())
        return;
    CString folder, prefix;
    if (captures.size() < 2 ? !ChooseExportFile(format, m_targetPath)
                            : !ChooseExportFolder(study, format, folder, prefix))
        return;
    if (folder.Right(1) == L"/" || folder.Right(1) == L"\\")
        folder = folder.Left(folder.GetLength() - 1);
    // An empty folder box would put the files at the root.
    if (captures.size() > 1 && folder.IsEmpty()) {
        ShowError(CVViewerMLSupport::GetString(captureexport::kFailedText));
        return;
    }
    BEGINWAITCURSOR();
    for (size_t p = 0; p < captures.size(); ++p) {
        if (captures.size() > 1)
            m_targetPath.Format(L"%s/%s%d.%s", folder.GetString(), prefix.GetString(), static_cast<int>(p),
                                kind->extension);
        if (!ExportCapture(set, captures[p], format, m_targetPath)) {
            ENDWAITCURSOR();
            return;
        }
    }
    ReportExport(set, format, 1);
    ENDWAITCURSOR();
    ShowViewerTimedMessage(CVViewerMLSupport::GetString(captureexport::kDoneText));
}

void CVThumbnaillist4Capture::SaveCaptures(int format)
{
    Export(format, false);
}

void CVThumbnaillist4Capture::SaveAllCaptures(int format)
{
    Export(format, true);
}
