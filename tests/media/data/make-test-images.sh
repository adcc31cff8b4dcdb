#!/bin/sh
# Remakes the tiny pictures that the Bitmap tests embed as resources (needs ImageMagick's convert).
set -eu
cd "$(dirname "$0")"
# 2 x 2: red, green / blue, fully transparent.
convert -size 1x1 xc:red xc:lime +append \( -size 1x1 xc:blue xc:none +append \) -append -strip PNG32:quad.png
# Two frames, 3 x 1: only the first (yellow) may be read.
convert -size 3x1 xc:yellow -size 3x1 xc:blue -loop 0 -strip two-frames.gif
