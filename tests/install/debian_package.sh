#!/usr/bin/env bash
# The Debian package CPack makes of the build: it holds the programs in /usr/games, the support
# library and the decoder module in /usr/lib/altavex, the data in /usr/share/altavex, the desktop
# entry, its icons and the AppStream file, each valid; its dependencies name the libraries that
# are loaded when first needed; and lintian finds no error in it.
#   debian_package.sh BUILD_DIR
set -euo pipefail
build_dir="${1:?the build folder}"
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$1"
  exit 1
}

(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack made no package"; }
deb="$(ls "$work"/altavex_*.deb)"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for file in /usr/games/frontkor /usr/games/korvane /usr/lib/altavex/libkorsupport.so \
            /usr/lib/altavex/libaltavex_movie_decoder.so /usr/lib/altavex/listing_guard.so \
            /usr/share/altavex/directory/mosquitto.conf /usr/share/altavex/support.ini \
            /usr/share/altavex/frontkor.ini /usr/share/altavex/controls.ini /usr/share/altavex/res/front.eng \
            /usr/share/altavex/missions/dover_patrol.msn /usr/share/altavex/movies/ \
            /usr/share/applications/org.altavex.Altavex.desktop /usr/share/metainfo/org.altavex.Altavex.metainfo.xml \
            /usr/share/icons/hicolor/48x48/apps/org.altavex.Altavex.png \
            /usr/share/icons/hicolor/256x256/apps/org.altavex.Altavex.png /usr/share/doc/altavex/copyright; do
  grep -qxF "$file" "$work/contents" || fail "the package lacks $file"
done
# Nothing a player writes, and nothing of the build's own tree.
if grep -E '(frontend\.log|\.rec|/portable)$|/build/' "$work/contents"; then fail "the package holds the files above"; fi

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libenet7 libavcodec; do
  grep -q "$library" <<<"$depends" || fail "Depends does not name $library: $depends"
done

mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
desktop-file-validate "$work/tree/usr/share/applications/org.altavex.Altavex.desktop" ||
  fail "the desktop entry is not valid"
appstreamcli validate --no-net "$work/tree/usr/share/metainfo/org.altavex.Altavex.metainfo.xml" ||
  fail "the AppStream file is not valid"
[ "$(readlink -f "$work/tree/usr/share/altavex/directory/listing_guard.so")" = "$work/tree/usr/lib/altavex/listing_guard.so" ] ||
  fail "the broker's folder does not name its plugin in /usr/lib/altavex"
file_type="$(od -An -c -N 4 "$work/tree/usr/share/icons/hicolor/256x256/apps/org.altavex.Altavex.png" | tr -d ' ')"
[ "$file_type" = "211PNG" ] || fail "the 256 px icon is not a PNG"

lintian --fail-on error --allow-root --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian found errors"; }
cat "$work/lintian.log"
echo "Debian package: ok"
