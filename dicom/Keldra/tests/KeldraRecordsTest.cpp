/*
 * Checks the reference records and the SOP class lookup without any DICOM object: argument order,
 * clearing, sorting and exact matching.
 */
#include "Keldra/KIObject.h"
#include "Keldra/KWObject.h"
#include "Keldra/SOPClassKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(KeldraRecords, ConstructorsTakeTheirFieldsInOrderAndClearKeepsTheAETitle)
{
    // Every argument has a different text, so two swapped fields would show. In the source "1\\2"
    // is the text 1\2, frames 1 and 2.
    KIObject image(L"st", L"se", L"cl", L"in", L"1\\2", L"pc", L"pi", L"AE");
    EXPECT_EQ(image.StudyUID, CString(L"st"));
    EXPECT_EQ(image.FrameNumbers, CString(L"1\\2"));
    EXPECT_EQ(image.PresentationSOPInstanceUID, CString(L"pi"));
    EXPECT_EQ(image.RetrieveAETitle, CString(L"AE"));
    KCObject& base = image;
    base.Clear();  // virtual: the image fields go too
    EXPECT_TRUE(image.StudyUID.IsEmpty() && image.FrameNumbers.IsEmpty() &&
                image.PresentationSOPClassUID.IsEmpty());
    EXPECT_EQ(image.RetrieveAETitle, CString(L"AE"));

    // A null argument must give an empty string; reading a content item relies on this for the
    // study and series.
    KWObject wave(L"st", nullptr, L"cl", L"in", L"1\\3", L"AE2");
    EXPECT_TRUE(wave.SeriesUID.IsEmpty());
    EXPECT_EQ(wave.WaveformChannels, CString(L"1\\3"));
    EXPECT_EQ(wave.RetrieveAETitle, CString(L"AE2"));
}

TEST(KeldraRecords, OrderIsStudySeriesClassInstanceAndCaseSensitive)
{
    // Listed roughly backwards, so the sort has to move entries. The last two differ only in the
    // AE title and therefore compare equal.
    std::vector<KCObject> refs = {
        {L"2", L"1", L"1", L"1", L"z"}, {L"1", L"2", L"1", L"1", L""}, {L"1", L"1", L"2", L"1", L""},
        {L"1", L"1", L"1", L"b", L""}, {L"1", L"1", L"1", L"B", L"a"}, {L"1", L"1", L"1", L"B", L"b"},
    };
    std::stable_sort(refs.begin(), refs.end());
    // Upper case B sorts before lower case b because the comparison goes by character code, 0x42
    // before 0x62.
    EXPECT_EQ(refs[0].SOPInstanceUID, CString(L"B"));
    EXPECT_EQ(refs[0].RetrieveAETitle, CString(L"a"));  // equal entries keep their order
    EXPECT_EQ(refs[1].RetrieveAETitle, CString(L"b"));
    EXPECT_EQ(refs[2].SOPInstanceUID, CString(L"b"));
    EXPECT_EQ(refs[3].SOPClassUID, CString(L"2"));
    EXPECT_EQ(refs[4].SeriesUID, CString(L"2"));
    EXPECT_EQ(refs[5].StudyUID, CString(L"2"));
}

TEST(KeldraRecords, SOPClassTable)
{
    EXPECT_EQ(GetSOPClassKind(L"1.2.840.10008.5.1.4.1.1.2"), SOPCLASS_IMAGE);
    EXPECT_EQ(GetSOPClassKind(L"1.2.840.10008.5.1.4.1.1.481.1"), SOPCLASS_IMAGE);
    EXPECT_EQ(GetSOPClassKind(L"1.2.840.10008.5.1.4.1.1.88.59"), SOPCLASS_COMPOSITE);
    EXPECT_EQ(GetSOPClassKind(L"1.2.840.10008.5.1.4.1.1.4.2"), SOPCLASS_COMPOSITE);
    EXPECT_EQ(GetSOPClassKind(L"1.2.840.10008.5.1.4.1.1.9.1.1"), SOPCLASS_WAVEFORM);
    // The trailing space alone makes this UID unknown, while the same text without it is an image
    // above.
    EXPECT_EQ(GetSOPClassKind(L"1.2.840.10008.5.1.4.1.1.2 "), SOPCLASS_UNKNOWN);
    EXPECT_EQ(GetSOPClassKind(L"1.2.840.10008.5.1.4.1.1.104.1"), SOPCLASS_UNKNOWN);
    EXPECT_EQ(GetSOPClassKind(L""), SOPCLASS_UNKNOWN);
}
