/*
 * Copies the editor's image-set record along with the boxes it owns, and works out the next free
 * monitor number. Because the boxes sit behind unique pointers, the copy constructor relies on the
 * assignment operator to clone them.
 */
#include "viewer/protocol/HPUIRecords.h"

#include <algorithm>

CString _HPUIIBINFO::EmptyProperty()
{
    CString text;
    text.Format(L"<%s/>", L"FU_Property");
    return text;
}

_HPUIVMINFO::_HPUIVMINFO(const _HPUIVMINFO& other)
{
    *this = other;
}

_HPUIVMINFO& _HPUIVMINFO::operator=(const _HPUIVMINFO& other)
{
    // Without this test, clearing Boxes below would destroy the very boxes about to be copied.
    if (this == &other)
        return *this;
    ImageSetNo = other.ImageSetNo;
    Selected = other.Selected;
    SelectedBox = other.SelectedBox;
    CoupledCount = other.CoupledCount;
    SeriesNumber = other.SeriesNumber;
    SeriesOrder = other.SeriesOrder;
    SeriesDesc = other.SeriesDesc;
    BoxLayout = other.BoxLayout;
    Modality = other.Modality;
    SameSpecialty = other.SameSpecialty;
    MatchItem1 = other.MatchItem1;
    MatchItem2 = other.MatchItem2;
    MatchItem3 = other.MatchItem3;
    MatchText4 = other.MatchText4;
    CombineSeries = other.CombineSeries;
    HistoricOrder = other.HistoricOrder;
    MatchFlag = other.MatchFlag;
    MatchItem4 = other.MatchItem4;
    SeriesAlias = other.SeriesAlias;
    SequenceNo = other.SequenceNo;
    BodyPart = other.BodyPart;
    ImageLaterality = other.ImageLaterality;
    SeriesModality = other.SeriesModality;
    Boxes.clear();
    // A null entry is copied as null, so the remaining boxes keep their indices and SelectedBox
    // still fits.
    for (const auto& box : other.Boxes)
        Boxes.push_back(box != nullptr ? std::make_unique<_HPUIIBINFO>(*box) : nullptr);
    return *this;
}

int _HPUIVMINFO::GetNextMonitorNumber() const
{
    // Monitors 0 and 2 give 3; gaps are not filled.
    int greatest = 0;
    for (const auto& box : Boxes)
        if (box != nullptr)
            greatest = std::max(greatest, box->Monitor);
    return greatest + 1;
}
