#!/usr/bin/env bash
# Renews the README's pictures of the demonstration (docs/images/window.png, dialog1.png,
# dialog2.png) from the real program, run on a private Xvfb server by the same script as
# its test. Needs the packages of "./build.sh test" (Qt, Xvfb, xdotool, ImageMagick, a font).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

cmake --preset default >/dev/null
cmake --build --preset default --target PunyCodeDemo PunyCodeWmDelete
bash tests/demo/RunUnderXvfb.sh build/default/demo/PunyCodeDemo \
  build/default/tests/demo/wmdelete/PunyCodeWmDelete docs/images
