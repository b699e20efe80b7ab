// Grey-scale lookup machinery: turns stored (modality) values into 8-bit display values
// through the window or the VOI LUT, then the presentation LUT or shape and the user's
// inversion. One output table covers every stored value from the minimum to the maximum.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

#include <mutex>
#include <vector>

class CDcmItem;
class CXGSPSInfo;
struct _GSPS_VOILUT;

// Keys of CXWindowing::GetValue and SetValue.
enum XWINDOWING_KEY : unsigned int {
    XWK_OUTPUT_TABLE = 0,
    XWK_MODALITY_TABLE = 1,
    XWK_TABLE_LENGTH = 2,
    XWK_MODALITY_ENTRIES = 3,
    XWK_MINIMUM = 4,
    XWK_MODALITY_OFFSET = 5,
    XWK_WINDOW_LEVEL = 6,
    XWK_WINDOW_WIDTH = 7,
    XWK_WINDOW_ABS = 8,
    XWK_INVERT = 9,
    XWK_PADDING_PRESENT = 10,
    XWK_PADDING_RANGE = 11,
    XWK_USE_VOI_TABLE = 12,
    XWK_VOI_EXPLANATION = 13,
    XWK_USE_VOI_FUNCTION = 14,
    XWK_VOI_FUNCTION_NAME = 15,
    XWK_VOI_FUNCTION_PARAM = 16,
    XWK_OUTPUT_DEPTH = 17,
};

class CXWindowing {
public:
    // Only the first member is read: the number of bytes of one stored value.
    struct _IMAGE_2D {
        int nBytesPerValue = 0;
        int nColumns = 0;
        int nRows = 0;
        int nReserved = 0;
    };

    enum { XW_OK = 0, XW_UNCHANGED = 4 };

    CXWindowing() = default;
    CXWindowing(const CXWindowing&) = delete;
    CXWindowing& operator=(const CXWindowing&) = delete;

    void SetRescale(double slope, double intercept);
    void SetPostIntercept(double intercept);
    void SetPixelPaddingInfo(int present, unsigned short value, unsigned short limit);
    int GetWindowingFactor(int& width, int& level) const;

    int GetValue(unsigned int key, void* out, void* out2);
    int SetValue(unsigned int key, void* in, void* in2);

    // Step the width or level down by d steps of the bit depth; 4 when nothing changed.
    int ChangeWWByOffset(int d);
    int ChangeWLByOffset(int d);

    int PrepareGSPSProcessing(CXGSPSInfo* info);
    int PrepareGSPSProcessing2(CXGSPSInfo* info, int minimum, int maximum);
    int PrepareGSPSProcessing3(CXGSPSInfo* info, _IMAGE_2D image, int minimum, int maximum,
                               int invert, int paddingDefault);

    // Reads one VOI LUT item into voi; 1 on success, 0 on failure.
    int MakeVOITable(CDcmItem* item, _GSPS_VOILUT* voi, int makeCurrent);
    // Reads LUT Descriptor and LUT Data of an item into a new table that the caller owns.
    int GetLUTData(CDcmItem* item, unsigned short& entries, unsigned short& firstMapped,
                   unsigned short& bits, unsigned short*& table);

private:
    void MakeModalityTable(const CXGSPSInfo& info);
    void PrepareWindowingTable(const CXGSPSInfo& info);
    void PrepareWindowingTable2(const CXGSPSInfo& info);
    void PreparePresentationTable(const CXGSPSInfo& info);
    void UpdateWindowingTable();
    void UpdateWindowingTable2();
    void FindSuitableWindowingValue(const CXGSPSInfo& info, _IMAGE_2D image, int paddingDefault);
    void SetTableRange(int minimum, int maximum);
    int BitDepthStep() const;
    int StepLevel(int delta);
    int StepWidth(int delta);
    // The table of the generation in use: the second while a VOI table or function is on.
    void RebuildTable();
    int RelativeStep(int delta) const;
    bool InvertedFirstGeneration() const;

    int m_nInvert = 0;
    int m_nBitDepth = 12;
    int m_nLevel = 500;
    int m_nWidth = 1000;
    int m_nMaximum = 4095;
    int m_nMinimum = 0;
    short m_nModalityOffset = 0;
    int m_nModalityEntries = 4096;
    int m_nTableLength = 4096;
    int m_nPresentationInversion = 0;
    std::vector<int> m_modalityTable;
    std::vector<WORD> m_voiTable;
    std::vector<WORD> m_presentationTable;  // 256 entries when present
    std::vector<BYTE> m_outputTable;
    double m_dPostIntercept = 0.0;
    mutable std::mutex m_lock;
    double m_dSlope = 1.0;
    double m_dIntercept = 0.0;
    WORD m_nPaddingValue = 0;
    WORD m_nPaddingLimit = 0;
    int m_nPaddingPresent = 0;
    int m_nVOILoaded = 0;
    int m_nUseVOITable = 0;
    CString m_strSelectedVOI;
    CString m_strLastVOI;
    int m_nPrevMinimum = -1;
    int m_nPrevMaximum = -1;
    int m_nRangeChanged = 0;
    CString m_strVOIFunction;
    int m_nUseVOIFunction = 0;
    float m_fVOIFunctionParam = 0.5F;
    int m_nOutputDepth = 0;
};
