/*
 * Stores the site's texts and links and hands out copies of them. Single texts go through the
 * locking helpers of m_fields, while groups that belong together are assigned directly under one
 * lock held for the whole group. The transfer server's texts are also checked against this
 * computer before they are kept.
 */
#include "Shell/infofromserver/XServerSite.h"

#include "Shell/AppTrace.h"
#include "Shell/HostGlobals.h"
#include "api/host/IXSystemInfo.h"

// Each text is locked separately, so a reader may briefly see the new server address with the old
// paths.
void CXServerSite::SetArchive(const CString& webServerUrl, const CString& wadoPath, const CString& storePath)
{
    m_fields.SetText(m_strWebServerURL, webServerUrl);
    m_fields.SetText(m_strWADOPath, wadoPath);
    m_fields.SetText(m_strStorePath, storePath);
}

void CXServerSite::SetReportText(int type, const CString& text)
{
    // Types count from 1 and the array from 0: type 2 is kept in element 1.
    if (type == 1 || type == 2)
        m_fields.SetText(m_strReportText[type - 1], text);
}

CString& CXServerSite::GetReportText(int type, CString& text)
{
    if (type == 1 || type == 2)
        return m_fields.Fill(m_strReportText[type - 1], text);
    // Clears what the caller's text held before, so an unknown type cannot pass for an earlier
    // answer.
    text.Empty();
    return text;
}

void CXServerSite::SetSiteExport(const CString& name, const CString& exportPath, const CString& imageSize,
                                 const CString& pathTemplate)
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    m_strSiteName = name;
    m_strSiteExportPath = exportPath;
    m_strSiteImageSize = imageSize;
    m_strSitePathTemplate = pathTemplate;
}

int CXServerSite::GetSiteName(CString& name)
{
    // The name is overwritten even when the site has none, unlike with FillIfSet; the answer is
    // judged from the caller's copy.
    name = m_fields.GetText(m_strSiteName);
    return name.IsEmpty() ? 0 : 1;
}

void CXServerSite::SetWmx(CString& field, const CString& text, const wchar_t* name)
{
    CString interfaceFile;
    // Without the host's information object the file name stays empty, which counts as no
    // interface file.
    if (auto* info = static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)))
        info->GetInfo(corbant::kSystemInfoQzeInterface, &interfaceFile, nullptr);
    if (interfaceFile.IsEmpty()) {
        // Clearing the field, rather than just returning, drops a value kept from an earlier call.
        m_fields.SetText(field, L"");
        ZeltoTrace(text.IsEmpty()
                       ? L"[Wmx Setting] no Wmx settings in PROFILE.\n"
                       : L"[Wmx Setting] There are Wmx settings in PROFILE, but no related files in this PC.\n");
        return;
    }
    m_fields.SetText(field, text);
    ZeltoTrace(L"[Wmx Setting] %s : [%s]\n", name, text.GetString());
}

void CXServerSite::SetPlanningLink(const CString& text1, const CString& text2, const CString& text3, int timeout,
                                   int flag)
{
    // One lock covers the whole link, so a reader never gets texts of one link with the time-out
    // or flag of another.
    CSingleLock lock(m_fields.Lock(), TRUE);
    m_planning = PlanningLink{{text1, text2, text3}, timeout, flag};
}

void CXServerSite::GetPlanningLink(CString& text1, CString& text2, CString& text3, int& timeout, int& flag)
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    text1 = m_planning.texts[0];
    text2 = m_planning.texts[1];
    text3 = m_planning.texts[2];
    timeout = m_planning.timeout;
    flag = m_planning.flag;
}

// The planning link the study list hands over is OrthoView's web share.
int CXServerSite::GetOrthoViewSettings(CString& host, CString& share, CString& protocol, int& timeout, int& use)
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    host = m_planning.texts[0];
    share = m_planning.texts[1];
    protocol = m_planning.texts[2];
    // A time-out of 0 or less keeps the caller's number. A link never set still has its default of
    // 15, which does replace it.
    if (m_planning.timeout > 0)
        timeout = m_planning.timeout;
    use = m_planning.flag;
    // Only the host decides the answer; the other values have been filled in even when it is 0.
    return host.IsEmpty() ? 0 : 1;
}

int CXServerSite::GetPlanningLinkFlag()
{
    return m_fields.GetInt(m_planning.flag);
}
