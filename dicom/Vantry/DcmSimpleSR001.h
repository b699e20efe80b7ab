// The radiology report: a simple report with a fixed title and a consumer.
#pragma once

#include "Vantry/DcmSimpleSR.h"
#include "Vantry/VantryExport.h"

class VANTRY_EXPORT CDcmSimpleSR001 : public CDcmSimpleSR {
public:
    CDcmSimpleSR001();
    // The copy's reference members name the copy's own texts.
    CDcmSimpleSR001(const CDcmSimpleSR001& other);
    CDcmSimpleSR001& operator=(const CDcmSimpleSR001&) = delete;
    ~CDcmSimpleSR001() override = default;

    void Clear() override;

    CString ConsumerID;
    CString ConsumerName;
    CString& FindingsRef;
    CString& AddendumRef;

protected:
    DCMRESULT OnExport(CDcmSRItem* root) override;
    DCMRESULT OnImport(CDcmSRItem* child) override;
};
