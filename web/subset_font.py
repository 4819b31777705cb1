#!/usr/bin/env python3
"""subset_font.py FONT OUT SOURCES...: writes OUT, the first face of FONT cut
down to printable ASCII and every other character the SOURCES hold (the
game's own texts), so the page downloads a small font."""
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def main():
    font_path, out, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    chars = {chr(c) for c in range(0x20, 0x7f)}
    for path in sources:
        with open(path, encoding='utf-8', errors='ignore') as f:
            chars.update(ch for ch in f.read() if ord(ch) > 0x7e)
    if font_path.endswith('.ttc'):
        font = TTCollection(font_path).fonts[0]
    else:
        font = TTFont(font_path)
    options = subset.Options()
    options.layout_features = ['*']
    options.notdef_outline = True
    # FontForge's timestamp table means nothing to a page.
    options.drop_tables += ['FFTM']
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    font.save(out)
    print(f'{out}: {len(chars)} characters')


if __name__ == '__main__':
    main()
