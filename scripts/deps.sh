#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Ordovin needs to build (and with --tests, to
# check the formatting, build its Debian packages and run every test), when
# missing.
set -euo pipefail

packages=(
  g++ cmake git pkg-config libpcre2-dev
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libgl-dev
)
if [ "${1:-}" = --tests ]; then
  # The Windows shell code is checked by the cross compiler; the benchmark's
  # generator, run in a tiny test, is a Python script; the install test
  # validates the menu entry and the metainfo; the window's screenshot test
  # runs on a virtual X server; a session test formats a FAT image; a sync
  # test sends a signal at the copy's flush through strace; FAT through FUSE
  # is a file system without owners and permission bits; the search on a slow
  # share mounts slowfs, a FUSE file system built against libfuse3; a copy
  # several files at a time goes onto exFAT through FUSE; the trash is tried
  # on Btrfs subvolumes, and trash-cli and gio (through gvfs, on a session
  # bus) restore what it holds; the package test builds the Debian packages,
  # checks them with lintian and the units with systemd-analyze.
  packages+=(clang-format g++-mingw-w64-x86-64 python3 desktop-file-utils appstream xvfb xauth
    dosfstools strace fusefat fuse3 libfuse3-dev exfat-fuse exfatprogs btrfs-progs trash-cli
    libglib2.0-bin gvfs-daemons dbus-daemon dpkg-dev debhelper lintian systemd)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Run as root:"
  echo "  apt-get install -y ${missing[*]}"
  exit 1
fi
