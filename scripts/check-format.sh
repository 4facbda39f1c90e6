#!/usr/bin/env bash
# Fails, naming the files, when a tracked .cpp or .h differs from what
# clang-format makes of it with the repository's .clang-format.
# Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
command -v "$clang_format" >/dev/null || scripts/deps.sh
bad=()
while IFS= read -r -d '' f; do
  "$clang_format" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#bad[@]} -ne 0 ]; then
  echo "Not formatted with clang-format ($("$clang_format" --version)):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
