#!/usr/bin/env python3
"""Writes content/Data/Games/DA_01_02_G001.pkg: the farm-animal picture graph of module DA_01_02.

Stage layout (800 x 600; the title and the star counter take the top 56 points, the control bar the
bottom 62): Farmer Daisy and her speech bubble at the top, the graph of three rows of five cells on the
left, the truck parks on the right and unloads the pictures from (608, 237), and the pictures wait in
two rows under the graph."""
import sys

from face_parts import eyes_symbol, mouth_symbol

NONE = 'fill="#000000" fillAlpha="0"'

# Seven animal faces, about 56 points across, centred on (28, 28): horse, cow, sheep, pig, cock, goat, hen.
def face(frame):
    if frame == 1:  # horse: long brown face, dark mane, white blaze
        return ('<path d="M12 14 Q20 -2 30 4 Q40 -2 44 14 Z" fill="#4e2a0e"/>'
                '<ellipse cx="28" cy="30" rx="17" ry="25" fill="#a0522d" stroke="#5a2d0c" strokeWidth="2"/>'
                '<path d="M14 10 L20 0 L25 12 Z M42 10 L36 0 L31 12 Z" fill="#7b3f16"/>'
                '<path d="M26 10 L30 10 L31 36 L25 36 Z" fill="#ffffff"/>'
                '<ellipse cx="28" cy="46" rx="12" ry="8" fill="#d2a679"/>'
                '<ellipse cx="24" cy="47" r="2" fill="#5a2d0c"/><ellipse cx="32" cy="47" r="2" fill="#5a2d0c"/>'
                '<ellipse cx="20" cy="24" r="3" fill="#222222"/><ellipse cx="36" cy="24" r="3" fill="#222222"/>')
    if frame == 2:  # cow: white with black patches, pink muzzle, horns
        return ('<path d="M12 12 Q4 8 4 0 M44 12 Q52 8 52 0" stroke="#c9b27c" strokeWidth="5" ' + NONE + '/>'
                '<ellipse cx="7" cy="20" rx="7" ry="4" fill="#ffffff" stroke="#333333" strokeWidth="2"/>'
                '<ellipse cx="49" cy="20" rx="7" ry="4" fill="#ffffff" stroke="#333333" strokeWidth="2"/>'
                '<ellipse cx="28" cy="28" rx="21" ry="22" fill="#ffffff" stroke="#333333" strokeWidth="2"/>'
                '<ellipse cx="17" cy="17" rx="8" ry="6" fill="#222222"/><ellipse cx="40" cy="30" rx="6" ry="5" fill="#222222"/>'
                '<ellipse cx="28" cy="42" rx="14" ry="9" fill="#f7b6c2" stroke="#d48a98" strokeWidth="2"/>'
                '<ellipse cx="23" cy="42" r="2" fill="#a0525e"/><ellipse cx="33" cy="42" r="2" fill="#a0525e"/>'
                '<ellipse cx="22" cy="27" r="3" fill="#222222"/><ellipse cx="34" cy="25" r="3" fill="#ffffff"/><ellipse cx="34" cy="25" r="2" fill="#222222"/>')
    if frame == 3:  # sheep: woolly cloud round a dark face
        return (''.join(f'<ellipse cx="{x}" cy="{y}" r="10" fill="#f4f4f4" stroke="#bbbbbb" strokeWidth="1"/>'
                        for x, y in [(14, 14), (28, 8), (42, 14), (48, 28), (42, 44), (28, 50), (14, 44), (8, 28)]) +
                '<ellipse cx="28" cy="30" rx="13" ry="16" fill="#4a4a4a"/>'
                '<ellipse cx="23" cy="26" r="3" fill="#ffffff"/><ellipse cx="33" cy="26" r="3" fill="#ffffff"/>'
                '<path d="M24 38 Q28 41 32 38" stroke="#ffffff" strokeWidth="2" ' + NONE + '/>')
    if frame == 4:  # pig: pink, round snout
        return ('<path d="M10 12 L14 0 L22 8 Z M46 12 L42 0 L34 8 Z" fill="#f08ca0"/>'
                '<ellipse cx="28" cy="30" rx="23" ry="21" fill="#f7a8b8" stroke="#c2647a" strokeWidth="2"/>'
                '<ellipse cx="28" cy="36" rx="10" ry="7" fill="#f08ca0" stroke="#c2647a" strokeWidth="2"/>'
                '<ellipse cx="25" cy="36" r="2" fill="#7a2e3e"/><ellipse cx="31" cy="36" r="2" fill="#7a2e3e"/>'
                '<ellipse cx="20" cy="24" r="3" fill="#222222"/><ellipse cx="36" cy="24" r="3" fill="#222222"/>')
    if frame == 5:  # cock: big red comb, colourful tail, orange beak, wattle
        return ('<path d="M6 30 Q-2 10 10 2 Q12 18 16 24 Z" fill="#1e88e5"/><path d="M8 36 Q-4 24 2 12 Q10 26 16 30 Z" fill="#43a047"/>'
                '<ellipse cx="30" cy="32" rx="18" ry="20" fill="#ffffff" stroke="#8d6e63" strokeWidth="2"/>'
                '<path d="M18 16 Q18 0 26 8 Q30 -4 36 8 Q44 0 44 18 Z" fill="#e53935" stroke="#b71c1c" strokeWidth="1"/>'
                '<path d="M46 28 L57 33 L46 38 Z" fill="#ffa000"/><ellipse cx="44" cy="45" rx="4" ry="7" fill="#e53935"/>'
                '<ellipse cx="37" cy="26" r="3" fill="#222222"/>')
    if frame == 6:  # goat: grey, curved horns, beard
        return ('<path d="M18 12 Q8 0 4 12 M38 12 Q48 0 52 12" stroke="#6d6d6d" strokeWidth="4" ' + NONE + '/>'
                '<ellipse cx="28" cy="28" rx="17" ry="21" fill="#c8c8c8" stroke="#6d6d6d" strokeWidth="2"/>'
                '<path d="M24 46 L28 58 L32 46 Z" fill="#9e9e9e"/>'
                '<ellipse cx="22" cy="24" r="3" fill="#222222"/><ellipse cx="34" cy="24" r="3" fill="#222222"/>')
    return ('<ellipse cx="28" cy="33" rx="21" ry="19" fill="#c97b3d" stroke="#8a4b1c" strokeWidth="2"/>'  # hen: brown, small comb
            '<path d="M20 24 Q28 40 40 30" stroke="#8a4b1c" strokeWidth="2" ' + NONE + '/>'
            '<path d="M26 16 Q28 8 32 14 Q34 9 37 16 Z" fill="#e53935"/>'
            '<path d="M46 30 L55 33 L46 36 Z" fill="#ffb300"/><ellipse cx="45" cy="40" rx="3" ry="4" fill="#e53935"/>'
            '<ellipse cx="38" cy="26" r="3" fill="#222222"/>')

