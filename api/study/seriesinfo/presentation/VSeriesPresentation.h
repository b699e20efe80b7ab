// What a series shows outside the viewer's panes: its thumbnail, asked of the loader for a
// caller's parameter, and its instances' presentation-state links and records. A view over the
// series, made where it is needed.
#pragma once

#include "base/CString.h"
#include "xml/XMLDOMNode.h"

class CVDataInstanceInfo;
class CVDataSeriesInfo;
struct _CALLERID;

class CVSeriesPresentation {
public:
    explicit CVSeriesPresentation(CVDataSeriesInfo& series) : m_series(series) {}

    // The middle frame of the middle instance, delivered to the caller's parameter; null.
    void* GetThumbnail(const _CALLERID& caller);
    int ReleaseThumbnail(const _CALLERID& caller);
    // 2 when the instance of that UID took the link, else 0.
    int PutGSPSLink(const CString& sopInstanceUID, int first, int second);
    // A "series" element under parent with the series key, and the instances' records when
    // their presentation states changed; 2.
    int WritePSInfo(IXMLDOMNodePtr parent);

private:
    CVDataInstanceInfo* ThumbnailInstance();
    CString ThumbnailCallerText(const _CALLERID& caller, int frame) const;

    CVDataSeriesInfo& m_series;
};
