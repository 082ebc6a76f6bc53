#!/usr/bin/env python3
"""Writes the makeover's item-list icons from the items' own drawings.

Developer tool, not part of the game. Each icon is a 150x150 SVG: a white disc and the
item's picture (from assets/art/makeover/boy or girl, in the 900x1000 customer frame)
scaled to fill it and centred on its visible part; hairstyles sit on a little head. Run it
from the repository root after changing an item:

    tools/makeover_icons.py

Needs rsvg-convert and ImageMagick (convert) to measure each item's visible part.
"""
import os
import re
import subprocess
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'art', 'makeover')
HEAD = ('<path d="M450,190 C595,190 665,290 665,440 C665,590 578,695 450,695 C322,695 235,590 '
        '235,440 C235,290 305,190 450,190 Z" fill="#ffd6b0" stroke="#6b3a2a" stroke-width="7"/>')


def frame_svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 900 1000" width="900" '
            f'height="1000">{body}</svg>')


def visible_box(svg_text, tmp):
    src, png = os.path.join(tmp, 'probe.svg'), os.path.join(tmp, 'probe.png')
    with open(src, 'w') as f:
        f.write(svg_text)
    subprocess.run(['rsvg-convert', src, '-o', png], check=True)
    out = subprocess.run(['convert', png, '-trim', '-format', '%w %h %X %Y', 'info:'],
                         capture_output=True, text=True, check=True).stdout
    w, h, x, y = out.split()
    return int(x), int(y), int(w), int(h)


def item_body(path):
    """The item's drawing without its svg element, hidden groups or clashing ids."""
    text = open(path).read()
    body = re.search(r'<svg[^>]*>(.*)</svg>', text, re.S).group(1)
    body = re.sub(r'<g style="display:none">.*?</g>\n', '', body, flags=re.S)
    for gid in re.findall(r'id="([\w-]+)"', body):
        body = body.replace(f'id="{gid}"', f'id="{gid}i"').replace(f'url(#{gid})', f'url(#{gid}i)')
    return body


def icon(name, source, tmp, fit, head=False):
    content = ('  ' + HEAD + '\n' if head else '') + item_body(os.path.join(ROOT, source + '.svg'))
    x, y, w, h = visible_box(frame_svg(content), tmp)
    s = fit / max(w, h)
    tx, ty = 75 - (x + w / 2) * s, 75 - (y + h / 2) * s
    text = '\n'.join([
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 150 150" width="150" height="150">',
        '  <circle cx="75" cy="75" r="68" fill="#ffffff" stroke="#e2d2f2" stroke-width="5"/>',
        f'  <g transform="translate({tx:.1f} {ty:.1f}) scale({s:.4f})">',
        content.strip('\n'),
        '  </g>',
        '</svg>', ''])
    with open(os.path.join(ROOT, 'icons', name + '.svg'), 'w') as f:
        f.write(text)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(4):
            icon(f'boy_hair_{i}', f'boy/hair_{i}_black', tmp, 124, head=True)
            icon(f'girl_style_{i}', f'girl/style_{i}_black', tmp, 124, head=True)
            icon(f'boy_shirt_{i}', f'boy/shirt_{i}', tmp, 128)
            icon(f'girl_shirt_{i}', f'girl/shirt_{i}', tmp, 128)
        for i in range(3):
            icon(f'boy_beard_{i}', f'boy/beard_{i}', tmp, 110)
            icon(f'boy_cap_{i}', f'boy/cap_{i}', tmp, 118)
            icon(f'boy_glasses_{i}', f'boy/glasses_{i}', tmp, 124)
            icon(f'girl_hairband_{i}', f'girl/hairband_{i}', tmp, 118)
            icon(f'girl_necklace_{i}', f'girl/necklace_{i}', tmp, 104)


if __name__ == '__main__':
    main()
