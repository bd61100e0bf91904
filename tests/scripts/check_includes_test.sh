#!/usr/bin/env bash
# scripts/check-includes on small trees of its own: a folder that is still
# flat is checked as one, a split folder keeps its subfolders' order and holds
# its sources in them, and every fault is named with file and line. Each case
# checks the exit code and a line of the output; the files' names are made up,
# so that a move of real files never rewrites them. Run by CTest as
# check_includes.
set -uo pipefail
script=${1:-$(dirname "$0")/../../scripts/check-includes}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# make_tree FILE:INCLUDE...: a fresh tree with each FILE holding one line
# before its include (none when INCLUDE is empty), so faults are on line 2.
make_tree() {
  rm -rf "${tree:?}"/* && mkdir -p "$tree/core"
  echo "// core" >"$tree/core/text.h"
  local spec file include
  for spec in "$@"; do
    file=${spec%%:*} include=${spec#*:}
    mkdir -p "$tree/$(dirname "$file")"
    echo "#pragma once" >"$tree/$file"
    [[ -n $include ]] && echo "#include \"$include\"" >>"$tree/$file"
  done
}

failures=0
# check NAME CODE PRINTED FILE:INCLUDE...
check() {
  local name=$1 want=$2 printed=$3
  shift 3
  make_tree "$@"
  local out code
  out=$(bash "$script" "$tree" 2>&1)
  code=$?
  if [[ $code != "$want" || $out != *"$printed"* ]]; then
    echo "FAIL $name: exit $code (want $want), output lacks '$printed'"
    echo "$out" | sed 's/^/  | /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check flat_folder_is_one 0 "3 includes between folders" \
  solution/reader.h:solution/records.h solution/records.h:solution/reader.h solution/checks.h:core/text.h
check split_in_order 0 "and 2 between the subfolders of solution/, in their order" \
  solution/lists/checks.h:core/text.h solution/model/reader.h:solution/lists/checks.h \
  solution/sli/records.h:solution/model/reader.h solution/model/reader.cpp:reader.h
check subfolder_includes_a_later_one 1 \
  'solution/lists/checks.h:2: solution/lists/ includes "solution/choice/picker.h" of solution/choice/, which comes after it in solution/ (lists, model, choice, sli)' \
  solution/lists/checks.h:solution/choice/picker.h solution/choice/picker.h:
check relative_include_back 1 \
  'solution/model/reader.h:2: solution/model/ includes "../sli/records.h" of solution/sli/' \
  solution/model/reader.h:../sli/records.h solution/sli/records.h:
check file_outside_the_subfolders 1 \
  "solution/foo.h: solution/ holds its sources in its subfolders (lists, model, choice, sli), this file in none of them" \
  solution/model/reader.h: solution/foo.h:
check unknown_subfolder 1 "solution/extra/foo.h: solution/extra/ is not one of the subfolders of solution/" \
  solution/model/reader.h: solution/extra/foo.h:
check include_of_a_flat_path 1 \
  'solution/choice/picker.h:2: includes "solution/lister.h", which lies in none of the subfolders of solution/' \
  solution/choice/picker.h:solution/lister.h solution/lists/lister.h:
check layer_order_still_kept 1 \
  'solution/model/reader.h:2: the data layer (solution/) includes "ravlin/rvlnpl.h" of the program layer (ravlin/)' \
  solution/model/reader.h:ravlin/rvlnpl.h ravlin/rvlnpl.h:

if ((failures > 0)); then
  echo "$failures case(s) failed"
  exit 1
fi
