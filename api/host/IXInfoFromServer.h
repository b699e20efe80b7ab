// The site profile: what the imaging library asks of the main program's information from the
// server (global object 1014).
#pragma once

#include "base/CString.h"
#include "xml/XMLDOMNode.h"

class IXInfoFromServer {
public:
    virtual ~IXInfoFromServer() = default;
    virtual int GetUserID() = 0;
    // Non-zero when studies are checked against the main database.
    virtual int IsMainDBCheck() = 0;
    // Non-zero when series with equal descriptions are combined when a study opens.
    virtual int IsCombineSeriesByDescription() = 0;
    // Which reading job opens first (0 first of the user's, 2 last of the user's, 3 last of
    // all, else the first of all).
    virtual int GetJobOpenType() = 0;
    // 1 and the folder when the profile names a local folder for job files, else 0.
    virtual int GetLocalJobFolder(CString& folder) = 0;
    // 1 and the folder saved jobs are uploaded to when the profile names one, else 0.
    virtual int GetJobFolder(CString& /*folder*/) { return 0; }
    // Non-zero when series compare their frames of reference.
    virtual int IsFrameOfReferenceCompared() = 0;
    // Non-zero when users are offered only the users and protocols of their own institution.
    virtual int IsInstitutionFilterEnabled() { return 0; }
    // Non-zero when the user information marks the current user as administrator ("isadmin").
    virtual int IsAdmin() { return 0; }
    // Non-zero when the site takes the magnification of one maker's mammograms as written.
    virtual int GetGEMagnificationOption() { return 0; }
    // The user's unit of compression force: 1 pound-force, anything else kilogram-force.
    virtual int GetForceUnit() { return 0; }
    // 1 and the site's country code (the profile's tooth notation), else 0 and empty.
    virtual int GetToothNotation(CString& text)
    {
        text.Empty();
        return 0;
    }

    // Volumes of the site. A volume matches by its code and, when csCode is not empty, by
    // its CS code, both without regard to case.
    virtual CString GetUserName() { return CString(); }
    // Empty when no volume matches.
    virtual CString GetVolumeShareName(CString /*volumeCode*/, CString /*csCode*/) { return CString(); }
    // The volume's root folder or URL, ending with a separator; empty when none matches.
    virtual CString GetVolumeRootPath(CString /*volumeCode*/, CString /*csCode*/) { return CString(); }
    // 1 with the matching volume's login, else 0 and both texts unchanged.
    virtual int GetVolumeLogin(CString /*volumeCode*/, CString& /*user*/, CString& /*password*/, CString /*csCode*/)
    {
        return 0;
    }
    virtual CString GetHSMShareName() { return CString(); }
    // The near-line storage profile of the site; empty when the site has none.
    virtual CString GetHSMVolumeProfile() { return CString(); }
    virtual int IsVolumePriorityEnabled() { return 0; }
    // Lower ranks are tried first; the largest int for an unknown site or code.
    virtual int GetVolumeAccessRank(CString /*volumeCode*/) { return 0x7fffffff; }
    // The notice shown for frames of studies in hierarchical storage and after a time-out;
    // may be empty.
    virtual CString GetNoticeText() { return CString(); }
    // The two answers that together send a location with a share name to the network share
    // (both yes) rather than to the web server.
    virtual int IsShareAccessEnabled() { return 0; }
    virtual int IsShareAccessAllowed() { return 0; }
    // The outside planning program's share that series hand-overs upload extra files to: host,
    // share, protocol and whether it is used; 0 when the site has none.
    virtual int GetPlanningShare(CString& /*host*/, CString& /*share*/, CString& /*protocol*/, int& use)
    {
        use = 0;
        return 0;
    }

    // The OrthoView web settings: host, share, protocol, the time-out (left as passed in when
    // the site gives none) and whether OrthoView is in use; 0 when the site has none.
    virtual int GetOrthoViewSettings(CString& /*host*/, CString& /*share*/, CString& /*protocol*/, int& /*timeout*/,
                                     int& use)
    {
        use = 0;
        return 0;
    }

