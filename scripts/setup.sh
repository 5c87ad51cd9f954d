# Shared by scripts/run-app and scripts/run-tests: installs the Debian 12 packages the
# build needs when any is missing, and configures and builds a tree. Sourced, not run.

set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Everything the program, its tests and its build need, by Debian package name.
PACKAGES=(
    git ca-certificates g++ cmake ninja-build pkg-config ccache
    qt6-base-dev libgl-dev zlib1g-dev libcurl4-openssl-dev libzint-dev libfmt-dev libsodium-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    fontconfig fonts-liberation2 fonts-ocr-a fonts-dejavu-core poppler-utils libzxing-dev
    python3 python3-openssl python3-pyftpdlib openssl
    xvfb libxcb1-dev
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Installing packages needs root: run this as root or install sudo." >&2
        exit 1
    fi
}

install_missing_packages() {
    local missing=()
    local pkg
    for pkg in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return
    fi
    echo "Installing: ${missing[*]}"
    local log
    log="$(mktemp)"
    if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >"$log" 2>&1 ||
        ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >>"$log" 2>&1; then
        cat "$log" >&2
        echo "Installing the packages failed (see above)." >&2
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
}

# configure_and_build <build dir> <cmake args...>
configure_and_build() {
    local dir="$1"
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
    fi
    cmake --build "$dir" --parallel "$(nproc)"
}
