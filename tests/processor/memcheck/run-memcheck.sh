#!/bin/sh
# Runs a program under valgrind's memcheck: a read of uninitialised memory, an
# invalid access or a leak fails it. Where valgrind is not installed the check
# is skipped with exit code 77, which ctest reports as skipped.
if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind is not installed: the memory check is skipped"
    exit 77
fi
exec valgrind --tool=memcheck --error-exitcode=1 --track-origins=yes \
    --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --num-callers=30 "$@"
