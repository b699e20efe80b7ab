// The answering process of the study list's first PATIENT request: start, connect to the
// folder, ask, print the answer. Without a folder it only starts and ends, which is what a
// program run pays once. It links the study list's data-object layer alone, as a program that
// only answers would.
#include "PatientRequest.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fputs("usage: patient_answer [medium folder]\n", stderr);
        return 2;
    }
    const benchworklist::Toolkit toolkit;
    if (argc == 1)
        return 0;
    std::string text;
    if (!benchworklist::PatientAnswer(argv[1], text))
        return 1;
    std::fputs(text.c_str(), stdout);
    return 0;
}
