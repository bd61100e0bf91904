#!/usr/bin/env bash
# scripts/check-packages never waits for an answer: with fake dpkg-query, id,
# sudo and apt-get first on the PATH, each case checks the exit code, the
# apt-get line it prints and what it ran. Run by CTest as check_packages.
set -uo pipefail
script=${1:-$(dirname "$0")/../../scripts/check-packages}
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkfifo "$fake/stdin"
need="cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev"
optional="clang libclang-rt-14-dev libomp-14-dev"

# fake_system INSTALLED UID SUDO: SUDO is none, password (sudo -n refuses) or free.
fake_system() {
  rm -rf "$fake/bin" && mkdir -p "$fake/bin"
  printf '%s\n' $1 >"$fake/installed"
  cat >"$fake/bin/dpkg-query" <<EOS
#!/bin/sh
grep -qx "\$3" "$fake/installed" && echo "install ok installed"
EOS
  printf '#!/bin/sh\necho %s\n' "$2" >"$fake/bin/id"
  printf '#!/bin/sh\necho "apt-get $*" >>"%s/ran"\n' "$fake" >"$fake/bin/apt-get"
  case $3 in
  password) printf '#!/bin/sh\n[ "$1" = -n ] && exit 1\nread answer\n' >"$fake/bin/sudo" ;;
  free) printf '#!/bin/sh\n[ "$1" = -n ] || { read answer; exit 1; }\nshift\n"$@"\n' >"$fake/bin/sudo" ;;
  esac
  chmod +x "$fake/bin"/*
  rm -f "$fake/ran"
}

failures=0
# check NAME INSTALLED UID SUDO CODE PRINTED RAN
check() {
  fake_system "$2" "$3" "$4"
  local out code ran
  # Standard input stays open and silent: a question would wait until timeout.
  sleep 30 >"$fake/stdin" 2>/dev/null &
  local writer=$!
  out=$(PATH="$fake/bin:/usr/bin:/bin" timeout 10 bash "$script" 2>&1 <"$fake/stdin")
  code=$?
  kill "$writer" 2>/dev/null
  wait "$writer" 2>/dev/null
  ran=$(cat "$fake/ran" 2>/dev/null | tr '\n' '|')
  if [[ $code != "$5" || $out != *"$6"* || $ran != "$7" ]]; then
    echo "FAIL $1: exit $code (want $5), ran '$ran' (want '$7')"
    echo "$out" | sed 's/^/  | /'
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

all="$need $optional"
check all_present "$all" 1000 none 0 "" ""
check user_without_sudo "cmake g++ $optional" 1000 none 1 \
  "apt-get install ninja-build libgtest-dev libgmock-dev libbenchmark-dev" ""
check user_whose_sudo_asks "cmake g++ $optional" 1000 password 1 \
  "apt-get install ninja-build libgtest-dev libgmock-dev libbenchmark-dev" ""
check user_with_free_sudo "cmake g++ $optional" 1000 free 0 "missing packages" \
  "apt-get update -qq|apt-get install -y -qq ninja-build libgtest-dev libgmock-dev libbenchmark-dev|"
check root "cmake g++ $optional" 0 none 0 "missing packages" \
  "apt-get update -qq|apt-get install -y -qq ninja-build libgtest-dev libgmock-dev libbenchmark-dev|"
check optional_missing_user "$need" 1000 none 0 "apt-get install $optional" ""
exit $((failures > 0))
