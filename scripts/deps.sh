# Installs the Debian packages the build, the tests and the program need,
# when any is missing. Sourced by test.sh and run.sh.
RZ_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libfmt-dev nlohmann-json3-dev
  libtirpc-dev rpcsvc-proto rpcbind
  googletest libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-charts-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
)

rz_install_dependencies() {
  local missing=()
  local pkg
  for pkg in "${RZ_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

rz_start_rpcbind() {
  if command -v rpcinfo >/dev/null 2>&1 && rpcinfo -p 127.0.0.1 >/dev/null 2>&1; then
    return 0
  fi
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo rpcbind -w 2>/dev/null || $sudo rpcbind 2>/dev/null || echo "warning: rpcbind could not be started"
}

rz_build() {
  local build_dir=$1
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build_dir" -j"$(nproc)"
}
