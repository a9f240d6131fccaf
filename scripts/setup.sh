#!/usr/bin/env bash
# Installs what building and testing Tabulon 3 needs on Debian 12, only where missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build ccache pkg-config zlib1g-dev lld
      qtbase5-dev qtbase5-dev-tools qttools5-dev-tools libqt5svg5-dev
      qt5-image-formats-plugins
      fonts-liberation2 fonts-dejavu-core fonts-stix locales xvfb xauth)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The locale tests run in German and French (decimal comma), Egyptian Arabic and Persian
# (digits and decimal mark of their own) and Turkish (a dotted capital I): each is made
# where missing.
for entry in "de_DE.UTF-8 UTF-8" "fr_FR.UTF-8 UTF-8" "ar_EG.UTF-8 UTF-8" "fa_IR UTF-8" "tr_TR.UTF-8 UTF-8"; do
  name=${entry%% *}                                      # as LANG names it
  listed=$(echo "$name" | sed 's/[.]UTF-8$/.utf-\\?8/')   # as locale -a lists it
  if ! locale -a 2>/dev/null | grep -qi "^${listed}$"; then
    if [ -f /etc/locale.gen ]; then
      $SUDO sed -i "s/^# *${entry}\$/${entry}/" /etc/locale.gen
      grep -q "^${entry}\$" /etc/locale.gen || echo "${entry}" | $SUDO tee -a /etc/locale.gen >/dev/null
      made=1
    fi
  fi
done
if [ -n "${made:-}" ]; then
  $SUDO locale-gen >/dev/null
fi
