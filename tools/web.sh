#!/usr/bin/env bash
# The game for the browser, built and tested on Debian: installs what it
# needs, builds (once, cached) a static Qt for WebAssembly, cross-builds the
# game and every test suite, runs every suite in headless Chromium, plays the
# game in Chromium and in WebKit, and leaves in dist/ the folder of static
# files that any web server can serve, and its zip.
# Besides the packages it installs, tools/cross-qt.sh may add a deb-src entry,
# /etc/apt/sources.list.d/mcm-mcd-src.sources (or .list).
# Usage: tools/web.sh [--serve]
#   --serve  serves the folder of the last build on localhost, for trying it
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
here="$top/tools/web"
. "$top/tools/common.sh"

version=$(sed -n 's/^project(mcm-mcd VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
site="$top/dist/mcm-mcd-$version-web"
case "${1:-}" in
    --serve)
        [ -f "$site/index.html" ] || { echo "no build yet: run tools/web.sh first" >&2; exit 1; }
        exec python3 "$here/serve.py" "$site" ;;
    "") ;;
    *) echo "usage: tools/web.sh [--serve]" >&2; exit 2 ;;
esac

ensure_packages cmake ninja-build emscripten nodejs binaryen brotli zip fonts-liberation python3-fonttools \
                qt6-translations-l10n chromium chromium-driver webkit2gtk-driver python3-selenium \
                xvfb xauth gcc libc6-dev
qt=$(bash "$top/tools/cross-qt.sh" web | tail -1)
. "$here/emsdk.sh"
build="$top/build-web"
forget_other_qt "$build" "$qt"

# Each suite runs in headless Chromium (Debian's python3 has Selenium).
"$qt/bin/qt-cmake" -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/python3;$here/run-suite.py" >/dev/null
cmake --build "$build" --parallel "${MCM_JOBS:-2}"

echo "running every suite in headless Chromium"
ctest --test-dir "$build" --output-on-failure --timeout 300 -j"${MCM_JOBS:-2}"

bash "$here/package.sh" "$build" "$top/dist" "$version" >/dev/null

echo "playing in Chromium and in WebKit"
shots="$build/screenshots"
mkdir -p "$shots"
python3 "$here/serve.py" "$site" 0 > "$build/serve.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 50); do
    address=$(grep -o 'http://[^ ]*' "$build/serve.log" | head -1) && [ -n "$address" ] && break
    sleep 0.1
done
/usr/bin/python3 "$top/tests/web/play.py" "$address" chromium "$shots"
# In WebKit, a signal spoils errno on the page's main thread at the worst
# moment every time, not only now and then on a busy machine.
gcc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$build/suspend_signal.so" "$top/tests/web/suspend_signal.c" -ldl
rm -f "$build/suspend_signal.loaded"
LD_PRELOAD="$build/suspend_signal.so" SUSPEND_SIGNAL_LOADED="$build/suspend_signal.loaded" \
    xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 "$top/tests/web/play.py" "$address" webkit "$shots"
[ -e "$build/suspend_signal.loaded" ] || { echo "WebKit's page process ran without suspend_signal.so" >&2; exit 1; }
/usr/bin/python3 "$top/tests/web/deploy.py" "$site" "$build/deploy"
ls -l "$top/dist/mcm-mcd-$version-web.zip"
