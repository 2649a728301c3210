#!/usr/bin/env bash
# Renders every toolbar picture from its SVG source into the PNGs that are
# compiled into the program: <name>.png at 32 px and <name>@2x.png at 64 px
# for high-density screens. Needs rsvg-convert (Debian: librsvg2-bin); only
# run when a picture changes, the PNGs are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
for svg in *.svg; do
  name="${svg%.svg}"
  rsvg-convert -w 32 -h 32 "$svg" -o "$name.png"
  rsvg-convert -w 64 -h 64 "$svg" -o "$name@2x.png"
done
