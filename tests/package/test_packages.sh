#!/usr/bin/env bash
# The Debian packages as a player gets them (the package stage of
# scripts/test; root or sudo, as in CI): scripts/package builds them (lintian
# included), apt-get installs them, the installed game starts from / under
# Xvfb to its title menu, its desktop entry and AppStream file validate where
# they are installed; then the packages are removed and purged, and nothing
# of theirs may be left under /usr. The player's save folder is never touched.
#
#   bash tests/package/test_packages.sh [BUILD_DIR]
#
# BUILD_DIR (default build) is the test build: its install tests run against
# the installed game, and its project version is the one debian/changelog
# must package.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT="$PWD"
BUILD="$(cd "${1:-build}" && pwd)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(dorvane dorvane-data)
APT=(apt-get -y -q -o DPkg::Lock::Timeout=600)
export DEBIAN_FRONTEND=noninteractive

fail() {
  echo "package test: FAILED: $*" >&2
  exit 1
}
step_start=$(date +%s)
step() {
  local now
  now=$(date +%s)
  echo "package test: $1 ($((now - step_start)) s)"
  step_start=$now
}
installed() { dpkg-query -W -f '${db:Status-Abbrev}' "$1" 2> /dev/null | grep -q '^[ih]i'; }
known() { dpkg-query -W -f '${db:Status-Abbrev}' "$1" 2> /dev/null | grep -q '^.[^n]'; }

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")"
[ -n "$version" ] || fail "no project version in $BUILD/CMakeCache.txt (build first)"
cmake -DCHANGELOG="$ROOT/debian/changelog" -DVERSION="$version" -P tests/package/changelog_version.cmake

# A run that stopped half way may have left them installed.
for p in "${PACKAGES[@]}"; do
  if known "$p"; then
    echo "package test: $p is on the system from before; purging it first"
    $SUDO dpkg --purge "${PACKAGES[@]}" > /dev/null
    break
  fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/dorvane-package-test.XXXXXX")"
