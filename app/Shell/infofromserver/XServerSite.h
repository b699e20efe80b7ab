// The site's texts and links from the server's profile: the archive's services, the server
// addresses, the numbered site texts, the export and report texts, the transfer server and the
// outside planning program's link.
#pragma once

#include "Shell/infofromserver/XGuardedFields.h"

class CXServerSite {
public:
    // The archive's web server and the paths of its WADO and DICOM store services, from the
    // site's settings; the getters answer 0 and empty while the site names none.
    void SetArchive(const CString& webServerUrl, const CString& wadoPath, const CString& storePath);
    int GetWebServerURL(CString& url) { return m_fields.EmptyThenFill(m_strWebServerURL, url); }
    int GetWADOPath(CString& path) { return m_fields.EmptyThenFill(m_strWADOPath, path); }
    CString GetStorePath() { return m_fields.GetText(m_strStorePath); }
    void SetWebServiceAddress(const CString& address) { m_fields.SetText(m_strWebServiceAddress, address); }
    CString& GetWebServiceAddress(CString& address) { return m_fields.Fill(m_strWebServiceAddress, address); }
    // 1 and the folder saved jobs are uploaded to when the site names one, else 0.
    void SetJobFolder(const CString& folder) { m_fields.SetText(m_strJobFolder, folder); }
    int GetJobFolder(CString& folder) { return m_fields.FillIfSet(m_strJobFolder, folder); }

    void SetSiteText1(const wchar_t* text) { m_fields.SetText(m_strSiteText1, text); }
    int GetSiteText1(CString& text) { return m_fields.FillIfSet(m_strSiteText1, text); }
    void SetPushServerAddress(const wchar_t* text) { m_fields.SetText(m_strPushServerAddress, text); }
    int GetPushServerAddress(CString& text) { return m_fields.FillIfSet(m_strPushServerAddress, text); }
    void SetPushServerHost(const wchar_t* text) { m_fields.SetText(m_strPushServerHost, text); }
    int GetPushServerHost(CString& text) { return m_fields.FillIfSet(m_strPushServerHost, text); }
    void SetSiteText2(const wchar_t* text) { m_fields.SetText(m_strSiteText2, text); }
    int GetSiteText2(CString& text) { return m_fields.FillIfSet(m_strSiteText2, text); }
    void SetSiteText3(const wchar_t* text) { m_fields.SetText(m_strSiteText3, text); }
    int GetSiteText3(CString& text) { return m_fields.EmptyThenFill(m_strSiteText3, text); }
    void SetSiteText4(const CString& text) { m_fields.SetText(m_strSiteText4, text); }
    CString& GetSiteText4(CString& text) { return m_fields.Fill(m_strSiteText4, text); }
    void SetSiteText5(const CString& text) { m_fields.SetText(m_strSiteText5, text); }
    CString& GetSiteText5(CString& text) { return m_fields.Fill(m_strSiteText5, text); }
    void SetSiteText6(const CString& text) { m_fields.SetText(m_strSiteText6, text); }
    CString& GetSiteText6(CString& text) { return m_fields.Fill(m_strSiteText6, text); }
    void SetSiteText7(CString text) { m_fields.SetText(m_strSiteText7, text); }
    void GetSiteText7(CString& text) { m_fields.Fill(m_strSiteText7, text); }
    void SetSiteText8(const wchar_t* text) { m_fields.SetText(m_strSiteText8, text); }
    int GetSiteText8(CString& text) { return m_fields.EmptyThenFill(m_strSiteText8, text); }
    void SetSiteText9(const CString& text) { m_fields.SetText(m_strSiteText9, text); }
    CString& GetSiteText9(CString& text) { return m_fields.Fill(m_strSiteText9, text); }
    void SetSiteText10(const wchar_t* text) { m_fields.SetText(m_strSiteText10, text); }
    int GetSiteText10(CString& text) { return m_fields.FillIfSet(m_strSiteText10, text); }
    void SetSiteText11(const wchar_t* text) { m_fields.SetText(m_strSiteText11, text); }
    CString& GetSiteText11(CString& text) { return m_fields.Fill(m_strSiteText11, text); }
    void SetSiteText12(const wchar_t* text) { m_fields.SetText(m_strSiteText12, text); }
    CString& GetSiteText12(CString& text) { return m_fields.Fill(m_strSiteText12, text); }

