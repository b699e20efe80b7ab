// The heavy ECGs' peak memory: the one read a run of the program started again makes, and the
// figures of the run.
#pragma once

// True when the arguments ask for the one read; status is then the program's exit status.
bool RunHeavyEcgPeakChild(int argc, char** argv, int& status);

// One line per heavy ECG measured: the waveform viewer's peak beside dcmdump's.
void PrintHeavyEcgPeaks();
