#!/usr/bin/env bash
# Builds a plug-in and the render tool, installs the plug-in for the current user
# and runs the main job: a mix through the installed plug-in (Altivo unless
# --product names another), with loudness, sample peak, true peak, latency and
# render speed printed. The render is written beside the mix, "-rendered" added
# to its name. Altivo renders at a -1 dBTP ceiling; the others at their defaults.
#   bash tools/build-and-render.sh [--product Altivo|Tonalis|Percivo|Fervida] [mix.wav] [more orvane-render options]
# Without a file, a short demo mix is made first (build/demo-mix.wav). Paths are
# taken from the folder the script is run in. Exit status: orvane-render's
# (0 rendered, 1 failed, 2 refused), or the failed build step's.
set -euo pipefail
caller=$PWD
repository=$(cd "$(dirname "$0")/.." && pwd)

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
