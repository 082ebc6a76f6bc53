#!/usr/bin/env python3
"""Contact sheets of the makeover's wardrobe, every item stacked on each customer.

Developer tool, not part of the game. Reads the whole (untrimmed) pictures a build has
rendered (BUILD/assets/rendered and BUILD/assets/variants), stacks each item on the
customers of the level layouts (body, head, eyes and lips of Customer1 and Customer4 for
the boys, Customer2 and Customer3 for the girls) and writes one sheet per gender into OUT:

    tools/makeover_sheet.py build/debug /tmp/sheets

Needs ImageMagick (convert, montage). Each item tile is the customer with the item drawn
at its place in the drawing order.
"""
import json
import os
import subprocess
import sys
import tempfile

COLOURS = ['black', 'blue', 'brown', 'green', 'orange', 'purple', 'red']

LAYOUTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'layout')
LAYERS = ['Body', 'Head', 'Eyes', 'Lips']


def customer(scene):
    """The sprite ids of a level's body, head, eyes and lips, its base layout under it."""
    sprites = {}
    name = scene + '.json'
    while name:
        with open(os.path.join(LAYOUTS, name)) as f:
            layout = json.load(f)
        for layer in LAYERS:
            entry = layout.get('objects', {}).get('Canvas/Customer/' + layer, {})
            if 'sprite' in entry:
                sprites.setdefault(layer, entry['sprite'])
        name = layout.get('extends')
    return [sprites[layer] for layer in LAYERS if sprites.get(layer)]


def picture(build, sprite_id):
    for folder in ('rendered', 'variants'):
        path = os.path.join(build, 'assets', folder, sprite_id + '.png')
        if os.path.exists(path):
            return path
    sys.exit(f'no rendered picture for {sprite_id} in {build}')


def tile(build, layers, label, out):
    cmd = ['convert', '-size', '900x1000', 'xc:#f6eefa']
    for layer in layers:
        cmd += [picture(build, layer), '-composite']
    cmd += ['-resize', '25%', '-gravity', 'south', '-background', '#f6eefa', '-splice', '0x18',
            '-pointsize', '13', '-annotate', '+0+2', label, out]
    subprocess.run(cmd, check=True)


def sheet(build, customers, rows, out, tmp):
    tiles = []
    for name, base in customers.items():
        for row in rows:
            for label, under, over in row:
                path = os.path.join(tmp, f'{len(tiles):04d}.png')
                # under: layers drawn over the body (below the face); over: drawn last
                layers = base[:1] + under + base[1:] + over
                tile(build, layers, f'{name}: {label}', path)
                tiles.append(path)
    width = max(len(r) for r in rows)
    subprocess.run(['montage', *tiles, '-tile', f'{width}x', '-geometry', '+4+4',
                    '-background', '#d8c8e8', out], check=True)


def stacked(build, layers, size, out):
    """Pictures drawn over each other at the same rect (e.g. the bowl and its paint)."""
    cmd = ['convert', '-size', size, 'xc:none']
    for layer in layers:
        cmd += [picture(build, layer), '-composite']
    subprocess.run(cmd + [out], check=True)


def framed(build, frame, layers, out, tmp):
    """A customer at scale 0.8 in a reveal frame's window (x 50, y 50)."""
    person = os.path.join(tmp, 'person.png')
    stacked(build, layers, '900x1000', person)
    subprocess.run(['convert', picture(build, frame), '(', person, '-resize', '80%', ')',
                    '-geometry', '+50+50', '-composite', out], check=True)


def steamed(build, layers, out, tmp):
    """The steamer's rim at the customer's forehead, its dome over the hair."""
    person = os.path.join(tmp, 'steam_person.png')
    stacked(build, layers, '900x1000', person)
    subprocess.run(['convert', '-size', '900x1160', 'xc:#f6eefa', person, '-geometry', '+0+160',
                    '-composite', picture(build, 'makeover/steamer'), '-geometry', '+130+50',
                    '-composite', '-resize', '50%', out], check=True)


