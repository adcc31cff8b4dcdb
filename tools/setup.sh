#!/usr/bin/env bash
# Installs the Debian packages Zumvo needs to build, run and test, and only those that are missing.
# Usage: tools/setup.sh [build|run|test]...   (no argument: everything)
set -euo pipefail

build_packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libcairo2-dev libpango1.0-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libpolyclipping-dev libgtest-dev libgmock-dev
  libbenchmark-dev zlib1g-dev libx11-dev)
run_packages=(gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-pulseaudio timgm6mb-soundfont fonts-dejavu-core xfonts-base)
test_packages=(doxygen xvfb x11-utils xdotool imagemagick sox lame opus-tools pulseaudio openbox xterm clang clang-format
  librsvg2-bin nodejs npm libgl1-mesa-dri libglx-mesa0)

wanted=()
if [ "$#" -eq 0 ]; then set -- build run test; fi
for group in "$@"; do
  case "$group" in
    build) wanted+=("${build_packages[@]}") ;;
    run) wanted+=("${run_packages[@]}") ;;
    test) wanted+=("${test_packages[@]}") ;;
    *) echo "setup: unknown group '$group' (build, run or test)" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$package")
  fi
done
# node and npm may come from outside Debian's packages; a working command is enough.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for package in "${missing[@]}"; do
    case "$package" in nodejs|npm) ;; *) filtered+=("$package") ;; esac
  done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if [ "${#missing[@]}" -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

run_as_root=()
if [ "$(id -u)" -ne 0 ]; then run_as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: running: ${run_as_root[*]+${run_as_root[*]} }apt-get update"
"${run_as_root[@]+"${run_as_root[@]}"}" apt-get update -qq
echo "setup: running: ${run_as_root[*]+${run_as_root[*]} }apt-get install -y --no-install-recommends ${missing[*]}"
"${run_as_root[@]+"${run_as_root[@]}"}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