def animal_frames(prefix="", at=""):
    return "\n".join(f'    <child name="{prefix}f{f}" frames="{f}"{at}><shape>{face(f)}</shape></child>' for f in range(1, 8))

def star_path(r, cx=0, cy=0):
    import math
    pts = [(cx + (r if k % 2 == 0 else r * 0.45) * math.cos(math.radians(-90 + 36 * k)),
            cy + (r if k % 2 == 0 else r * 0.45) * math.sin(math.radians(-90 + 36 * k))) for k in range(10)]
    return "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"

# Farmer Daisy, centred on her face at (0, 0): straw hat, red hair, dungarees. Eyes blink, mouth talks.
FARMER_BODY = ('<path d="M-34 44 Q0 30 34 44 L40 80 L-40 80 Z" fill="#1e88e5" stroke="#0d47a1" strokeWidth="3"/>'
               '<rect x="-16" y="44" w="32" h="22" r="4" fill="#42a5f5" stroke="#0d47a1" strokeWidth="2"/>'
               '<path d="M-46 -6 Q-52 22 -38 34 Q-36 14 -30 4 Z M46 -6 Q52 22 38 34 Q36 14 30 4 Z" fill="#e65100"/>'
               '<ellipse cx="0" cy="4" rx="32" ry="34" fill="#ffcc80" stroke="#b26a00" strokeWidth="3"/>'
               '<ellipse cx="-20" cy="16" rx="7" ry="4" fill="#ff8a65" fillAlpha="0.6"/><ellipse cx="20" cy="16" rx="7" ry="4" fill="#ff8a65" fillAlpha="0.6"/>'
               '<ellipse cx="0" cy="-26" rx="56" ry="11" fill="#fdd835" stroke="#c79a00" strokeWidth="3"/>'
               '<path d="M-28 -28 Q-26 -58 0 -58 Q26 -58 28 -28 Z" fill="#fdd835" stroke="#c79a00" strokeWidth="3"/>'
               '<rect x="-28" y="-38" w="56" h="8" fill="#e53935"/>')
