#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  nlohmann-json3-dev libsqlite3-dev zlib1g-dev libsodium-dev libglm-dev libcli11-dev libbullet-dev libtinygltf-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  librecast-dev
  libclang-rt-14-dev
  libpng-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core fonts-noto-core
  xvfb desktop-file-utils appstream dpkg-dev python3
  libepoxy-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
