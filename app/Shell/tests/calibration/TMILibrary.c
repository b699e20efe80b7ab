/* A display-calibration library that answers ready; loading it anywhere but from the
   program's folder is the fault the tests look for. */
int MISDInitialize(void) { return 0; }
