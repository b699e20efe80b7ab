// One instance of the study list's catalogue. Its texts are kept in UTF-8: the catalogue holds
// one of these an image for the life of the list, and as wide texts (four bytes a character,
// past three characters on the heap) they were most of its size.
#pragma once

#include <string>

class CResultInstItem {
public:
    std::string strSOPInstanceUID;
    std::string strSOPClassUID;
    std::string strFileLocation; // the image file's path on the medium
    std::string strFileProblem;  // why the medium's record names no file (its path leads outside)
    std::string strSourceType;
    std::string strImageNo;
    int nInstanceKey = 0;
};