cleanup() {
  for p in "${PACKAGES[@]}"; do
    if known "$p"; then
      echo "package test: purging what the failed run installed"
      $SUDO dpkg --purge "${PACKAGES[@]}" > /dev/null || true
      break
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

bash scripts/package
step "packages built and checked by lintian"
debs=("$ROOT"/build-deb/dorvane_*.deb "$ROOT"/build-deb/dorvane-data_*.deb)
for deb in "${debs[@]}"; do [ -f "$deb" ] || fail "scripts/package did not leave $deb"; done
for deb in "${debs[@]}"; do
  v="$(dpkg-deb -f "$deb" Version)"
  [ "${v%-*}" = "$version" ] || fail "$(basename "$deb") is version $v, the project $version"
done

# What is there before: /usr, and the player's save folder (the real one
# and a scratch home's, which the package tools run with).
snapshot_usr() { find /usr -xdev -print 2> /dev/null | LC_ALL=C sort; }
snapshot_dir() { [ -d "$1" ] && (cd "$1" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort) || echo absent; }
snapshot_usr > "$work/usr-before"
player_saves="${XDG_DATA_HOME:-$HOME/.local/share}/dorvane"
snapshot_dir "$player_saves" > "$work/saves-before"
home="$work/home"
mkdir -p "$home/.local/share/dorvane"
printf '0123456789abcdef' > "$home/.local/share/dorvane/savedata.dat"
snapshot_dir "$home/.local/share/dorvane" > "$work/scratch-saves-before"
as_player=(env -u XDG_DATA_HOME HOME="$home")
# Every path the packages hold, and whether it was there before.
for deb in "${debs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||'; done |
  grep -v '^/$' | LC_ALL=C sort -u > "$work/packaged"
LC_ALL=C comm -23 "$work/packaged" "$work/usr-before" > "$work/packaged-new"

$SUDO "${as_player[@]}" "${APT[@]}" install "${debs[@]}"
for p in "${PACKAGES[@]}"; do installed "$p" || fail "$p is not installed"; done
step "installed with apt-get"
echo "package test: the installed files"
dpkg -L "${PACKAGES[@]}" | grep -v -e '/model/' -e '/image/' -e '/sound/'
echo "(and $(dpkg -L dorvane-data | grep -c -e '/model/.*\.' -e '/image/.*\.' -e '/sound/.*\.') files of models, pictures and sounds)"

# The installed game from / under Xvfb: the title menu and a how-to page (a
# picture of the installed data) on screen, the data the same files as the
# test build generated, the command line, and the desktop entry and
# AppStream file through desktop-file-validate and appstreamcli validate
# --no-net where they are installed.
cd /
env SDL_AUDIODRIVER=dummy DORVANE_TEST_PREFIX=/usr DORVANE_TEST_BINDIR=games DORVANE_TEST_DATADIR=share/games/dorvane \
  xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$BUILD/tests/install/install_tests" \
  --gtest_filter='InstalledGame.StartsFromTheRoot*:InstalledFiles.TheDataIsExactlyTheGeneratedSet:InstalledFiles.Icons*:InstalledFiles.DesktopEntry*:InstalledFiles.Metainfo*:InstalledProgram.CommandLine' ||
  fail "the installed game's tests"
cd "$ROOT"
# The packages' own tests (debian/tests, as autopkgtest runs them).
for t in version title-menu; do
  mkdir -p "$work/autopkgtest-$t"
  AUTOPKGTEST_TMP="$work/autopkgtest-$t" sh "debian/tests/$t" || fail "debian/tests/$t"
done
man --warnings -l /usr/share/man/man6/dorvane.6.gz > /dev/null 2> "$work/man.txt" || fail "man -l"
[ ! -s "$work/man.txt" ] || fail "the installed man page: $(cat "$work/man.txt")"
step "the installed game started, its files checked"

$SUDO "${as_player[@]}" "${APT[@]}" remove "${PACKAGES[@]}"
for p in "${PACKAGES[@]}"; do ! installed "$p" || fail "$p is still installed after apt-get remove"; done
# Packages without configuration files are gone from dpkg's list once
# removed; the purge then has nothing left to do, and says so.
$SUDO "${as_player[@]}" dpkg --purge "${PACKAGES[@]}"
for p in "${PACKAGES[@]}"; do ! known "$p" || fail "dpkg still knows $p after the purge"; done
step "removed and purged"

# Nothing of theirs is left: no path the packages brought, nothing named
# after the game, and nothing new under /usr that no package owns (the
# desktop's shared caches, which the triggers rebuild, aside).
left=""
while IFS= read -r p; do
  if [ -e "$p" ] || [ -L "$p" ]; then left+="$p"$'\n'; fi
done < "$work/packaged-new"
[ -z "$left" ] || fail "left after the purge: $left"
snapshot_usr > "$work/usr-after"
LC_ALL=C comm -13 "$work/usr-before" "$work/usr-after" > "$work/usr-new"
named="$(grep -i dorvane "$work/usr-new" || true)"
[ -z "$named" ] || fail "left under /usr after the purge: $named"
unowned=""
while IFS= read -r p; do
  case "$p" in */icon-theme.cache | */mimeinfo.cache | */__pycache__ | */__pycache__/*) continue ;; esac
  dpkg -S "$p" > /dev/null 2>&1 || unowned+="$p"$'\n'
done < "$work/usr-new"
[ -z "$unowned" ] || fail "new under /usr after the purge, of no package: $unowned"
snapshot_dir "$player_saves" > "$work/saves-after"
cmp -s "$work/saves-before" "$work/saves-after" || fail "the player's save folder $player_saves changed"
snapshot_dir "$home/.local/share/dorvane" > "$work/scratch-saves-after"
cmp -s "$work/scratch-saves-before" "$work/scratch-saves-after" || fail "the save folder of the home apt-get ran with changed"
echo "package test: nothing left under /usr; the save folders untouched"
