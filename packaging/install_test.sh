#!/bin/sh
# Installs the built program the two ways a user does, and runs what was
# installed:
#   1. cmake --install into a temporary prefix: exactly bin/scengen, the
#      helper programs libexec/scengen/scengen-import and scengen-watch,
#      share/man/man1/scengen.1 and the three format pages in man5; the
#      program runs the carried scenario into a folder, silently, and writes
#      the six files byte for byte as pinned below; `scengen import` finds
#      its helper and writes the example's line text; --version names this
#      version and a commit of this checkout;
#   2. cpack -G DEB, then dpkg -i into a temporary root: the same files
#      under /usr, the dependencies computed from what the program links
#      (libc6, libgcc-s1, libgeographiclib23, libstdc++6,
#      libxml2 and nothing else),
#      and the program runs.
# The manual page renders without a warning from groff -man -ww.
#
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION CMAKE CPACK
#
# The digests are test/golden/carried_run.sha256, which the golden test
# reads too; it says how to re-pin them.
set -eu
export LC_ALL=C
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) version=$3 cmake=$4 cpack=$5

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
expect_eq() {  # what, got, expected
  [ "$2" = "$3" ] || fail "$1: got [$2], expected [$3]"
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/scengen-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# The carried run's six files, by name.
pinned=$(cat "$source/test/golden/carried_run.sha256")

# Runs the installed program at $1 on the carried scenario and checks it.
check_program() {
  exe=$1 where=$2
  out="$tmp/run-$where"
  if ! "$exe" --out "$out" >"$tmp/stdout" 2>"$tmp/stderr"; then
    fail "$where: the carried run failed: $(cat "$tmp/stderr")"
    return
  fi
  expect_eq "$where: the run's stdout" "$(cat "$tmp/stdout")" ""
  expect_eq "$where: the run's stderr" "$(cat "$tmp/stderr")" ""
  expect_eq "$where: the files of the run" "$(cd "$out" && sha256sum -- * | sort -k 2)" "$pinned"

  # A subcommand in a helper program of its own.
  if ! "$exe" import "$source/docs/examples/Pievelunga.gpx" --out "$tmp/import-$where" \
    >"$tmp/stdout" 2>"$tmp/stderr"; then
    fail "$where: scengen import failed: $(cat "$tmp/stderr")"
  fi
  [ -s "$tmp/import-$where/Pievelunga_linea.txt" ] || fail "$where: scengen import wrote no line text"

  # The version, then the commit the program was built from, which is one
  # of this checkout's (HEAD may have moved on since the build).
  got=$("$exe" --version)
  hash=$(printf '%s\n' "$got" | sed -n "s/^scengen $version (\([0-9a-f]\{7,\}\))\$/\1/p")
  if [ -z "$hash" ]; then
    expect_eq "$where: --version" "$got" "scengen $version"
    if [ -e "$source/.git" ] && git -C "$source" rev-parse HEAD >/dev/null 2>&1; then
      fail "$where: --version names no commit, and the program was built from a git checkout"
    fi
  elif git -C "$source" rev-parse HEAD >/dev/null 2>&1; then
    git -C "$source" cat-file -e "$hash^{commit}" 2>/dev/null ||
      fail "$where: --version names $hash, which is no commit of $source"
  fi
}

# Renders the manual page at $1 and checks it says what it should.
check_manual() {
  page=$1 where=$2
  warnings=$(groff -man -ww -z "$page" 2>&1) || fail "$where: groff failed on the manual page"
  expect_eq "$where: groff's warnings on the manual page" "$warnings" ""
  text=$(groff -man -Tascii "$page" 2>/dev/null | col -b)
  for heading in NAME SYNOPSIS DESCRIPTION SUBCOMMANDS OPTIONS "EXIT STATUS" FILES EXAMPLES; do
    printf '%s\n' "$text" | grep -qx "$heading" || fail "$where: the manual page has no $heading"
  done
  # Every subcommand and option that --help lists is in the page.
  for word in texts compile dump report import help --out --scenario --train --no-plan --json \
    --werror --no-warn --no-warnings --max-errors --all --every -o --from --to --help --version; do
    printf '%s\n' "$text" | grep -q -- "$word" || fail "$where: the manual page never names $word"
  done
  head -n 1 "$page" | grep -q "\"scengen $version\"" ||
    fail "$where: the manual page is not of version $version: $(head -n 1 "$page")"
}

# 1. Into a prefix.
"$cmake" --install "$build" --prefix "$tmp/prefix" >/dev/null
expect_eq "the files installed into the prefix" "$(cd "$tmp/prefix" && find . -type f | sort)" \
  "./bin/scengen
./libexec/scengen/scengen-import
./libexec/scengen/scengen-watch
./share/man/man1/scengen.1
./share/man/man5/scengen-files.5
./share/man/man5/scengen-linea.5
./share/man/man5/scengen-treno.5"
check_program "$tmp/prefix/bin/scengen" prefix
check_manual "$tmp/prefix/share/man/man1/scengen.1" prefix

# 2. The Debian package, installed by dpkg into a root of its own.
(cd "$tmp" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(find "$tmp/package" -maxdepth 1 -name 'scengen_*.deb')
if [ -z "$deb" ]; then
  fail "cpack made no scengen_*.deb"
else
  expect_eq "the package's version" "$(dpkg-deb -f "$deb" Version)" "$version"
  # Names only: the versions are those of the machine that built it.
  depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort | tr '\n' ' ')
  expect_eq "the package's dependencies" "$depends" \
    "libc6 libgcc-s1 libgeographiclib23 libstdc++6 libxml2 "
  root="$tmp/root"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  : >"$root/var/lib/dpkg/status"
  # The temporary root has no libc6 of its own to satisfy the dependencies.
  if dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$deb" \
    >"$tmp/dpkg.log" 2>&1; then
    expect_eq "the files dpkg installed" \
      "$(cd "$root" && find . -path ./var -prune -o -type f -print | sort)" \
      "./usr/bin/scengen
./usr/libexec/scengen/scengen-import
./usr/libexec/scengen/scengen-watch
./usr/share/man/man1/scengen.1
./usr/share/man/man5/scengen-files.5
./usr/share/man/man5/scengen-linea.5
./usr/share/man/man5/scengen-treno.5"
    check_program "$root/usr/bin/scengen" package
    check_manual "$root/usr/share/man/man1/scengen.1" package
  else
    cat "$tmp/dpkg.log" >&2
    fail "dpkg -i of the package failed"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed into a prefix and from $(basename "$deb"): both run the carried scenario"
