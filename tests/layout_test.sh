#!/usr/bin/env bash
# The seams between the layers: the engine includes only its own headers (libraries come
# in angle brackets), and the game and the app reach no engine module's internal/ headers.
set -uo pipefail
cd "$1" || exit 2
failures=0
if found=$(grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"' engine | grep -vE '#\s*include\s+"engine/'); then
  echo "The engine includes something outside it:"; echo "$found"; failures=1
fi
if found=$(grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"engine/.*/internal/' src app); then
  echo "Game code includes an engine module's internal header:"; echo "$found"; failures=1
fi
exit $failures
