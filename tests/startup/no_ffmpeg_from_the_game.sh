#!/usr/bin/env bash
# FFmpeg's libraries come with the movie decoder module, which the front end loads when a movie
# plays: neither frontkor nor a library it needs names one, and a start from the game reaches the
# main menu without them in the process. The module beside the program carries them and its entry.
# Likewise libmosquitto, with the libssl and libcrypto it brings: korsupport loads it when the
# internet game list is first used, so neither frontkor nor korsupport names it and a start from
# the game does not map it.
# SDL_mixer and the libraries it needs are loaded by the first sound in the same way: a start
# from the game reaches the main menu without them as well.
# ENet, miniupnpc and libnatpmp come with the first session (korsupport loads them), so neither
# library names them and a start from the game does not map them. SDL_ttf is loaded with the
# first font: no library the program needs names it (the logo's first picture draws no text); the
# main menu's version label does load it.
#   no_ffmpeg_from_the_game.sh INSTALLATION RETURN_RECORD_TOOL
set -euo pipefail
install_dir="${1:?the installation folder}"
return_record="${2:?the tool that leaves a return record}"
ffmpeg_libraries='lib(avcodec|avformat|avutil|swscale|swresample)\.so'
broker_library='libmosquitto\.so'

fail() {
  echo "$1"
  exit 1
}

mixer_libraries='lib(SDL2_mixer|fluidsynth)[-.]'
session_libraries='lib(enet|miniupnpc|natpmp)\.so'
text_libraries='lib(SDL2_ttf|freetype|harfbuzz)[-.]'
if ldd "$install_dir/frontkor" | grep -E "$ffmpeg_libraries"; then fail "frontkor needs FFmpeg's libraries to start"; fi
if ldd "$install_dir/frontkor" | grep -E "$broker_library"; then fail "frontkor needs libmosquitto to start"; fi
if ldd "$install_dir/frontkor" | grep -E "$mixer_libraries"; then fail "frontkor needs SDL_mixer to start"; fi
if ldd "$install_dir/frontkor" | grep -E "$session_libraries"; then fail "frontkor needs the session libraries to start"; fi
if ldd "$install_dir/frontkor" | grep -E "$text_libraries"; then fail "frontkor needs SDL_ttf to start"; fi
module="$install_dir/libaltavex_movie_decoder.so"
readelf -d "$module" | grep -q 'NEEDED.*libavcodec' || fail "the decoder module does not carry the decoder"
nm -D --defined-only "$module" | grep -q ' altavex_open_decoded_movie_v2$' || fail "the decoder module has no entry"

# A start from the game, headless, on a copy of the installation with the log on.
work="$(mktemp -d)"
app=""
cleanup() {
  [ -n "$app" ] && kill -KILL "$app" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$install_dir" "$work/install"
cd "$work/install"
sed -i 's/^log=.*/log=true/' frontkor.ini
grep -q '^log=true' frontkor.ini || fail "frontkor.ini has no log setting to turn on"
export ALTAVEX_HOME="$work/install" ALTAVEX_RETURN_RECORD="$work/return.rec" SDL_VIDEODRIVER=offscreen \
  SDL_AUDIODRIVER=dummy
"$return_record"
./frontkor fromgame >"$work/output" 2>&1 &
app=$!
for _ in $(seq 600); do
  grep -q "going to... MAIN MENU" frontend.log 2>/dev/null && break
  kill -0 "$app" 2>/dev/null || { cat "$work/output"; fail "the front end ended before the main menu"; }
  sleep 0.05
done
grep -q "going to... MAIN MENU" frontend.log || fail "the main menu was not reached in 30 s"
if grep -E "$ffmpeg_libraries" "/proc/$app/maps"; then fail "FFmpeg was loaded on the way to the main menu"; fi
if grep -E "$broker_library" "/proc/$app/maps"; then fail "libmosquitto was loaded on the way to the main menu"; fi
if grep -E "$mixer_libraries" "/proc/$app/maps"; then fail "SDL_mixer was loaded on the way to the main menu"; fi
if grep -E "$session_libraries" "/proc/$app/maps"; then fail "a session library was loaded on the way to the main menu"; fi
echo "no FFmpeg, no libmosquitto, no SDL_mixer and no session library on a start from the game: ok"
