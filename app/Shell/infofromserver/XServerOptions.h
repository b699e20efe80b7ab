// The site's numbered options and the numbers of its profile; each keeps its default until the
// server sets it.
#pragma once

#include "Shell/infofromserver/XGuardedFields.h"

// Keeps the site's numbers as plain integers behind one lock. Every setter and getter hands its
// own field by reference to m_fields, which locks for that single access and stores the value as
// given, without a range check. Two calls are two separate locked steps, so values read one after
// the other may come from before and after an update. Code that needs several numbers to agree
// must take that into account.
class CXServerOptions {
public:
    // The option's number is also its index, so option 1 uses element 1 and element 0 stays
    // unused. When adding a pair, change the index in both the setter and the getter, or they will
    // work on different options.
    void SetSiteOption1(int value) { m_fields.SetInt(m_nSiteOption[1], value); }
    int GetSiteOption1() { return m_fields.GetInt(m_nSiteOption[1]); }
    void SetSiteOption2(int value) { m_fields.SetInt(m_nSiteOption[2], value); }
    int GetSiteOption2() { return m_fields.GetInt(m_nSiteOption[2]); }
    void SetSiteOption3(int value) { m_fields.SetInt(m_nSiteOption[3], value); }
    int GetSiteOption3() { return m_fields.GetInt(m_nSiteOption[3]); }
    void SetSiteOption4(int value) { m_fields.SetInt(m_nSiteOption[4], value); }
    int GetSiteOption4() { return m_fields.GetInt(m_nSiteOption[4]); }
    void SetSiteOption5(int value) { m_fields.SetInt(m_nSiteOption[5], value); }
    int GetSiteOption5() { return m_fields.GetInt(m_nSiteOption[5]); }
    void SetSiteOption6(int value) { m_fields.SetInt(m_nSiteOption[6], value); }
    int GetSiteOption6() { return m_fields.GetInt(m_nSiteOption[6]); }
    void SetSiteOption7(int value) { m_fields.SetInt(m_nSiteOption[7], value); }
    int GetSiteOption7() { return m_fields.GetInt(m_nSiteOption[7]); }
    void SetSiteOption8(int value) { m_fields.SetInt(m_nSiteOption[8], value); }
    int GetSiteOption8() { return m_fields.GetInt(m_nSiteOption[8]); }
    // Options 9 and 10 already read 1 before this is called, so turning one off takes an explicit
    // 0 from the server; leaving it out keeps it at 1.
    void SetSiteOption9(int value) { m_fields.SetInt(m_nSiteOption[9], value); }
    int GetSiteOption9() { return m_fields.GetInt(m_nSiteOption[9]); }
    void SetSiteOption10(int value) { m_fields.SetInt(m_nSiteOption[10], value); }
    int GetSiteOption10() { return m_fields.GetInt(m_nSiteOption[10]); }
    void SetSiteOption11(int value) { m_fields.SetInt(m_nSiteOption[11], value); }
    int GetSiteOption11() { return m_fields.GetInt(m_nSiteOption[11]); }
    void SetSiteOption12(int value) { m_fields.SetInt(m_nSiteOption[12], value); }
    int GetSiteOption12() { return m_fields.GetInt(m_nSiteOption[12]); }
    void SetSiteOption13(int value) { m_fields.SetInt(m_nSiteOption[13], value); }
    int GetSiteOption13() { return m_fields.GetInt(m_nSiteOption[13]); }
    void SetSiteOption14(int value) { m_fields.SetInt(m_nSiteOption[14], value); }
    int GetSiteOption14() { return m_fields.GetInt(m_nSiteOption[14]); }
    void SetSiteOption15(int value) { m_fields.SetInt(m_nSiteOption[15], value); }
    int GetSiteOption15() { return m_fields.GetInt(m_nSiteOption[15]); }
    void SetSiteOption16(int value) { m_fields.SetInt(m_nSiteOption[16], value); }
    int GetSiteOption16() { return m_fields.GetInt(m_nSiteOption[16]); }
    void SetSiteOption17(int value) { m_fields.SetInt(m_nSiteOption[17], value); }
    int GetSiteOption17() { return m_fields.GetInt(m_nSiteOption[17]); }
    void SetSiteOption18(int value) { m_fields.SetInt(m_nSiteOption[18], value); }
    int GetSiteOption18() { return m_fields.GetInt(m_nSiteOption[18]); }
    void SetSiteOption19(int value) { m_fields.SetInt(m_nSiteOption[19], value); }
    int GetSiteOption19() { return m_fields.GetInt(m_nSiteOption[19]); }
    // This is the last element of the array: 21 elements end at index 20, so an option 21 would
    // need a longer array first.
    void SetSiteOption20(int value) { m_fields.SetInt(m_nSiteOption[20], value); }
    int GetSiteOption20() { return m_fields.GetInt(m_nSiteOption[20]); }

