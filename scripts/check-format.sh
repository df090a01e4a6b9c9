#!/usr/bin/env bash
# Fails when a changed C or C++ file is not formatted as .clang-format says
# (clang-format 14). Changed: the files that differ from the merge base with
# origin/main (or main), committed or not. Where that base is HEAD itself or
# there is none (a fresh clone of main, as CI makes it), the files of the last
# commit; in a clone of depth 1 without its parent, every file of that commit.
#
#   scripts/check-format.sh [BASE]     BASE: a commit to compare with instead
set -euo pipefail
cd "$(dirname "$0")/.."

fmt=""
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q 'version 14\.'; then
        fmt="$candidate"
        break
    fi
done
if [ -z "$fmt" ]; then
    echo "format: clang-format 14 not found" >&2
    exit 1
fi

head="$(git rev-parse -q --verify HEAD || true)"
base=""
if [ -n "${1:-}" ]; then
    base="$(git rev-parse -q --verify "$1^{commit}")" || { echo "format: no commit $1" >&2; exit 1; }
else
    for ref in origin/main main; do
        if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
            base="$(git merge-base HEAD "$ref" 2>/dev/null || true)"
            [ -n "$base" ] && break
        fi
    done
fi

list() {
    if [ -z "$head" ]; then
        git ls-files
    elif [ -n "$base" ] && [ "$base" != "$head" ]; then
        git diff --name-only --diff-filter=ACMR "$base" --
    else
        echo "format: no base beyond HEAD, checking the last commit" >&2
        if git rev-parse -q --verify HEAD~1 >/dev/null; then
            git diff --name-only --diff-filter=ACMR HEAD~1 --
        else
            git diff-tree --no-commit-id --name-only --diff-filter=ACMR -r --root HEAD
            git diff --name-only --diff-filter=ACMR HEAD --
        fi
    fi
    # New files not yet added.
    git ls-files --others --exclude-standard
}

files=()
while IFS= read -r file; do
    case "$file" in
        *.h | *.hpp | *.c | *.cc | *.cpp) [ -f "$file" ] && files+=("$file") ;;
    esac
done < <(list | sort -u)

if [ ${#files[@]} -eq 0 ]; then
    echo "format: no changed C++ files"
    exit 0
fi
if ! "$fmt" --dry-run -Werror "${files[@]}"; then
    echo "format: run $fmt -i on the files above" >&2
    exit 1
fi
echo "format: ${#files[@]} changed files formatted"