EYES_OPEN = '<ellipse cx="-12" cy="0" r="5" fill="#3e2723"/><ellipse cx="12" cy="0" r="5" fill="#3e2723"/><ellipse cx="-10" cy="-2" r="1.8" fill="#ffffff"/><ellipse cx="14" cy="-2" r="1.8" fill="#ffffff"/>'
EYES_SHUT = '<path d="M-18 0 Q-12 4 -6 0 M6 0 Q12 4 18 0" stroke="#3e2723" strokeWidth="3" ' + NONE + '/>'

CELL_X, CELL_Y, CELL = 150, 178, 64       # the graph: row r, cell c at (CELL_X + c CELL, CELL_Y + r CELL)
BOX_X, BOX_Y, BUBBLE_W, BUBBLE_H = 132, 60, 650, 100
TRUCK_X, TRUCK_Y = 540, 168                # the parked truck; its load box holds the fly-in point (608, 237)
HOMES = [(62 + 64 * k, 396) for k in range(8)] + [(94 + 64 * k, 460) for k in range(7)]

out = ['<package main="com.lorvane.data.DataLoadBase" frameRate="30">',
       '  <!-- A picture graph: three rows of five cells for three farm animals; a truck brings the pictures. -->',
       '  <symbol class="com.lorvane.activities.DA_01_02" code="com.lorvane.activities.ActivityRoot"/>',
       # Pictures, cells and headers show an animal by their frame; they never play.
       '  <symbol class="DA.Animal" frames="7">', '    <action frame="1">stop</action>', animal_frames(), '  </symbol>',
       '  <symbol class="DA.Cell" frames="7">', '    <action frame="1">stop</action>',
       f'    <child name="bg"><shape><rect x="3" y="3" w="{CELL - 6}" h="{CELL - 6}" r="10" fill="#fff59d" stroke="#f9a825" strokeWidth="2"/></shape></child>',
       animal_frames(at=' x="4" y="4"'), '  </symbol>',
       '  <symbol class="DA.Header">',
       f'    <child name="plate"><shape><rect x="0" y="2" w="{CELL + 22}" h="{CELL - 4}" r="14" fill="#a1887f" stroke="#5d4037" strokeWidth="3"/>'
       f'<path d="M{CELL + 22} {CELL // 2 - 8} L{CELL + 34} {CELL // 2} L{CELL + 22} {CELL // 2 + 8} Z" fill="#5d4037"/></shape></child>',
       '    <child name="mc" symbol="DA.Animal" x="15" y="4"/>', '  </symbol>',
       # The truck faces right; its open load box is on the left, where the pictures come from.
       '  <symbol class="DA.Truck">',
       '    <child name="art"><shape>'
       '<rect x="0" y="24" w="150" h="96" r="10" fill="#43a047" stroke="#1b5e20" strokeWidth="4"/>'
       '<rect x="12" y="36" w="126" h="72" r="8" fill="#ffe082" stroke="#1b5e20" strokeWidth="3"/>'
       '<path d="M20 56 L130 56 M20 80 L130 80" stroke="#ffb300" strokeWidth="4"/>'
       '<path d="M154 52 L196 52 Q220 56 226 88 L226 120 L154 120 Z" fill="#e53935" stroke="#8e0000" strokeWidth="4"/>'
       '<path d="M164 62 L192 62 Q208 66 212 88 L164 88 Z" fill="#bbdefb" stroke="#8e0000" strokeWidth="2"/>'
       '<rect x="218" y="100" w="12" h="10" r="3" fill="#fff59d"/>'
       '<ellipse cx="44" cy="124" r="18" fill="#333333"/><ellipse cx="190" cy="124" r="18" fill="#333333"/>'
       '<ellipse cx="44" cy="124" r="7" fill="#bdbdbd"/><ellipse cx="190" cy="124" r="7" fill="#bdbdbd"/>'
       '</shape></child>',
       '  </symbol>',
       # Backs in from the right, stops to unload (the pictures fly out on frame 20), drives off to the right.
       '  <symbol class="DA.Arrival" frames="44">',
       f'    <child name="truck" symbol="DA.Truck" frames="1-44"><key frame="1" x="{TRUCK_X + 420}" y="{TRUCK_Y}"/>'
       f'<key frame="17" x="{TRUCK_X}" y="{TRUCK_Y}" tween="easeOut"/><key frame="26" x="{TRUCK_X}" y="{TRUCK_Y}"/>'
       f'<key frame="44" x="{TRUCK_X + 440}" y="{TRUCK_Y}" tween="easeIn"/></child>',
       '  </symbol>',
       '  <symbol class="DA.Speech">',
       f'    <child name="bubble"><shape><rect x="0" y="0" w="{BUBBLE_W}" h="{BUBBLE_H}" r="18" fill="#fffbe6" stroke="#f2b01e" strokeWidth="3"/>'
       '<path d="M0 34 L-22 50 L0 62 Z" fill="#fffbe6" stroke="#f2b01e" strokeWidth="3"/><rect x="-2" y="32" w="8" h="32" fill="#fffbe6"/></shape></child>',
       f'    <child name="txt" x="18" y="8"><text w="{BUBBLE_W - 36}" h="{BUBBLE_H - 14}" font="DefaultFont" size="22" color="#3e2723" multiline="true" wordWrap="true"/></child>',
       '  </symbol>']
