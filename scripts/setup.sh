# Shared set-up for scripts/test and scripts/run-demo: Debian packages and the
# CMake build. Sourced, not run.

LMX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
LMX_PACKAGES=(cmake ninja-build make g++ pkg-config qtbase5-dev libsqlite3-dev libtinyxml2-dev
              gsoap libgsoap-dev clang libclang-rt-14-dev clang-format qt5-image-formats-plugins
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

# lmx_configure DIR [cmake options...]: configures DIR (quick when nothing
# changed, and picks up new test folders) and sets LMX_BUILT to the folder
# configured. A folder configured before, by these scripts or by hand (a plain
# `cmake -S . -B build` makes Unix Makefiles), keeps its generator, its build
# type and its other settings, except those given here; a new one gets Ninja.
# A multi-configuration generator puts the programs in a folder per
# configuration, where neither the scripts nor the tests look for them: then
# the build goes to DIR-ninja beside it, and DIR is left as it is.
lmx_configure() {
    local dir=$1; shift
    LMX_BUILT=$LMX_ROOT/$dir
    local generator=(-G Ninja) cache=$LMX_BUILT/CMakeCache.txt
    if [ -f "$cache" ]; then
        generator=()
        if grep -q '^CMAKE_CONFIGURATION_TYPES:' "$cache"; then
            LMX_BUILT=$LMX_ROOT/$dir-ninja
            echo "$dir/ has a generator of many configurations: building in $dir-ninja/" >&2
            [ -f "$LMX_BUILT/CMakeCache.txt" ] || generator=(-G Ninja)
        fi
    fi
    cmake -S "$LMX_ROOT" -B "$LMX_BUILT" "${generator[@]}" "$@" >/dev/null
}

# lmx_build DIR [cmake options...]: configures as above, then builds
# incrementally.
lmx_build() {
    lmx_configure "$@"
    cmake --build "$LMX_BUILT" -j "$LMX_JOBS"
}

# lmx_fuzz_runtime: whether clang's fuzzer runtime is there (1 when not).
lmx_fuzz_runtime() {
    local runtime
    runtime="$(clang -print-resource-dir 2>/dev/null)/lib/linux/libclang_rt.fuzzer-$(uname -m).a"
    [ -f "$runtime" ] || { echo "clang's fuzzer runtime not found: $runtime" >&2; return 1; }
}

# lmx_build_fuzz [TARGET...]: configures build-fuzz with clang and builds the
# fuzz targets (all of them by default). Call it outside an if's condition,
# where bash ignores set -e, so that a failed build stops the caller; ask
# lmx_fuzz_runtime first.
lmx_build_fuzz() {
    lmx_fuzz_runtime
    CC=clang CXX=clang++ lmx_configure build-fuzz -DLMX_FUZZ=ON
    cmake --build "$LMX_BUILT" --target "${@:-fuzz_all}" -j "$LMX_JOBS"
}
