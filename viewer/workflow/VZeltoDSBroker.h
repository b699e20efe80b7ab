// The hand-over of the studies being read to the outside 3D workstation: the server's
// description of each study, the volume and image-information files of each series fit for a
// volume, the site's send profiles and the user's credentials go into one hand-over file in a
// folder of the user's own, and the workstation's broker program is started on it. The files
// of a hand-over are removed at the next one and when the viewer closes.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMDocument.h"
#include "xml/XMLDOMNode.h"

struct _CX_MSG_EXT_LINK_3D;
class CStringArray;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;

class HALVEX_EXPORT CVZeltoDSBroker {
public:
    static constexpr int kRecordSize = 500;

    // 1 when the hand-over file was written and the broker program started, else 0.
    int OpenStudies(_CX_MSG_EXT_LINK_3D* data);
    // The workstation's main program, or its dental edition's; empty when neither is there.
    static CString FindWorkstation();
    // The home folder the last lookup found; empty before one.
    static CString GetHome();
    // 1 when the broker program under the home folder was started with the texts (an empty
    // first one left out) as its arguments; 0 when it is missing or does not start.
    int StartBroker(const CString& first, const CString& second, const CString& third, const CString& fourth);
    int WriteVolumeFiles(const CString& studyUID, const CString& seriesUID, const CString& volumePath,
                         const CString& infoPath);
    static int IsAxialVolume(CVDataStudyInfo* study, CVDataSeriesInfo* series);
    // One zeroed record of the image, little-endian; 0 when it has no first frame.
    static int FillImageRecord(CVDataInstanceInfo* instance, BYTE* record);
    int WriteSendInfo(const CString& path);

    // The folder of the hand-over files, private to the user (made when missing, mode 0700);
    // empty when it cannot be had.
    static CString HandOverFolder();
    // Removes the files an earlier hand-over left.
    static void RemoveHandOverFiles();

    // The document as UTF-8 in a file only the user may read, in place of an older one.
    static bool SavePrivate(IXMLDOMDocumentPtr document, const CString& path);

private:
    bool HandleStudy(const CString& key, bool first, IXMLDOMNodePtr root, IXMLDOMNodePtr& parent, CString& handOverKey,
                     const CStringArray* selected);
    void AddSeries(IXMLDOMNodePtr response, const CString& folder, const CStringArray* selected);
    void AddSiteInfo(IXMLDOMNodePtr response, const CString& folder);
    void AddCredentials(IXMLDOMNodePtr document);
};
