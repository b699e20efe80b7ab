#include "Marnoc/WLDicomSender.h"

#include "MLSupport/VSWorklistMLSupport.h"
#include "Marnoc/WLTrace.h"
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmAssocRequestor.h"
#include "Ambrel/DcmObject.h"
#include "Marnoc/WLSendPlan.h"
#include "Marnoc/WLSendTexts.h"
#include "Marnoc/WLStoreStatus.h"
#include "Ostrel/xDcmMaker.h"
#include "Ostrel/xDcmParser.h"
#include "dicomkit/McTransferSyntax.h"

#include <cstdarg>
#include <iterator>
#include <utility>


namespace wl_dicom_sender {

constexpr wchar_t kServiceList[] = L"Storage_SCU_Service_List";
constexpr wchar_t kVerificationClass[] = L"1.2.840.10008.1.1";
constexpr unsigned long kTransferSyntaxUid = 0x00020010;
constexpr unsigned long kSopClassUid = 0x00080016;
constexpr unsigned long kSopInstanceUid = 0x00080018;
constexpr unsigned long kPatientId = 0x00100020;
constexpr unsigned long kBitsAllocated = 0x00280100;
constexpr unsigned long kBitsStored = 0x00280101;
constexpr unsigned long kAffectedSopClass = 0x00000002;
constexpr unsigned long kAffectedSopInstance = 0x00001000;
constexpr unsigned long kStatus = 0x00000900;
constexpr unsigned long kErrorComment = 0x00000902;
constexpr unsigned short kStoreResponse = 0x8001;
constexpr int kNoTarget = 0;
constexpr int kMaxAeTitle = 16;
constexpr int kMaxHost = 255;

DCMRESULT ConnectWithTimeout(CDcmAssocRequestor& assoc, const WLSendPeer& peer, int seconds)
{
    assoc.SetConnectTimeout(seconds);
    return assoc.Connect(peer.aeTitle, peer.host, peer.port, kServiceList, nullptr);
}

CString Text(CDcmObject& object, unsigned long tag)
{
    CString value;
    object.GetValue(tag, value);
    return value;
}

CString Formatted(UINT id, ...)
{
    CString text;
    va_list args;
    va_start(args, id);
    text.FormatV(CVSWorklistMLSupport::GetString(id), args);
    va_end(args);
    return text;
}

// Why a store or echo got no good answer: none in time, the association lost (the toolkit's
// text), or the status (and the server's comment) it gave.
CString AnswerProblem(bool received, const CDcmAssoc& assoc, int status, const CString& comment, int seconds)
{
    if (!received)
        return assoc.GetStatus() == MC_TIMEOUT ? Formatted(wl_send_texts::kNoAnswer, seconds) : assoc.GetErrorMessage();
    const CString meaning = wl_store_status::Meaning(status);
    if (comment.IsEmpty())
        return Formatted(wl_send_texts::kAnswerStatus, status, meaning.GetString());
    return Formatted(wl_send_texts::kAnswerStatusComment, status, meaning.GetString(), comment.GetString());
}

// A failure whose reason does not name the file: the file named before it.
CString NotSent(const CString& path, const CString& reason)
{
    if (reason.IsEmpty())
        return Formatted(wl_send_texts::kFileNotSent, path.GetString());
    return Formatted(wl_send_texts::kFileNotSentBecause, path.GetString(), reason.GetString());
}

int Number(CDcmObject& object, unsigned long tag)
{
    int value = 0;
    return object.GetValue(tag, &value) == DCM_SUCCESS ? value : 0;
}

bool IsUncompressed(int syntax)
{
    return syntax == IMPLICIT_LITTLE_ENDIAN || syntax == EXPLICIT_LITTLE_ENDIAN || syntax == EXPLICIT_BIG_ENDIAN;
}

bool HasControlOrBlank(const CString& text, bool blankAllowed)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c < 0x20 || c == 0x7F || (!blankAllowed && c == L' '))
            return true;
    }
    return false;
}