for name, cls, colour, mark in [("Done", "BtnDone2", "#43a047", '<path d="M-14 0 L-4 10 L16 -12" stroke="#ffffff" strokeWidth="7" ' + NONE + '/>'),
                                ("Continue", "BtnContinue", "#1e88e5", '<path d="M-8 -13 L10 0 L-8 13 Z" fill="#ffffff"/>')]:
    out += [f'  <symbol class="DA.{name}" code="com.lorvane.data.games.{cls}" frames="3">',
            '    <label frame="1" name="_up"/><label frame="2" name="_over"/><label frame="3" name="_down"/>',
            '    <action frame="1">stop</action>',
            f'    <child name="face" frames="1-3"><shape><ellipse cx="0" cy="3" r="30" fill="#000000" fillAlpha="0.15"/>'
            f'<ellipse cx="0" cy="0" r="30" fill="{colour}" stroke="#ffffff" strokeWidth="4"/>{mark}</shape></child>',
            '    <child name="hi" frames="2-3"><shape><ellipse cx="0" cy="0" r="33" fill="#000000" fillAlpha="0" stroke="#fff176" strokeWidth="4"/></shape></child>',
            '  </symbol>']
out += eyes_symbol("DA.Eyes", EYES_OPEN, EYES_SHUT)
out += mouth_symbol("DA.Mouth",
                    '<path d="M-11 0 Q0 10 11 0" stroke="#6d1b1b" strokeWidth="3" ' + NONE + '/>',
                    '<ellipse cx="0" cy="3" rx="8" ry="8" fill="#c62828" stroke="#6d1b1b" strokeWidth="2"/><ellipse cx="0" cy="6" rx="4.5" ry="2.8" fill="#f48fb1"/>',
                    '<ellipse cx="0" cy="2" rx="6" ry="3.5" fill="#c62828" stroke="#6d1b1b" strokeWidth="2"/>',
                    '<path d="M-7 1 L7 1" stroke="#6d1b1b" strokeWidth="3"/>')
out += ['  <symbol class="DA.Farmer">',
        f'    <child name="body"><shape>{FARMER_BODY}</shape></child>',
        '    <child name="eyes" symbol="DA.Eyes" x="0" y="0"/>',
        '    <child name="mouth" symbol="DA.Mouth" x="0" y="20"/>',
        '  </symbol>']
# Feedback: Daisy jumps for joy among stars, or shakes her head with a question mark.
stars = "".join(f'    <child frames="5-24"><shape><path d="{star_path(12)}" fill="#ffd54f" stroke="#f57f17" strokeWidth="2"/></shape>'
                f'<key frame="5" x="0" y="-10" scale="0.3"/><key frame="16" x="{dx}" y="{dy}" scale="1" tween="easeOut"/><key frame="24" x="{dx}" y="{dy}" alpha="0"/></child>\n'
                for dx, dy in [(-62, -58), (60, -62), (-70, 20), (68, 24)])