def tools_sheet(build, boy, girl, out, tmp):
    m = 'makeover/'
    tiles = []

    def add(path):
        tiles.append(path)
        return path

    for c in COLOURS:
        stacked(build, [m + 'bowl', m + f'bowl_{c}'], '300x220',
                add(os.path.join(tmp, f'bowl_{c}.png')))
    for c in COLOURS:
        tiles.append(picture(build, m + f'icons/color_{c}'))
    tiles.append(picture(build, m + 'icons/unequip'))
    icons = sorted(f[:-4] for f in os.listdir(os.path.join(build, 'assets', 'rendered', 'makeover', 'icons'))
                   if f.endswith('.png') and not f.startswith('color_'))
    tiles += [picture(build, m + 'icons/' + i) for i in icons if i != 'unequip']
    for b in ('color_brush', 'camera_button', 'continue_button', 'gallery_button', 'bowl'):
        tiles.append(picture(build, m + b))
    steamed(build, boy + [m + 'boy/hair_1_paint'], add(os.path.join(tmp, 'steam_boy.png')), tmp)
    steamed(build, girl + [m + 'girl/shape_1_paint'], add(os.path.join(tmp, 'steam_girl.png')), tmp)
    framed(build, m + 'frame_before', boy + ['boy/hair_clean'], add(os.path.join(tmp, 'before.png')), tmp)
    framed(build, m + 'frame_after', boy[:1] + [m + 'boy/shirt_3'] + boy[1:] +
           [m + 'boy/hair_1_blue', m + 'boy/glasses_2'], add(os.path.join(tmp, 'after.png')), tmp)
    framed(build, m + 'frame_after', girl[:1] + [m + 'girl/shirt_2'] + girl[1:] +
           [m + 'girl/style_1_purple', m + 'girl/hairband_1', m + 'girl/necklace_1'],
           add(os.path.join(tmp, 'after_girl.png')), tmp)
    subprocess.run(['montage', *tiles, '-tile', '8x', '-geometry', '320x360>+6+6',
                    '-background', '#c8b0e0', out], check=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    b, g = 'makeover/boy/', 'makeover/girl/'
    boy_hair = b + 'hair_0_brown'
    boy_rows = [[(f'hair {s} {c}', [], [b + f'hair_{s}_{c}']) for c in COLOURS + ['paint']]
                for s in range(4)]
    boy_rows.append([(f'shirt {i}', [b + f'shirt_{i}'], [boy_hair]) for i in range(4)] +
                    [(f'beard {i}', [], [b + f'beard_{i}', boy_hair]) for i in range(3)])
    boy_rows.append([(f'cap {i} on hair {i % 4}', [], [b + f'hair_{i % 4}_brown', b + f'cap_{i}'])
                     for i in range(3)] +
                    [(f'glasses {i}', [], [boy_hair, b + f'glasses_{i}']) for i in range(3)])
    girl_hair = g + 'style_3_brown'
    girl_rows = [[(f'shape {k} {c}', [], [g + f'shape_{k}_{c}']) for c in COLOURS + ['paint']]
                 for k in range(2)]
    girl_rows += [[(f'style {s} {c}', [], [g + f'style_{s}_{c}']) for c in COLOURS]
                  for s in range(4)]
    girl_rows.append([(f'shirt {i}', [g + f'shirt_{i}'], [girl_hair]) for i in range(4)] +
                     [(f'necklace {i}', [g + 'shirt_0'], [girl_hair, g + f'necklace_{i}'])
                      for i in range(3)])
    girl_rows.append([(f'hairband {i} on style {s}', [], [g + f'style_{s}_orange', g + f'hairband_{i}'])
                      for i in range(3) for s in (0, 2)] +
                     [(f'hairband {i} on curly', [], [g + 'shape_1_purple', g + f'hairband_{i}'])
                      for i in (0, 1)])
    boys = {scene: customer(scene) for scene in ('Customer1', 'Customer4')}
    girls = {scene: customer(scene) for scene in ('Customer2', 'Customer3')}
    with tempfile.TemporaryDirectory() as tmp:
        sheet(build, boys, boy_rows, os.path.join(out, 'boys.png'), tmp)
        sheet(build, girls, girl_rows, os.path.join(out, 'girls.png'), tmp)
        tools_sheet(build, boys['Customer1'], girls['Customer3'], os.path.join(out, 'tools.png'), tmp)


if __name__ == '__main__':
    main()
