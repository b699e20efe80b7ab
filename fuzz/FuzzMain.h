// The frame shared by the fuzz programs: one input file named on the command line, read by one
// reader, ending with a status line. A crash, a hang or a sanitizer report is the finding.
#pragma once

#include <string>

namespace fuzz {

// Reads the file at path with the program's reader; returns the status text to print.
std::string ReadOne(const std::string& path);

// Reads the file at path and prints its status; the exit code of the one-file program.
int ReadAndPrint(const std::string& path);

}  // namespace fuzz
