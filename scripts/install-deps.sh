#!/usr/bin/env bash
# Installs, from Debian's packages, whatever is missing: what the build needs (Qt 6 with its SVG
# and Charts modules, FLINT for the polynomial algebra, Graphviz for the diagrams, libSBML for the
# SBML forms, GSL for fitting velocities to initial rates), and with --tests also what the tests
# and benchmarks need (clang for the sanitizers and the fuzzer, clang-format, GNU Octave, Debian's python3 with NumPy, SymPy and libSBML, a TeX
# engine, Xvfb and the Openbox window manager for the window's tests under a real window manager,
# R for the fits' comparison with its nls).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev
  libflint-dev libgraphviz-dev libsbml5-dev
  fonts-dejavu-core
  libgsl-dev
)
if [ "${1:-}" = --tests ]; then
  packages+=(clang clang-format libclang-rt-14-dev octave time python3 python3-numpy python3-sympy
    python3-sbml5 texlive-latex-base xvfb openbox)
  packages+=(r-base-core)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
# Another apt-get (an unattended upgrade, say) may hold the package lock: wait for it, up to ten
# minutes, instead of failing at once.
lock_wait=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${lock_wait[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock_wait[@]}" install -y -qq \
  --no-install-recommends "${missing[@]}"
