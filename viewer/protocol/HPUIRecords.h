// The editor's records of one image set (a virtual monitor) and of one image box (a display
// set) in it, as the hanging-protocol editor's screen-layout and image-set steps edit them.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

struct HALVEX_EXPORT _HPUIIBINFO {
    CString ViewType;           // function-unit name; "Empty" for a placeholder, empty for none chosen
    RECT Rect{0, 0, 100, 100};  // per cent of its monitor
    int Monitor = 0;
    int SourceOrdinal = 0;      // in a coupled image set, the image set the box came from
    CString FUProperty;
    int ImageRows = 1;
    int ImageColumns = 1;

    // The property text of a box that has none of its own yet.
    static CString EmptyProperty();
};

struct HALVEX_EXPORT _HPUIVMINFO {
    _HPUIVMINFO() = default;
    _HPUIVMINFO(const _HPUIVMINFO& other);
    _HPUIVMINFO& operator=(const _HPUIVMINFO& other);
    ~_HPUIVMINFO() { DeleteImageBoxes(); }

    void DeleteImageBoxes() { Boxes.clear(); }
    // One more than the greatest monitor of the boxes (1 when that is 0).
    int GetNextMonitorNumber() const;

    int ImageSetNo = 0;
    int Selected = 0;
    int SelectedBox = -1;
    int CoupledCount = 1;
    CString SeriesNumber;
    CString SeriesOrder;
    CString SeriesDesc;
    CString BoxLayout = L"1 X 1";
    CString Modality;
    int SameSpecialty = 0;
    CString MatchItem1;  // body-part value
    CString MatchItem2;  // value of the request-name category
    CString MatchItem3;  // value of the description category
    CString MatchText4;
    int CombineSeries = 0;
    int HistoricOrder = 0;  // -100: matching items present, no order chosen
    int MatchFlag = 0;      // 1: no category
    CString MatchItem4;     // value of the alias category
    CString SeriesAlias;
    CString SequenceNo;     // zero-based; empty when not used
    CString BodyPart;
    int ImageLaterality = -1;
    CString SeriesModality;
    std::vector<std::unique_ptr<_HPUIIBINFO>> Boxes;
};