// Runs the conversion; an exception out of it counts as a failed conversion, never as one that
// worked, so that a half-made object is not sent.
bool Convert(CDcmApp* app, CDcmObject& object, int target, int forced)
{
    _USER_SETTING_INFO settings;
    settings.nCompressionKind = target;
    CxDcmMaker maker;
    try {
        return maker.MakeDcmObject(app, &object, &settings, forced) == DTM_SUCCESS;
    } catch (...) {
        WLTrace(L"storage: crashed in DcmMaker.MakeDcmObject (by ostrel)\n");
        return false;
    }
}

} // namespace wl_dicom_sender


CWLDicomSender::CWLDicomSender(CDcmApp* app) : m_pApp(app), m_pAssoc(std::make_unique<CDcmAssocRequestor>(app)) {}

CWLDicomSender::~CWLDicomSender()
{
    Close();
}

UINT CWLDicomSender::CheckPeer(const CString& aeTitle, const CString& host, const CString& portText, WLSendPeer& peer)
{
    CString title = aeTitle;
    title.Trim();
    if (title.IsEmpty() || title.GetLength() > wl_dicom_sender::kMaxAeTitle || title.Find(L'\\') >= 0 ||
        wl_dicom_sender::HasControlOrBlank(title, true))
        return 1031;
    for (int i = 0; i < title.GetLength(); ++i)
        if (title[i] > 0x7E)
            return 1031;
    CString name = host;
    name.Trim();
    if (name.IsEmpty() || name.GetLength() > wl_dicom_sender::kMaxHost ||
        wl_dicom_sender::HasControlOrBlank(name, false))
        return 1032;
    CString digits = portText;
    digits.Trim();
    if (digits.IsEmpty() || digits.GetLength() > 5 || digits.SpanIncluding(L"0123456789") != digits)
        return 1033;
    int port = 0;
    for (int i = 0; i < digits.GetLength(); ++i)
        port = port * 10 + (digits[i] - L'0');
    if (port < 1 || port > 65535)
        return 1033;
    peer.aeTitle = title;
    peer.host = name;
    peer.port = port;
    return 0;
}

CString CWLDicomSender::SyntaxName(int code)
{
    static const wchar_t* const kNames[] = {
        L"IMPLICIT_LITTLE_ENDIAN",
        L"EXPLICIT_LITTLE_ENDIAN",
        L"EXPLICIT_BIG_ENDIAN",
        L"IMPLICIT_BIG_ENDIAN",
        L"DEFLATED_EXPLICIT_LITTLE_ENDIAN",
        L"RLE",
        L"JPEG_BASELINE",
        L"JPEG_EXTENDED_2_4",
        L"JPEG_EXTENDED_3_5",
        L"JPEG_SPEC_NON_HIER_6_8",
        L"JPEG_SPEC_NON_HIER_7_9",
        L"JPEG_FULL_PROG_NON_HIER_10_12",
        L"JPEG_FULL_PROG_NON_HIER_11_13",
        L"JPEG_LOSSLESS_NON_HIER_14",
        L"JPEG_LOSSLESS_NON_HIER_15",
        L"JPEG_EXTENDED_HIER_16_18",
        L"JPEG_EXTENDED_HIER_17_19",
        L"JPEG_SPEC_HIER_20_22",
        L"JPEG_SPEC_HIER_21_23",
        L"JPEG_FULL_PROG_HIER_24_26",
        L"JPEG_FULL_PROG_HIER_25_27",
        L"JPEG_LOSSLESS_HIER_28",
        L"JPEG_LOSSLESS_HIER_29",
        L"JPEG_LOSSLESS_HIER_14",
        L"JPEG_2000_LOSSLESS_ONLY",
        L"JPEG_2000",
    };
    // The toolkit's later codes: JPEG-LS, multi-component JPEG 2000, MPEG and HEVC.
    static const wchar_t* const kLaterNames[] = {
        L"JPEG_LS_LOSSLESS",
        L"JPEG_LS_LOSSY",
        L"JPEG_2000_MC_LOSSLESS_ONLY",
        L"JPEG_2000_MC",
        L"MPEG2_MPML",
        L"MPEG2_MPHL",
        L"MPEG4_AVC_H264_HP_LEVEL_4_1",
        L"MPEG4_AVC_H264_BD_HP_LEVEL_4_1",
        L"HEVC_H265_MP_LEVEL_5_1",
        L"HEVC_H265_M10P_LEVEL_5_1",
    };
    if (code == 0)
        return L"INVALID_TRANSFER_SYNTAX";
    if (code >= JPEG_LS_LOSSLESS && code < JPEG_LS_LOSSLESS + static_cast<int>(std::size(kLaterNames)))
        return kLaterNames[code - JPEG_LS_LOSSLESS];
    const int index = code - 100;
    if (index < 0 || index >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0])))
        return CString();
    return kNames[index];
}

