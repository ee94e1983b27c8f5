# Debian packages the build and the tests need; sourced by the other scripts.
# Installs what is missing when run as root, otherwise says what to install.
coil_need_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null || {
      echo "could not install: ${missing[*]}" >&2; return 1; }
  else
    echo "missing packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}
COIL_BUILD_PACKAGES=(cmake g++ make pkg-config libncurses-dev libcairo2-dev libqpdf-dev fonts-dejavu-core)
COIL_TEST_PACKAGES=(libgtest-dev libvterm-dev clang clang-format clang-tidy libgmp-dev groff-base dpkg-dev
  poppler-utils gettext locales g++-mingw-w64-x86-64-posix googletest wine wine64 lintian devscripts git)
