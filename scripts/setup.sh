# Shared by scripts/run and scripts/test: install what is missing, then build.
# Sourced, not run.

VELMOT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELMOT_BUILD="$VELMOT_ROOT/build"

# What building and running the player needs (scripts/run)...
VELMOT_PACKAGES=(
  cmake make g++ pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-svg-dev libgl-dev libmpv-dev
  fonts-dejavu-core libgl1-mesa-dri
  xdg-utils desktop-file-utils shared-mime-info qt6-wayland qt6-translations-l10n ca-certificates
)
# ...and what the tests, the benchmarks and the package checks add (scripts/test).
VELMOT_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth ffmpeg fonts-droid-fallback
  dbus-daemon playerctl openbox x11-utils imagemagick xdotool
  pulseaudio pulseaudio-utils
  libglib2.0-bin appstream dpkg-dev weston openssl
)

# velmot_install_missing [PACKAGES…]: the packages named, besides VELMOT_PACKAGES.
velmot_install_missing() {
  local missing=() p
  for p in "${VELMOT_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "velmot needs these packages first:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q </dev/null
  apt-get install -y -q "${missing[@]}" </dev/null
}

# velmot_build [CMAKE OPTIONS…]: configures and builds in $VELMOT_BUILD.
velmot_build() {
  cmake -S "$VELMOT_ROOT" -B "$VELMOT_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$VELMOT_BUILD" -j "$(nproc)"
}
