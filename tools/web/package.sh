#!/usr/bin/env bash
# Lays out the web version of the game as a folder of static files for any web
# server, each text file also compressed (.br, .gz) for servers that can send
# those as they are, and zips the folder: DIST_DIR/mcm-mcd-VERSION-web.zip.
# BUILD_DIR is the folder with the built mcm-mcd.js and mcm-mcd.wasm, or the
# build tree with them in app/. The last line printed is the folder.
# Each build gets an id, a hash of the folder's files: the page asks for its
# code as FILE?v=BUILD and the service worker keeps each build apart, so that
# a rebuild reaches every player at the next visit, even with the same version.
# MCM_WEB_QUICK=1 leaves out the compressed copies, for a folder to try out.
# Usage: tools/web/package.sh BUILD_DIR DIST_DIR VERSION
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "web package: $*" >&2; exit 1; }

[ $# -eq 3 ] || fail "usage: $0 BUILD_DIR DIST_DIR VERSION"
build=$1
dist=$2
version=$3
# The version goes into file names.
[[ $version =~ ^[0-9A-Za-z][0-9A-Za-z.+~-]*$ ]] || fail "version '$version': letters, digits and . + ~ - only"
[ -f "$build/mcm-mcd.wasm" ] || build=$build/app
for file in mcm-mcd.js mcm-mcd.wasm; do
    [ -f "$build/$file" ] || fail "no $file in $1 nor in $1/app"
done
for tool in brotli gzip zip; do
    command -v "$tool" >/dev/null || fail "$tool missing"
done

web=$top/packaging/web
name=mcm-mcd-$version-web
mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
folder=$dist/$name
rm -rf "$folder" "$dist/$name.zip"
mkdir -p "$folder/icons"

cp "$web/page.js" "$web/page.css" "$web/manifest.webmanifest" "$folder/"
cp "$web"/icons/*.png "$top/ui/pictures/hicolor/mcm-mcd-32.png" "$top/ui/pictures/mcm-mcd.svg" "$folder/icons/"
install -m 644 "$build/mcm-mcd.js" "$build/mcm-mcd.wasm" "$folder/"
wasm_bytes=$(stat -c %s "$folder/mcm-mcd.wasm")
sed "s/@WASM_BYTES@/$wasm_bytes/" "$web/index.html" >"$folder/index.html"

files() { (cd "$folder" && find . -type f ! -name sw.js -printf '%P\n' | LC_ALL=C sort); }

# The build: every file as laid out (the page still without its build), and
# the worker's code.
build_id=$( { (cd "$folder" && files | xargs -d '\n' sha256sum); sha256sum <"$web/sw.js"; } |
    sha256sum | cut -c1-12)
sed -i "s/@BUILD@/$build_id/g" "$folder/index.html"

# The worker keeps every file, each under the address the page asks for it
# (its code and the game's with the build), with the hash a browser checks
# (Subresource Integrity): a file replaced meanwhile never joins the build.
integrity() {
    local hex
    hex=$(sha256sum <"$folder/$1" | cut -d' ' -f1)
    printf 'sha256-%s' "$(printf "$(sed 's/../\\x&/g' <<<"$hex")" | base64 -w0)"
}
list=
while IFS= read -r file; do
    case $file in
        *.js | *.css | *.wasm) address="$file?v=$build_id" ;;
        *) address=$file ;;
    esac
    list+="${list:+, }['$address', '$(integrity "$file")']"
done < <(files)
sed -e "s/@BUILD@/$build_id/" -e "s|^const FILES = \[\];|const FILES = [$list];|" "$web/sw.js" >"$folder/sw.js"
grep -q "^const FILES = \[\['" "$folder/sw.js" || fail "sw.js: no file list written"

if [ "${MCM_WEB_QUICK:-0}" != 1 ]; then
    find "$folder" -type f \( -name '*.wasm' -o -name '*.js' -o -name '*.html' -o -name '*.css' \
        -o -name '*.webmanifest' -o -name '*.svg' \) -print0 |
        while IFS= read -r -d '' file; do
            brotli -q 11 -f -o "$file.br" "$file"
            gzip -9 -n -c "$file" >"$file.gz"
            for copy in "$file.br" "$file.gz"; do
                [ "$(stat -c %s "$copy")" -lt "$(stat -c %s "$file")" ] || rm "$copy"
            done
        done
fi

(cd "$dist" && TZ=UTC zip -q -r -X "$name.zip" "$name")
echo "$folder"
