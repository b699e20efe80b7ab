#!/bin/sh
# The threaded progress dialog, its job and worker thread and their tests built with
# ThreadSanitizer into a build folder of their own, linked against a plain build's libraries,
# and run: quicker than the whole sanitizer build of scripts/test --tsan. The libraries' code
# runs uninstrumented, their locks seen through the sanitizer's interceptors; what Qt's own code
# touches is left out (qt.supp).
# usage: run_threaded_progress.sh [plain build folder (build)] [out folder (build-tsan-progress)]
set -e
SRC=$(cd "$(dirname "$0")/../../../.." && pwd)
PLAIN=$(cd "${1:-$SRC/build}" && pwd)
OUT=${2:-$SRC/build-tsan-progress}
mkdir -p "$OUT/tmp"
OUT=$(cd "$OUT" && pwd)
FLAGS="-O1 -g -fsanitize=thread -fPIE -std=c++20 -DGTEST_HAS_PTHREAD=1 -DNDEBUG"
for dir in . platform dicom dicomtools gui Ctrl api annotools tools3d; do FLAGS="$FLAGS -I$SRC/$dir"; done
for f in VDlgThreadedProgress VProgressJob VProgressThread tests/ThreadedProgressTest; do
    c++ $FLAGS -DPELIDOR_TEST_DATA="\"$SRC/viewer/workflow/tests/data\"" -DPELIDOR_TEST_TMP="\"$OUT/tmp\"" \
        -c "$SRC/viewer/workflow/$f.cpp" -o "$OUT/$(basename $f).o" &
done
wait
# The plain test program's own link line, with these objects in place of its own.
LINK=$(ninja -C "$PLAIN" -t commands Halvex_workflow_tests | grep -- "-o viewer/Halvex_workflow_tests " |
       sed -e 's/^: && //' -e 's/ && :$//' -e 's| viewer/CMakeFiles/Halvex_workflow_tests.dir/[^ ]*||g' \
           -e "s| -o viewer/Halvex_workflow_tests | -o $OUT/threaded_progress_tsan |" -e 's/ -O2 / -fsanitize=thread /')
(cd "$PLAIN" && eval "$LINK $OUT/*.o")
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$SRC/viewer/workflow/tests/tsan/qt.supp" \
    "$OUT/threaded_progress_tsan" --gtest_repeat="${REPEAT:-3}"