out += ['  <symbol class="DA.FeedbackRight" frames="24">',
        stars.rstrip("\n"),
        f'    <child frames="1-24"><shape>{FARMER_BODY}{EYES_SHUT}'
        '<path d="M-14 18 Q0 34 14 18 Z" fill="#c62828" stroke="#6d1b1b" strokeWidth="2"/></shape>'
        '<key frame="1" y="0"/><key frame="6" y="-22" tween="easeOut"/><key frame="12" y="0" tween="easeIn"/><key frame="17" y="-12" tween="easeOut"/><key frame="22" y="0" tween="easeIn"/></child>',
        '  </symbol>',
        '  <symbol class="DA.FeedbackWrong" frames="24">',
        f'    <child frames="1-24"><shape>{FARMER_BODY}{EYES_OPEN}'
        '<path d="M-9 24 Q0 18 9 24" stroke="#6d1b1b" strokeWidth="3" ' + NONE + '/></shape>'
        '<key frame="1" rotation="0"/><key frame="5" rotation="-7" tween="easeInOut"/><key frame="10" rotation="7" tween="easeInOut"/>'
        '<key frame="15" rotation="-5" tween="easeInOut"/><key frame="20" rotation="0" tween="easeInOut"/></child>',
        '    <child frames="3-24"><shape><ellipse cx="0" cy="0" r="16" fill="#ff9800" stroke="#ffffff" strokeWidth="3"/>'
        '<path d="M-5 -4 Q-5 -10 0 -10 Q6 -10 6 -4 Q6 0 0 2 L0 5" stroke="#ffffff" strokeWidth="3" ' + NONE + '/><ellipse cx="0" cy="10" r="2" fill="#ffffff"/></shape>'
        '<key frame="3" x="44" y="-50" scale="0.2"/><key frame="9" x="48" y="-58" scale="1" tween="easeOut"/><key frame="24" x="48" y="-58"/></child>',
        '  </symbol>']
boxes = {"introBox": ["DA_01_02_001", "DA_01_02_002"],
         "showBox": ["DA_01_02_004", "DA_01_02_010", "nowYourTurn"],
         "goBox": ["DA_01_02_008$DA_01_02_015", "DA_01_02_005", "DA_01_02_009", "DA_01_02_011", "DA_01_02_012", "wellDone"]}
buttons = {"DA_01_02_010": ("btnContinue", "DA.Continue"), "DA_01_02_008$DA_01_02_015": ("btnDone", "DA.Done")}
for box, ids in boxes.items():
    out.append(f'  <symbol class="DA.{box}">')
    for i in ids:
        out.append(f'    <child name="{i}" symbol="{f"DA.{box}.{buttons[i][0]}" if i in buttons else "DA.Speech"}"/>')
    out.append('  </symbol>')
    for i in ids:
        if i in buttons:
            child, symbol = buttons[i]
            out += [f'  <symbol class="DA.{box}.{child}">',
                    f'    <child name="bubble"><shape><rect x="0" y="0" w="{BUBBLE_W}" h="{BUBBLE_H}" r="18" fill="#fffbe6" stroke="#f2b01e" strokeWidth="3"/>'
                    '<path d="M0 34 L-22 50 L0 62 Z" fill="#fffbe6" stroke="#f2b01e" strokeWidth="3"/><rect x="-2" y="32" w="8" h="32" fill="#fffbe6"/></shape></child>',
                    f'    <child name="txt" x="18" y="8"><text w="{BUBBLE_W - 110}" h="{BUBBLE_H - 14}" font="DefaultFont" size="22" color="#3e2723" multiline="true" wordWrap="true"/></child>',
                    f'    <child name="{child}" symbol="{symbol}" x="{BUBBLE_W - 46}" y="{BUBBLE_H // 2}"/>',
                    '  </symbol>']
