// The EKG viewer program.
#include "Corveth/KestrinApp.h"

int main(int argc, char** argv)
{
    CKestrinApp app;
    return AfxWinMain(argc, argv);
}