bool CWLDicomSender::Open(const WLSendPeer& peer, const std::vector<CString>& files, int compression, CString& problem)
{
    Close();
    m_pAssoc = std::make_unique<CDcmAssocRequestor>(m_pApp);
    // Only the classes the files are of, whatever the length of the site's list; files none of
    // which could be read leave the whole list proposed, so that the first says why it failed.
    CWLSendPlan::Uses uses = CWLSendPlan::Make(m_pApp, files, compression);
    const bool named = !uses.empty();
    m_pAssoc->SetProposedUses(std::move(uses), named);
    m_bOpen = wl_dicom_sender::ConnectWithTimeout(*m_pAssoc, peer, kConnectTimeout) == DCM_SUCCESS;
    problem = m_bOpen ? CString() : m_pAssoc->GetConnectProblem();
    return m_bOpen;
}

void CWLDicomSender::Close()
{
    if (m_bOpen && m_pAssoc)
        m_pAssoc->Close();
    m_bOpen = false;
}

bool CWLDicomSender::IsOpen() const
{
    return m_bOpen;
}

bool CWLDicomSender::Fail(CString& detail, const CString& text)
{
    detail = text;
    Close();
    return false;
}

bool CWLDicomSender::SendFile(const CString& path, const WLSendOptions& options, CString& detail)
{
    detail.Empty();
    WLTrace(L"Start Sending (filename=%s)\n", path.GetString());
    CxDcmParser parser;
    if (parser.Initialize(m_pApp, path, 1) != DTM_SUCCESS || parser.GetHeader() == nullptr) {
        WLTrace(L"storage: initialize failed (by ostrel)\n");
        return Fail(detail,
                    wl_dicom_sender::NotSent(path, CVSWorklistMLSupport::GetString(wl_send_texts::kFileNotRead)));
    }
    WLTrace(L"Loading (filename=%s)\n", path.GetString());
    CDcmObject& object = *parser.GetHeader();
    if (!Prepare(object, path, options, detail))
        return Fail(detail, wl_dicom_sender::NotSent(path, detail));
    return Store(object, path, detail);
}