    // The longest image comment shown (0: no limit); the study list sets it from the medium.
    virtual int GetImageCommentLength() { return 0; }
    virtual void SetImageCommentLength(int /*length*/) {}
    // The longest image comment the overlay shows before it cuts (0: no limit).
    virtual int GetCommentLengthLimit() { return GetImageCommentLength(); }
    // The site's notices over images away from the main location and over breast
    // tomosynthesis images; "~" breaks a line.
    virtual CString GetLocationNotice() { return CString(); }
    virtual CString GetTomosynthesisNotice() { return CString(); }
    // Non-zero when the program started a companion program with the viewer (its path is
    // system-information key 10056).
    virtual int IsCompanionStarted() { return 0; }
    // Whether images are handed to the desktop's sharing program (main window message 4025).
    virtual int IsImageSharingOn() { return 0; }
    // The study status from which an exam counts as saved (0: every status); whether the site
    // shows the current study's report.
    virtual int GetStandardSaveStatus() { return 0; }
    virtual int IsReportOptionOn() { return 0; }
    // The volume list of an open answer (its "vol" element) for the locations that follow.
    virtual void SetVolumeInfo(IXMLDOMNodePtr /*volumes*/) {}
    // The archive's web server (a URL) and the path its DICOM store takes; 0 and an empty text
    // when the site names none.
    virtual int GetWebServerURL(CString& url)
    {
        url.Empty();
        return 0;
    }
    virtual CString GetStorePath() { return CString(); }
    // The path of the archive's WADO service on its web server; 0 and an empty text when the
    // site names none.
    virtual int GetWADOPath(CString& path)
    {
        path.Empty();
        return 0;
    }
    // The user text of the site written as the author of a teaching file.
    virtual CString GetSiteUserText() { return CString(); }
    // The tele-consultation program's DICOM destination: host, application entity title and
    // port, as texts (empty when the site names none).
    virtual CString GetQzeHost() { return CString(); }
    virtual CString GetQzeAETitle() { return CString(); }
    virtual CString GetQzePort() { return CString(); }
    // The site's export of images: its name (0 and an empty text when the site has none), the
    // export folder or path template, and the key-image size (a decimal text) and path template.
    virtual int GetSiteName(CString& name)
    {
        name.Empty();
        return 0;
    }
    virtual CString GetSiteExportPath() { return CString(); }
    virtual CString GetSiteImageSize() { return CString(); }
    virtual CString GetSitePathTemplate() { return CString(); }
    // Studies older than this many days are asked about before they open; 0 for no limit.
    virtual int GetPriorExamLimit() { return 0; }
    // What the outside 3D workstation is told of the site: whether images load from outside
    // the site and from its second location, its web file server, and its web-push server
    // (an address, and the text the workstation takes as its URL).
    virtual int IsExternalLoading() { return 0; }
    virtual int IsSecondLocation() { return 0; }
    virtual CString GetWebFileServer() { return CString(); }
    virtual CString GetWebPushServer() { return CString(); }
    virtual CString GetWebPushServer2() { return CString(); }
    // 1 when the site hands opened studies to its peer-review and dictation program.
    virtual int IsPeerReviewIntegration() { return 0; }
    // Whether a dictation may be applied to prior exams too; off unless a site turns it on.
    virtual int IsDictationMergeEnabled() { return 0; }
    // The cardiothoracic ratio by border lines: the lines' half length in percent of half the
    // view's height, and the midline's place between the heart borders in percent.
    virtual int GetRatioPercent1() { return 30; }
    virtual int GetRatioPercent2() { return 50; }
    // 1 when the site profile lets the viewer create presentation states by itself.
    virtual int IsAutoGSPSAllowed() { return 0; }
    // The site's country code ("KR", "JP" ...); empty when the site names none.
    virtual CString GetCountryCode() { return CString(); }
    // The site's own wording of a text by number (1 the conclusion title of reports, 2 the
    // words that introduce an addendum); empty when the site has none.
    virtual CString GetServerText(int /*number*/) { return CString(); }
};
