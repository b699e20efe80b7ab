// The program's command line: the switches "/us:", "/op:" and "/sw:" (name before the first
// ":", value after it, both trimmed, the name in any case, a later one winning) and one other
// argument, the medium folder. Arguments are separated by blanks; double quotes keep blanks
// in one (argv's arguments may hold them). Other switches ("/name", with or without a value)
// set nothing.
#pragma once

#include "base/CString.h"

namespace pelidor {

struct CommandLine {
    CString user;          // /us:
    CString openParameter; // /op:
    int screenCount = 1;   // /sw:
    CString mediumFolder;
};

CommandLine ParseCommandLine(const CString& text);
// argv joined, an argument with a blank or a quote written in double quotes.
CString JoinArguments(int argc, char** argv);

} // namespace pelidor
