#!/usr/bin/env python3
"""Contact sheets of the makeover's wardrobe, every item stacked on each customer.

Developer tool, not part of the game. Reads the whole (untrimmed) pictures a build has
rendered (BUILD/assets/rendered and BUILD/assets/variants), stacks each item on the
customers' layers and writes one sheet per gender into OUT:

    tools/makeover_sheet.py build/debug /tmp/sheets

Needs ImageMagick (convert, montage). A customer is a list of layer ids; each item tile is
the customer with the item drawn at its place in the drawing order.
"""
import os
import subprocess
import sys
import tempfile

COLOURS = ['black', 'blue', 'brown', 'green', 'orange', 'purple', 'red']

BOYS = {
    'boy A': ['boy/body', 'boy/head', 'boy/eyes_neutral', 'boy/lips_neutral'],
    'boy B': ['boy/body_alt', 'boy/head', 'boy/eyes_happy', 'boy/lips_smile'],
}
GIRLS = {
    'girl A': ['girl/body', 'girl/head', 'girl/eyes_neutral', 'girl/lips_neutral'],
    'girl B': ['girl/body_alt', 'girl/head', 'girl/eyes_happy', 'girl/lips_smile'],
}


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
                      for i in range(3) for s in (0, 1, 2, 3)][:8])
    with tempfile.TemporaryDirectory() as tmp:
        sheet(build, BOYS, boy_rows, os.path.join(out, 'boys.png'), tmp)
        sheet(build, GIRLS, girl_rows, os.path.join(out, 'girls.png'), tmp)


if __name__ == '__main__':
    main()