    // "US" keeps tooth numbers as they are; empty until the server names a notation.
    void SetToothNotation(const wchar_t* text) { m_fields.SetText(m_strToothNotation, text); }
    int GetToothNotation(CString& text) { return m_fields.EmptyThenFill(m_strToothNotation, text); }
    void SetExportOption(const wchar_t* text) { m_fields.SetText(m_strExportOption, text); }
    int GetExportOption(CString& text) { return m_fields.EmptyThenFill(m_strExportOption, text); }
    void SetExportTarget(const wchar_t* text) { m_fields.SetText(m_strExportTarget, text); }
    CString& GetExportTarget(CString& text) { return m_fields.Fill(m_strExportTarget, text); }
    // Report texts of types 1 and 2; other types are ignored and read empty.
    void SetReportText(int type, const CString& text);
    CString& GetReportText(int type, CString& text);
    // The site's export texts; the server sets them (empty until it does). The name answers 1
    // when the site has one.
    void SetSiteExport(const CString& name, const CString& exportPath, const CString& imageSize,
                       const CString& pathTemplate);
    int GetSiteName(CString& name);
    CString GetSiteExportPath() { return m_fields.GetText(m_strSiteExportPath); }
    CString GetSiteImageSize() { return m_fields.GetText(m_strSiteImageSize); }
    CString GetSitePathTemplate() { return m_fields.GetText(m_strSitePathTemplate); }

    // The transfer server: kept only when this computer has its interface file (system
    // information 10051), else empty.
    void SetWmxHost(const CString& host) { SetWmx(m_strWmxHost, host, L"Hostname"); }
    void SetWmxAETitle(const CString& title) { SetWmx(m_strWmxAETitle, title, L"AETitle"); }
    void SetWmxPort(const CString& port) { SetWmx(m_strWmxPort, port, L"PortNo"); }
    CString GetWmxHost() { return m_fields.GetText(m_strWmxHost); }
    CString GetWmxAETitle() { return m_fields.GetText(m_strWmxAETitle); }
    CString GetWmxPort() { return m_fields.GetText(m_strWmxPort); }
    CString& GetWmxHost(CString& host) { return m_fields.Fill(m_strWmxHost, host); }
    CString& GetWmxAETitle(CString& title) { return m_fields.Fill(m_strWmxAETitle, title); }
    CString& GetWmxPort(CString& port) { return m_fields.Fill(m_strWmxPort, port); }

    // The outside planning program's link: three texts, a time-out and a flag, all at once.
    // As the OrthoView settings the time-out is left as passed in unless the link has one;
    // 1 when the link names a host.
    void SetPlanningLink(const CString& text1, const CString& text2, const CString& text3, int timeout, int flag);
    void GetPlanningLink(CString& text1, CString& text2, CString& text3, int& timeout, int& flag);
    int GetOrthoViewSettings(CString& host, CString& share, CString& protocol, int& timeout, int& use);
    int GetPlanningLinkFlag();

private:
    struct PlanningLink {
        CString texts[3];
        int timeout = 15;
        int flag = 0;
    };

    void SetWmx(CString& field, const CString& text, const wchar_t* name);

    CXGuardedFields m_fields;
    CString m_strWebServerURL, m_strWADOPath, m_strStorePath;
    CString m_strWebServiceAddress;
    CString m_strJobFolder;
    CString m_strSiteText1, m_strPushServerAddress, m_strPushServerHost, m_strSiteText2;
    CString m_strSiteText3, m_strSiteText4, m_strSiteText5, m_strSiteText6, m_strSiteText7, m_strSiteText8,
        m_strSiteText9, m_strSiteText10, m_strSiteText11, m_strSiteText12;
    CString m_strToothNotation, m_strExportOption, m_strExportTarget;
    CString m_strReportText[2];
    CString m_strSiteName;
    CString m_strSiteExportPath;
    CString m_strSiteImageSize;
    CString m_strSitePathTemplate;
    CString m_strWmxHost, m_strWmxAETitle, m_strWmxPort;
    PlanningLink m_planning;
};
