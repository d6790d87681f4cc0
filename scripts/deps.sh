#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Ordovin needs to build (and with --tests, to
# check the formatting, build its Debian packages and run every test; with
# --windows, to build for Windows, test under Wine and package; with
# --screenshot, to take a picture of a window), when missing.
set -euo pipefail

packages=(
  g++ cmake git pkg-config libpcre2-dev
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libgl-dev
)
tests=0 windows=0 screenshot=0
for arg in "$@"; do
  case $arg in
  --tests) tests=1 ;;
  --windows) windows=1 ;;
  --screenshot) screenshot=1 ;;
  *) echo "usage: $0 [--tests] [--windows] [--screenshot]" >&2; exit 2 ;;
  esac
done
if [ "$tests" = 1 ]; then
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
if [ "$windows" = 1 ]; then
  # The cross compiler with posix threads (std::thread), Ninja for the
  # toolkit's CMake packages, Wine (64-bit alone) to run the programs and
  # tests, NSIS and zip for the installer and the folder, a virtual X server
  # and a key press for the installed window.
  packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools ninja-build wine64 wine nsis zip xz-utils
    xvfb xauth xdotool locales)
fi
if [ "$screenshot" = 1 ]; then
  packages+=(xvfb xauth imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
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
fi

# The Windows tests run on a German Windows: Wine takes its locale from the
# build machine's, which must exist (file names outside ASCII too).
if [ "$windows" = 1 ] && ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
  if [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen >/dev/null
  else
    echo "The locale de_DE.UTF-8 is missing. Run as root: locale-gen de_DE.UTF-8"
    exit 1
  fi
fi
