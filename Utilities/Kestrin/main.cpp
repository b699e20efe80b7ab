// The waveform viewer program.
#include "Kestrin/JqEcgApp.h"

int main(int argc, char** argv)
{
    CJqEcgApp app;
    return AfxWinMain(argc, argv);
}