board_w = CELL_X - 40 + 5 * CELL + 14
out += ['  <symbol class="DA.Board">',
        f'    <child><shape><rect x="40" y="{CELL_Y - 10}" w="{board_w}" h="{3 * CELL + 20}" r="18" fill="#fff8e1" stroke="#8d6e63" strokeWidth="4"/>'
        + "".join(f'<rect x="{CELL_X + c * CELL + 3}" y="{CELL_Y + r * CELL + 3}" w="{CELL - 6}" h="{CELL - 6}" r="10" fill="#ffffff" stroke="#d7ccc8" strokeWidth="2"/>'
                  for r in range(3) for c in range(5)) + '</shape></child>',
        '  </symbol>']
game = ['  <symbol class="com.lorvane.data.games.DA_01_02_G001" code="com.lorvane.data.games.DA_01_02_G001">',
        # The farm: sky, hills, a red barn and a fence behind everything (also on the intro).
        '    <child name="sky"><shape><rect x="-134" y="0" w="1068" h="600" fill="#e3f2fd"/>'
        '<ellipse cx="-70" cy="120" r="34" fill="#fff176" stroke="#fdd835" strokeWidth="4"/>'
        '<ellipse cx="120" cy="392" rx="380" ry="64" fill="#c5e1a5"/><ellipse cx="720" cy="384" rx="380" ry="74" fill="#c5e1a5"/>'
        '<path d="M790 382 L790 268 L860 226 L930 268 L930 382 Z" fill="#d84315" stroke="#8d2a0a" strokeWidth="4"/>'
        '<path d="M790 268 L860 226 L930 268" stroke="#ffffff" strokeWidth="6" fillAlpha="0"/>'
        '<rect x="834" y="314" w="52" h="68" fill="#ffccbc" stroke="#8d2a0a" strokeWidth="3"/>'
        '<path d="M834 314 L886 382 M886 314 L834 382" stroke="#8d2a0a" strokeWidth="3"/>'
        '<rect x="846" y="262" w="28" h="24" fill="#fff8e1" stroke="#8d2a0a" strokeWidth="3"/>'
        '<rect x="-134" y="384" w="1068" h="216" fill="#aed581"/>'
        + "".join(f'<rect x="{x}" y="350" w="10" h="40" r="3" fill="#ffffff" stroke="#bcaaa4" strokeWidth="2"/>' for x in range(-126, 790, 46))
        + '<rect x="-134" y="360" w="924" h="8" fill="#ffffff" stroke="#bcaaa4" strokeWidth="2"/>'
        '<rect x="-134" y="376" w="924" h="8" fill="#ffffff" stroke="#bcaaa4" strokeWidth="2"/>'
        '<ellipse cx="-80" cy="470" rx="26" ry="10" fill="#9ccc65"/><ellipse cx="880" cy="500" rx="30" ry="10" fill="#9ccc65"/></shape></child>',
        '    <child name="board" symbol="DA.Board"/>',
        f'    <child name="qiche" symbol="DA.Truck" x="{TRUCK_X}" y="{TRUCK_Y}" visible="false"/>']
for r in range(3):
    game.append(f'    <child name="spotInfo{r}" symbol="DA.Header" x="46" y="{CELL_Y + r * CELL}"/>')
    for c in range(5):
        game.append(f'    <child name="spot_{r}_{c}" symbol="DA.Cell" x="{CELL_X + c * CELL}" y="{CELL_Y + r * CELL}"/>')
game.append('    <child name="step1" symbol="DA.Arrival" x="0" y="0"/>')
for k, (x, y) in enumerate(HOMES):
    game.append(f'    <child name="{chr(97 + k)}" symbol="DA.Animal" x="{x}" y="{y}"/>')
game += [f'    <child name="msk" x="0" y="{CELL_Y - 14}"><shape><rect x="-134" y="0" w="1068" h="{536 - CELL_Y + 14}" {NONE}/></shape></child>',
         '    <child name="avatar" symbol="DA.Farmer" x="66" y="102" scale="0.78"/>',
         '    <child name="avatar_right" symbol="DA.FeedbackRight" x="66" y="102" scale="0.78"/>',
         '    <child name="avatar_wrong" symbol="DA.FeedbackWrong" x="66" y="102" scale="0.78"/>']
for box in boxes:
    game.append(f'    <child name="{box}" symbol="DA.{box}" x="{BOX_X}" y="{BOX_Y}"/>')
game.append('  </symbol>')
out += game + ['</package>']
open(sys.argv[1] if len(sys.argv) > 1 else "content/Data/Games/DA_01_02_G001.pkg", "w").write("\n".join(out) + "\n")
