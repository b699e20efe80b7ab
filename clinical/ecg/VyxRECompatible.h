// The reader and writer of B-type ECG documents. Until they are built it refuses every document
// (result 0), so such a document neither opens nor is written.
#pragma once

#include "ecg/DraskenExport.h"

#include "common/VyxLog.h"

class VyxREFile;
class VyxXml;

class DRASKEN_EXPORT VyxRECompatible : public VyxLog {
public:
    VyxRECompatible(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxRECompatible() override;

    int OpenFDAFromXml(VyxREFile* file, VyxXml& xml);
    int SaveFDA(VyxREFile* file, LPCTSTR path);
};
