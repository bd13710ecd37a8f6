#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Idempotent: when everything is present it returns without touching apt.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config ninja-build ccache
  juce-modules-source libxxhash-dev libfftw3-dev
  libflac-dev libvorbis-dev libogg-dev
  # the Standalone's audio back ends
  libjack-jackd2-dev libasound2-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # hosts, references and tools used by tests and the render job
  xvfb lilv-utils jalv jackd2 libebur128-dev libsndfile1-dev xxhash
  python3 chromium
)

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
