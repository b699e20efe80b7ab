// One instance of the study list's catalogue. Its texts are kept in UTF-8: the catalogue holds
// one of these an image for the life of the list, and as wide texts (four bytes a character,
// past three characters on the heap) they were most of its size.
#pragma once

#include <memory>
#include <string>

class CResultInstItem {
public:
    // A report's title, the time it was written and its completion and verification states, as
    // the medium's record gives them. Only reports have one, so an image costs a pointer for it.
    struct Report {
        std::string strDttm;
        std::string strCompleteStat;
        std::string strVerifyStat;
        std::string strTitleCodes;
    };

    std::string strSOPInstanceUID;
    std::string strSOPClassUID;
    std::string strFileLocation; // the image file's path on the medium
    std::string strFileProblem;  // why the medium's record names no file (its path leads outside)
    std::string strSourceType;
    std::string strImageNo;
    std::unique_ptr<Report> report;
    int nInstanceKey = 0;
};
