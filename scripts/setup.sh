# Shared set-up for scripts/test and scripts/run-demo: Debian packages and the
# CMake build. Sourced, not run.

LMX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
LMX_PACKAGES=(cmake ninja-build g++ pkg-config qtbase5-dev libsqlite3-dev libtinyxml2-dev
              gsoap libgsoap-dev clang libclang-rt-14-dev qt5-image-formats-plugins
              xvfb libx11-dev libxdamage-dev)
LMX_JOBS=$(nproc 2>/dev/null || echo 4)

# Installs the Debian packages that are missing; apt-get update runs once, and
# only when something has to be installed.
lmx_ensure_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# lmx_build DIR [cmake options...]: configures (quick when nothing changed, and
# picks up new test folders), then builds incrementally.
lmx_build() {
    local dir=$1; shift
    cmake -S "$LMX_ROOT" -B "$LMX_ROOT/$dir" -G Ninja "$@" >/dev/null
    cmake --build "$LMX_ROOT/$dir" -j "$LMX_JOBS"
}

# lmx_build_fuzz [TARGET...]: configures build-fuzz with clang and builds the
# fuzz targets (all of them by default); 1 when clang's fuzzer runtime is
# missing.
lmx_build_fuzz() {
    local runtime
    runtime="$(clang -print-resource-dir 2>/dev/null)/lib/linux/libclang_rt.fuzzer-$(uname -m).a"
    [ -f "$runtime" ] || { echo "clang's fuzzer runtime not found: $runtime" >&2; return 1; }
    CC=clang CXX=clang++ cmake -S "$LMX_ROOT" -B "$LMX_ROOT/build-fuzz" -G Ninja -DLMX_FUZZ=ON >/dev/null
    cmake --build "$LMX_ROOT/build-fuzz" --target "${@:-fuzz_all}" -j "$LMX_JOBS"
}