bool CWLDicomSender::Prepare(CDcmObject& object, const CString& path, const WLSendOptions& options,
                             CString& detail) const
{
    TRANSFER_SYNTAX syntax = INVALID_TRANSFER_SYNTAX;
    object.GetTransferSyntax(&syntax);
    if (options.compression == 1) {
        if (object.IsJP2Header()) {
            const CString uid = wl_dicom_sender::Text(object, wl_dicom_sender::kTransferSyntaxUid);
            const int target = uid == L"1.2.840.10008.1.2.4.90"   ? DTX_JPEG2000_LOSSLESS
                               : uid == L"1.2.840.10008.1.2.4.91" ? DTX_JPEG2000
                                                                  : wl_dicom_sender::kNoTarget;
            // A JP2 file header under any other syntax has no re-encoding of its own: sent as it is.
            if (target != wl_dicom_sender::kNoTarget && !wl_dicom_sender::Convert(m_pApp, object, target, 1)) {
                WLTrace(L"storage: compression failed (by ostrel)\n");
                return false;
            }
        }
    } else {
        WLTrace(L"Recompression (filename=%s)\n", path.GetString());
        int target = wl_dicom_sender::kNoTarget;
        switch (options.compression) {
        case 0:
            target = wl_dicom_sender::IsUncompressed(syntax) ? DTX_JPEG_LOSSLESS : wl_dicom_sender::kNoTarget;
            break;
        case 2:
            target = DTX_EXPLICIT_VR_LITTLE_ENDIAN;
            break;
        case 3:
            target = DTX_JPEG_LOSSLESS;
            break;
        case 4: {
            const int allocated = wl_dicom_sender::Number(object, wl_dicom_sender::kBitsAllocated);
            const int stored = wl_dicom_sender::Number(object, wl_dicom_sender::kBitsStored);
            if (allocated <= 8 && stored <= 8)
                target = DTX_JPEG_BASELINE;
            else if (allocated > 8 && stored >= 9 && stored <= 12)
                target = DTX_JPEG_EXTENDED;
            if (target == wl_dicom_sender::kNoTarget) {
                WLTrace(L"storage: compression impossible (bitstored= %d bit, bitallocated= %d bit)\n", stored,
                        allocated);
                return false;
            }
            break;
        }
        case 5:
            target = DTX_JPEG2000_LOSSLESS;
            break;
        default:
            break;
        }
        if (target == wl_dicom_sender::kNoTarget) {
            WLTrace(L"storage: already compressed\n");
        } else if (!wl_dicom_sender::Convert(m_pApp, object, target, 0)) {
            WLTrace(L"storage: compression failed (by ostrel)\n");
            detail = CVSWorklistMLSupport::GetString(wl_send_texts::kFileNotConverted);
            return false;
        }
    }
    WLTrace(L"Compression Over (filename=%s)\n", path.GetString());
    if (options.changePatientId != 0 && !options.newPatientId.IsEmpty())
        object.SetValue(wl_dicom_sender::kPatientId, options.newPatientId.GetString());
    return true;
}

bool CWLDicomSender::Store(CDcmObject& object, const CString& path, CString& detail)
{
    if (!m_bOpen)
        return Fail(detail, CString());
    const CString sopClass = wl_dicom_sender::Text(object, wl_dicom_sender::kSopClassUid);
    const CString sopInstance = wl_dicom_sender::Text(object, wl_dicom_sender::kSopInstanceUid);
    CString service;
    CDcmObject::GetServiceName(sopClass, service);
    if (object.ToMessage() != DCM_SUCCESS)
        return Fail(detail, wl_dicom_sender::Formatted(wl_send_texts::kNotStored, path.GetString(),
                                                       object.GetErrorMessage().GetString()));
    WLTrace(L"GetServiceName : %s (filename=%s)\n", sopClass.GetString(), path.GetString());
    object.SetValue(wl_dicom_sender::kAffectedSopClass, sopClass.GetString());
    object.SetValue(wl_dicom_sender::kAffectedSopInstance, sopInstance.GetString());
    if (service.IsEmpty() || object.SetServiceCommand(service, C_STORE_RQ) != DCM_SUCCESS)
        return Fail(detail,
                    wl_dicom_sender::Formatted(
                        wl_send_texts::kNotStored, path.GetString(),
                        wl_dicom_sender::Formatted(wl_send_texts::kUnknownClass, sopClass.GetString()).GetString()));
    WLTrace(L"VerifyTransferSyntax (filename=%s)\n", path.GetString());
    TRANSFER_SYNTAX own = INVALID_TRANSFER_SYNTAX;
    object.GetTransferSyntax(&own);
    CString taken;
    if (object.VerifyTransferSyntax(*m_pAssoc, &taken) != DCM_SUCCESS) {
        const CString name = SyntaxName(static_cast<int>(own));
        WLTrace(L"dcmRet != DCMSUCCESS (filename=%s)\n", path.GetString());
        WLTrace(L"mcSyntaxCode = %s (filename=%s)\n", name.GetString(), path.GetString());
        WLTrace(L"verify_transfersyntax failed (service_name=%s, %s is not supported)\n", service.GetString(),
                name.GetString());
        return Fail(detail, wl_dicom_sender::Formatted(wl_send_texts::kSyntaxRefused, name.GetString(),
                                                       path.GetString(), AcceptedSyntaxes(sopClass).GetString()));
    }
    WLTrace(L"Call (filename=%s)\n", path.GetString());
    // Over the context that took the file, whatever the site named its service.
    if (m_pAssoc->SendRequest(object, taken) != DCM_SUCCESS)
        return Fail(detail, wl_dicom_sender::Formatted(wl_send_texts::kNotStored, path.GetString(),
                                                       m_pAssoc->GetErrorMessage().GetString()));
    CDcmObject response;
    CString answered;
    unsigned short command = 0;
    const bool received = m_pAssoc->ReceiveResponse(response, answered, &command, kResponseWait) == DCM_SUCCESS;
    WLTrace(L"Results = %d (filename=%s)\n", received ? 1 : 0, path.GetString());
    int status = -1;
    if (received && response.GetValue(wl_dicom_sender::kStatus, &status) != DCM_SUCCESS)
        status = -1;
    WLTrace(L"Result Status = %d (filename=%s)\n", status, path.GetString());
    if (!received || status != 0 || command != wl_dicom_sender::kStoreResponse) {
        const CString comment = received ? wl_dicom_sender::Text(response, wl_dicom_sender::kErrorComment) : CString();
        const CString why = wl_dicom_sender::AnswerProblem(received, *m_pAssoc, status, comment, kResponseWait);
        return Fail(detail, wl_dicom_sender::Formatted(wl_send_texts::kNotStored, path.GetString(), why.GetString()));
    }
    WLTrace(L"storage: dcm_sent successful (filename=%s)\n", path.GetString());
    return true;
}