    // From here on each number has a field of its own instead of an array element, but is still
    // guarded by the same lock as the options.
    void SetFrameOfReferenceCheck(int value) { m_fields.SetInt(m_nFrameOfReferenceCheck, value); }
    int GetFrameOfReferenceCheck() { return m_fields.GetInt(m_nFrameOfReferenceCheck); }
    void SetSaveExamStatus(int value) { m_fields.SetInt(m_nSaveExamStatus, value); }
    int GetSaveExamStatus() { return m_fields.GetInt(m_nSaveExamStatus); }
    void SetSaveImageOption(int value) { m_fields.SetInt(m_nSaveImageOption, value); }
    int GetSaveImageOption() { return m_fields.GetInt(m_nSaveImageOption); }
    void SetMainDatabaseCheck(int value) { m_fields.SetInt(m_nMainDatabaseCheck, value); }
    int GetMainDatabaseCheck() { return m_fields.GetInt(m_nMainDatabaseCheck); }
    void SetMammoOption(int value) { m_fields.SetInt(m_nMammoOption, value); }
    int GetMammoOption() { return m_fields.GetInt(m_nMammoOption); }
    // Any integer is accepted, including -1, which then reads the same as a value that was never
    // set.
    void SetJobOpenType(int value) { m_fields.SetInt(m_nJobOpenType, value); }
    int GetJobOpenType() { return m_fields.GetInt(m_nJobOpenType); }
    // The two percentages are stored independently: nothing here keeps them within 0 to 100 or in
    // order, and setting one leaves the other alone.
    void SetRatioPercent1(int value) { m_fields.SetInt(m_nRatioPercent1, value); }
    int GetRatioPercent1() { return m_fields.GetInt(m_nRatioPercent1); }
    void SetRatioPercent2(int value) { m_fields.SetInt(m_nRatioPercent2, value); }
    int GetRatioPercent2() { return m_fields.GetInt(m_nRatioPercent2); }
    void SetImageCommentLength(int value) { m_fields.SetInt(m_nImageCommentLength, value); }
    int GetImageCommentLength() { return m_fields.GetInt(m_nImageCommentLength); }

private:
    // The lock inside is changed even by a read, which is why the getters are not const. It also
    // makes the object impossible to copy, so pass it by reference.
    CXGuardedFields m_fields;
    // Index 1 to 20; options 9 and 10 default to 1.
    int m_nSiteOption[21] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int m_nFrameOfReferenceCheck = 0;
    // Not zero like most of its neighbours: a reader gets 250 until the server sends a number.
    int m_nSaveExamStatus = 250;
    int m_nSaveImageOption = 0;
    int m_nMainDatabaseCheck = 0;
    int m_nMammoOption = 0;
    // Starts at -1 so that 0 can be told apart as a value that was really set.
    int m_nJobOpenType = -1;
    // Until the server sets them the pair reads 30 and 50; setting only the first to 40 gives 40
    // and 50.
    int m_nRatioPercent1 = 30;
    int m_nRatioPercent2 = 50;
    int m_nImageCommentLength = 0;
};
