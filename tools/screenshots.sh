#!/bin/sh
# Pictures of every window in every skin at 1920 x 1080 and 1280 x 1024, each size under its
# own virtual X server: build/screenshots/<size>/<skin>/<window>.png unless a folder is given.
#   tools/screenshots.sh [build folder] [output folder]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
cmake --build "$build" --target shelvio_screenshots
status=0
for size in 1920x1080 1280x1024; do
    xvfb-run -a -s "-screen 0 ${size}x24" \
        "$build/tools/shelvio_screenshots" --out "$out/$size" || status=1
done
exit $status