CString CWLDicomSender::AcceptedSyntaxes(const CString& sopClass) const
{
    const std::string uid(CStringA(sopClass).GetString());
    CString names;
    MC_Service_Info info{};
    for (bool more = m_pAssoc->GetFirstAcceptableService(&info) == DCM_SUCCESS; more;
         more = m_pAssoc->GetNextAcceptableService(&info) == DCM_SUCCESS) {
        if (uid != info.SOPClassUID)
            continue;
        const CString name = SyntaxName(static_cast<int>(info.SyntaxType));
        if (names.Find(name) >= 0)
            continue;
        if (!names.IsEmpty())
            names += L", ";
        names += name;
    }
    return names.IsEmpty() ? CVSWorklistMLSupport::GetString(wl_send_texts::kNoSyntax) : names;
}

bool CWLDicomSender::Echo(const WLSendPeer& peer, CString& problem) const
{
    problem.Empty();
    CDcmAssocRequestor assoc(m_pApp);
    // Verification only, in one context, however many storage services the site lists.
    assoc.SetProposedUses({{CStringA(wl_dicom_sender::kVerificationClass).GetString(), IMPLICIT_LITTLE_ENDIAN}}, true);
    if (wl_dicom_sender::ConnectWithTimeout(assoc, peer, kEchoConnectTimeout) != DCM_SUCCESS) {
        problem = assoc.GetConnectProblem();
        return false;
    }
    CString service;
    CDcmObject request;
    bool passed = false;
    if (CDcmObject::GetServiceName(wl_dicom_sender::kVerificationClass, service) != DCM_SUCCESS ||
        request.Create(service, C_ECHO_RQ) != DCM_SUCCESS) {
        problem = request.GetErrorMessage();
    } else if (assoc.SendRequest(request, L"") != DCM_SUCCESS) {
        problem = assoc.GetErrorMessage();
    } else {
        CDcmObject response;
        CString answered;
        unsigned short command = 0;
        int status = -1;
        const bool received = assoc.ReceiveResponse(response, answered, &command, kResponseWait) == DCM_SUCCESS;
        if (received && response.GetValue(wl_dicom_sender::kStatus, &status) != DCM_SUCCESS)
            status = -1;
        passed = received && status == 0;
        if (!passed)
            problem = wl_dicom_sender::AnswerProblem(
                received, assoc, status,
                received ? wl_dicom_sender::Text(response, wl_dicom_sender::kErrorComment) : CString(), kResponseWait);
    }
    assoc.Close();
    return passed;
}
