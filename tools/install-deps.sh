#!/usr/bin/env bash
# Installs the Debian packages the project needs.
#   bash tools/install-deps.sh render   what building the plug-ins and rendering needs
#   bash tools/install-deps.sh          everything: also the tests, benchmarks and their tools
# Idempotent: when everything is present it returns without touching apt. Otherwise
# it needs root, or a user who may use sudo (it calls apt-get through sudo then).
set -euo pipefail

# Building the plug-ins and the render tool (juce-modules-source brings JUCE's own
# X11, ALSA, curl, font and image development packages with it).
render_packages=(
  cmake g++ make pkg-config ninja-build ccache
  juce-modules-source libxxhash-dev libfftw3-dev
  # the Standalone's audio back ends (JACK, ALSA)
  libjack-jackd2-dev libasound2-dev
  libebur128-dev
  # the editors' embedded fonts, built from these at build time
  fonts-lato fonts-liberation python3-fonttools
  # libry's embedded symbol glyphs
  fonts-symbola
)

# The tests and benchmarks, the real hosts and reference tools they run.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
  xvfb lilv-utils jalv jackd2 libsndfile1-dev xxhash sox
  # the editor-cost tool synthesises clicks through the X test extension
  libxtst-dev
  python3 python3-numpy python3-scipy chromium xauth
  # peers the tests and benchmarks compare with, run as black boxes
  calf-plugins lsp-plugins-lv2
  # the instruction-count scripts' callgrind, and its client requests for counts per block
  valgrind
)

case "${1:-all}" in
  render) packages=("${render_packages[@]}") ;;
  all) packages=("${render_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [render]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
