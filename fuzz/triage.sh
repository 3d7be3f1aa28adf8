#!/usr/bin/env bash
# Groups the inputs a fuzz run kept (crashes, timeouts, ooms) by what went
# wrong: each is run once more and its first telling line printed, with how
# many inputs share it and one of them.
#
#   fuzz/triage.sh TARGET [FILE_OR_FOLDER...]   default: the run folder's artifacts/TARGET
#
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz/triage.sh TARGET [FILE_OR_FOLDER...]}
shift
bin=${FUZZ_BUILD:-build/fuzz}/fuzz/fuzz_$target
inputs=("$@")
[ ${#inputs[@]} -gt 0 ] || inputs=("${FUZZ_RUNS:-build/fuzz-runs}/artifacts/$target")

declare -A count example
while IFS= read -r -d '' file; do
  # The exception, the broken promise, or the sanitizer's verdict and the
  # first frame of ours.
  line=$(timeout 60 "$bin" -timeout=10 "$file" 2>&1 |
    grep -m1 -E "what\(\):|==fuzz==|runtime error:|ERROR: AddressSanitizer|ERROR: libFuzzer: (timeout|out-of-memory)" |
    sed -E 's/^ +//; s/0x[0-9a-f]+/ADDR/g; s/==[0-9]+==/==/; s/parsing .*/parsing .../' || true)
  frame=$(timeout 60 "$bin" -timeout=10 "$file" 2>&1 |
    grep -m1 -E "#[0-9]+ .* in tervanel::" |
    sed -E 's/.* in (tervanel::(\(anonymous namespace\)::)?[^(]*).* ([^ ]+:[0-9]+):[0-9]+$/\1 \3/' || true)
  key="${line:-passes now} | ${frame:-}"
  count[$key]=$((${count[$key]:-0} + 1))
  example[$key]=$file
done < <(find "${inputs[@]}" -type f -print0)

for key in "${!count[@]}"; do
  printf '%5d  %s\n       e.g. %s\n' "${count[$key]}" "$key" "${example[$key]}"
done
