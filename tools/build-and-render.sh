#!/usr/bin/env bash
# Builds a plug-in and the render tool, installs the plug-in for the current user
# and runs the main job: a mix through the installed plug-in (Altivo unless
# --product names another), with loudness, sample peak, true peak, latency and
# render speed printed. The render is written beside the mix, "-rendered" added
# to its name. Altivo renders at a -1 dBTP ceiling; the others at their defaults.
#   bash tools/build-and-render.sh [--product Altivo|Tonalis|Percivo|Fervida] [mix.wav] [more orvane-render options]
#   bash tools/build-and-render.sh --help
# Without a file, a short demo mix is made first (build/demo-mix.wav). Paths are
# taken from the folder the script is run in. Exit status: orvane-render's
# (0 rendered, 1 failed, 2 refused), 1 for an input that cannot be read and 2
# for a bad --product (both found before anything is built), or the failed
# build step's.
set -euo pipefail
caller=$PWD
repository=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    cat <<'TEXT'
usage: bash tools/build-and-render.sh [--product Altivo|Tonalis|Percivo|Fervida] [mix.wav] [orvane-render options]

Builds the plug-in (Altivo unless --product names another) and the render tool,
installs the plug-in for the current user and renders the mix through it, printing
loudness, sample peak, true peak, latency and render speed. The render goes beside
the mix, "-rendered" added to its name. Without a file a 20 s demo mix is made
(build/demo-mix.wav) and rendered. --product comes first, the file next; the
options after the file go to orvane-render (build/tools/orvane-render --help lists
them). Paths are taken from the folder the script is run in.

Exit status: orvane-render's (0 rendered, 1 failed, 2 refused), 1 for an input
that cannot be read, 2 for a bad --product, or the failed build step's.
TEXT
}

if [ $# -gt 0 ] && { [ "$1" = --help ] || [ "$1" = -h ]; }; then
    usage
    exit 0
fi

product=Altivo
if [ $# -gt 0 ] && [ "$1" = --product ]; then
    [ $# -ge 2 ] || { echo "--product takes Altivo, Tonalis, Percivo or Fervida" >&2; exit 2; }
    case "${2,,}" in
      altivo) product=Altivo ;;
      tonalis) product=Tonalis ;;
      percivo) product=Percivo ;;
      fervida) product=Fervida ;;
      *) echo "--product takes Altivo, Tonalis, Percivo or Fervida, not \"$2\"" >&2; exit 2 ;;
    esac
    shift 2
fi

# The arguments are checked before the build, which takes minutes.
for argument in "$@"; do
    case "$argument" in
      --product|--product=*)
        echo "build-and-render.sh: --product must come first, before the file and the options:" >&2
        echo "  bash tools/build-and-render.sh --product <Altivo|Tonalis|Percivo|Fervida> [mix.wav] [options]" >&2
        exit 2 ;;
      --help|-h)
        usage
        exit 0 ;;
    esac
done
if [ $# -gt 0 ] && [[ "$1" != --* ]]; then
    if [ ! -e "$1" ]; then
        echo "build-and-render.sh: cannot read $1: there is no such file (paths are taken from $caller); nothing was built" >&2
        exit 1
    elif [ -d "$1" ]; then
        echo "build-and-render.sh: $1 is a folder: name a WAV or AIFF file in it; nothing was built" >&2
        exit 1
    elif [ ! -r "$1" ]; then
        echo "build-and-render.sh: cannot read $1: you may not read it; nothing was built" >&2
        exit 1
    fi
fi

cd "$repository"
bash tools/install-deps.sh render

# Only what rendering needs: the tests and benchmarks are tools/build-and-test.sh's.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCHMARKS=OFF
cmake --build build -j "$(nproc)" --target orvane-render "${product}_VST3" "${product}_LV2"
# Only the chosen product goes to the plug-in folders, whatever else build/ holds.
cmake --install build --component "$product"

if [ $# -gt 0 ] && [[ "$1" != --* ]]; then
    input=("$1")
    shift
else
    # The demo mix is this script's own file: a new one replaces the last.
    input=(--demo "$repository/build/demo-mix.wav" --force)
fi

settings=()
if [ "$product" = Altivo ]; then
    settings=(--set ceiling2=-1 --set truepeak=On)
fi

cd "$caller"
exec "$repository/build/tools/orvane-render" --plugin "$HOME/.vst3/$product.vst3" "${input[@]}" "${settings[@]}" "$@"
