#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages, only what is missing.
# As root it installs; otherwise it prints the one command to run and fails.
set -eu

need_pkgs=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

pkgs=(cmake ninja-build g++ make g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 wine32:i386
      xvfb xauth x11-utils xdotool imagemagick googletest libbenchmark-dev locales iconv-bin
      clang libclang-rt-14-dev time python3
      zip unzip  # the release archive and its test
      msitools wixl  # the installers: wixl makes them, msiinfo shows their tables
      manpages-ru uchardet enca  # the code-page guess's letter table and its benchmark
      cups printer-driver-cups-pdf libcups2:i386 poppler-utils)  # the print tests' own PDF queue
for p in "${pkgs[@]}"; do
  case "$p" in
    iconv-bin) command -v iconv >/dev/null || need_pkgs+=(libc-bin) ;;
    *) have "$p" || need_pkgs+=("$p") ;;
  esac
done

locale_missing=0
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' || locale_missing=1

if [ ${#need_pkgs[@]} -eq 0 ] && [ $locale_missing -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing: ${need_pkgs[*]} $([ $locale_missing -eq 1 ] && echo 'ru_RU.UTF-8 locale')" >&2
  echo "Run as root:" >&2
  echo "  sudo sh -c 'dpkg --add-architecture i386 && apt-get update && apt-get install -y ${need_pkgs[*]} locales && localedef -i ru_RU -f UTF-8 ru_RU.UTF-8'" >&2
  exit 1
fi

if [ ${#need_pkgs[@]} -gt 0 ]; then
  echo "setup: installing ${need_pkgs[*]}"
  dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need_pkgs[@]}" >/dev/null
fi
if [ $locale_missing -eq 1 ]; then
  echo "setup: generating ru_RU.UTF-8"
  localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
