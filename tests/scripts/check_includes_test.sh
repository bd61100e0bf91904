#!/usr/bin/env bash
# scripts/check-includes on small trees of its own: a folder that is still
# flat is checked as one, a split folder keeps its subfolders' order and holds
# its sources in them, and every fault is named with file and line. Each case
# checks the exit code and a line of the output. Run by CTest as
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
  solution/rdssl4.h:solution/enwcli.h solution/enwcli.h:solution/rdssl4.h solution/bounds.h:core/text.h
check split_in_order 0 "and 2 between the subfolders of solution/, in their order" \
  solution/lists/bounds.h:core/text.h solution/model/rdssl4.h:solution/lists/bounds.h \
  solution/sli/enwcli.h:solution/model/rdssl4.h solution/model/rdssl4.cpp:rdssl4.h
check subfolder_includes_a_later_one 1 \
  'solution/lists/bounds.h:2: solution/lists/ includes "solution/choice/chss.h" of solution/choice/, which comes after it in solution/ (lists, model, choice, sli)' \
  solution/lists/bounds.h:solution/choice/chss.h solution/choice/chss.h:
check relative_include_back 1 \
  'solution/model/rdssl4.h:2: solution/model/ includes "../sli/enwcli.h" of solution/sli/' \
  solution/model/rdssl4.h:../sli/enwcli.h solution/sli/enwcli.h:
check file_outside_the_subfolders 1 \
  "solution/foo.h: solution/ holds its sources in its subfolders (lists, model, choice, sli), this file in none of them" \
  solution/model/rdssl4.h: solution/foo.h:
check unknown_subfolder 1 "solution/extra/foo.h: solution/extra/ is not one of the subfolders of solution/" \
  solution/model/rdssl4.h: solution/extra/foo.h:
check include_of_a_flat_path 1 \
  'solution/choice/chss.h:2: includes "solution/eqptr.h", which lies in none of the subfolders of solution/' \
  solution/choice/chss.h:solution/eqptr.h solution/lists/eqptr.h:
check layer_order_still_kept 1 \
  'solution/model/rdssl4.h:2: the data layer (solution/) includes "ravlin/rvlnpl.h" of the program layer (ravlin/)' \
  solution/model/rdssl4.h:ravlin/rvlnpl.h ravlin/rvlnpl.h:

if ((failures > 0)); then
  echo "$failures case(s) failed"
  exit 1
fi
