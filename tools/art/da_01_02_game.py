#!/usr/bin/env python3
"""Writes content/Data/Games/DA_01_02_G001.pkg: the farm-animal picture graph of module DA_01_02."""
import sys

NONE = 'fill="#000000" fillAlpha="0"'

# Seven animal faces, about 56 points across, centred on (28, 28): horse, cow, sheep, pig, cock, goat, hen.
def face(frame):
    if frame == 1:  # horse: long brown face, dark mane
        return ('<ellipse cx="28" cy="30" rx="17" ry="25" fill="#a0522d" stroke="#5a2d0c" strokeWidth="2"/>'
                '<path d="M14 10 L22 0 L26 12 Z M42 10 L34 0 L30 12 Z" fill="#5a2d0c"/>'
                '<ellipse cx="28" cy="46" rx="11" ry="7" fill="#d2a679"/>'
                '<ellipse cx="21" cy="24" r="3" fill="#222222"/><ellipse cx="35" cy="24" r="3" fill="#222222"/>')
    if frame == 2:  # cow: white with black patches, pink muzzle, horns
        return ('<path d="M10 10 L4 2 M46 10 L52 2" stroke="#c9b27c" strokeWidth="4" ' + NONE + '/>'
                '<ellipse cx="28" cy="28" rx="22" ry="22" fill="#ffffff" stroke="#333333" strokeWidth="2"/>'
                '<ellipse cx="17" cy="18" rx="8" ry="6" fill="#222222"/><ellipse cx="40" cy="30" rx="6" ry="5" fill="#222222"/>'
                '<ellipse cx="28" cy="42" rx="13" ry="8" fill="#f7b6c2"/>'
                '<ellipse cx="22" cy="26" r="3" fill="#222222"/><ellipse cx="34" cy="24" r="3" fill="#222222"/>')
    if frame == 3:  # sheep: woolly cloud round a dark face
        return (''.join(f'<ellipse cx="{x}" cy="{y}" r="10" fill="#f4f4f4" stroke="#bbbbbb" strokeWidth="1"/>'
                        for x, y in [(14, 14), (28, 8), (42, 14), (48, 28), (42, 44), (28, 50), (14, 44), (8, 28)]) +
                '<ellipse cx="28" cy="30" rx="13" ry="16" fill="#4a4a4a"/>'
                '<ellipse cx="23" cy="26" r="3" fill="#ffffff"/><ellipse cx="33" cy="26" r="3" fill="#ffffff"/>')
    if frame == 4:  # pig: pink, round snout
        return ('<path d="M10 12 L14 0 L22 8 Z M46 12 L42 0 L34 8 Z" fill="#f08ca0"/>'
                '<ellipse cx="28" cy="30" rx="23" ry="21" fill="#f7a8b8" stroke="#c2647a" strokeWidth="2"/>'
                '<ellipse cx="28" cy="36" rx="10" ry="7" fill="#f08ca0" stroke="#c2647a" strokeWidth="2"/>'
                '<ellipse cx="25" cy="36" r="2" fill="#7a2e3e"/><ellipse cx="31" cy="36" r="2" fill="#7a2e3e"/>'
                '<ellipse cx="20" cy="24" r="3" fill="#222222"/><ellipse cx="36" cy="24" r="3" fill="#222222"/>')
    if frame == 5:  # cock: red comb, orange beak, wattle
        return ('<path d="M16 12 Q20 -2 26 8 Q30 -4 36 8 Q42 0 42 14 Z" fill="#e53935"/>'
                '<ellipse cx="28" cy="30" rx="18" ry="20" fill="#fff3e0" stroke="#8d6e63" strokeWidth="2"/>'
                '<path d="M44 28 L56 32 L44 36 Z" fill="#ffa000"/><ellipse cx="42" cy="44" rx="4" ry="6" fill="#e53935"/>'
                '<ellipse cx="34" cy="24" r="3" fill="#222222"/>')
    if frame == 6:  # goat: grey, curved horns, beard
        return ('<path d="M18 12 Q8 0 4 12 M38 12 Q48 0 52 12" stroke="#6d6d6d" strokeWidth="4" ' + NONE + '/>'
                '<ellipse cx="28" cy="28" rx="17" ry="21" fill="#c8c8c8" stroke="#6d6d6d" strokeWidth="2"/>'
                '<path d="M24 46 L28 58 L32 46 Z" fill="#9e9e9e"/>'
                '<ellipse cx="22" cy="24" r="3" fill="#222222"/><ellipse cx="34" cy="24" r="3" fill="#222222"/>')
    return ('<ellipse cx="28" cy="32" rx="21" ry="19" fill="#ffd54f" stroke="#c79a00" strokeWidth="2"/>'  # hen
            '<path d="M22 14 Q26 6 30 14" fill="#e53935"/>'
            '<path d="M46 30 L56 33 L46 36 Z" fill="#ff8f00"/>'
            '<ellipse cx="36" cy="26" r="3" fill="#222222"/>')

def animal_frames(prefix=""):
    return "".join(f'    <child name="{prefix}f{f}" frames="{f}"><shape>{face(f)}</shape></child>\n' for f in range(1, 8))

CELL_X, CELL_Y, CELL_W, CELL_H = 150, 118, 70, 70
out = ['<package main="com.lorvane.data.DataLoadBase" frameRate="30">',
       '  <!-- A picture graph: three rows of five cells for three farm animals; the pictures arrive by truck. -->',
       '  <symbol class="DA.Animal" frames="7">', animal_frames().rstrip("\n"), '  </symbol>',
       '  <symbol class="DA.Cell" frames="7">',
       f'    <child name="bg"><shape><rect x="3" y="3" w="{CELL_W - 6}" h="{CELL_H - 6}" r="10" fill="#fffde7"/></shape></child>',
       animal_frames().replace('"><shape>', '" x="7" y="7"><shape>').rstrip("\n"), '  </symbol>',
       '  <symbol class="DA.Header">',
       f'    <child name="plate"><shape><rect x="0" y="0" w="{CELL_W + 20}" h="{CELL_H}" r="14" fill="#8d6e63" stroke="#5d4037" strokeWidth="3"/></shape></child>',
       '    <child name="mc" symbol="DA.Animal" x="17" y="7"/>', '  </symbol>',
       '  <symbol class="DA.Truck">',
       '    <child name="art"><shape><rect x="0" y="20" w="150" h="70" r="10" fill="#43a047" stroke="#1b5e20" strokeWidth="3"/>'
       '<rect x="150" y="44" w="56" h="46" r="8" fill="#e53935" stroke="#8e0000" strokeWidth="3"/>'
       '<rect x="162" y="52" w="30" h="18" r="4" fill="#bbdefb"/>'
       '<ellipse cx="40" cy="96" r="14" fill="#333333"/><ellipse cx="176" cy="96" r="14" fill="#333333"/>'
       '<ellipse cx="40" cy="96" r="5" fill="#bdbdbd"/><ellipse cx="176" cy="96" r="5" fill="#bdbdbd"/></shape></child>',
       '  </symbol>',
       '  <symbol class="DA.Arrival" frames="40">',
       '    <child name="truck" symbol="DA.Truck" frames="1-40"><key frame="1" x="-260" y="0"/><key frame="20" x="0" y="0" tween="linear"/></child>',
       '  </symbol>',
       '  <symbol class="DA.Speech">',
       '    <child name="bubble"><shape><rect x="0" y="0" w="520" h="84" r="22" fill="#ffffff" stroke="#ff8f00" strokeWidth="4"/></shape></child>',
       '    <child name="txt" x="18" y="10"><text w="484" h="64" size="22" color="#3e2723" multiline="true" wordWrap="true"/></child>',
       '  </symbol>',
       '  <symbol class="DA.Button" code="com.lorvane.data.games.BtnDone2" frames="3">',
       '    <label frame="1" name="_up"/><label frame="2" name="_over"/><label frame="3" name="_down"/>',
       '    <action frame="1">stop</action>',
       '    <child name="face" frames="1-3"><shape><rect x="-40" y="-20" w="80" h="40" r="20" fill="#66bb6a" stroke="#ffffff" strokeWidth="3"/>'
       '<path d="M-13 0 L-4 9 L14 -10" stroke="#ffffff" strokeWidth="6" ' + NONE + '/></shape></child>',
       '  </symbol>',
       '  <symbol class="DA.Avatar">',
       '    <child name="body"><shape><ellipse cx="0" cy="0" r="40" fill="#ffcc80" stroke="#8d6e63" strokeWidth="3"/>'
       '<path d="M-40 -8 Q0 -70 40 -8 Z" fill="#fdd835" stroke="#8d6e63" strokeWidth="3"/></shape></child>',
       '    <child name="eyes"><shape><ellipse cx="-13" cy="0" r="5" fill="#222222"/><ellipse cx="13" cy="0" r="5" fill="#222222"/></shape></child>',
       '    <child name="mouth"><shape><path d="M-12 16 Q0 26 12 16" stroke="#222222" strokeWidth="4" ' + NONE + '/></shape></child>',
       '  </symbol>']
for name, color, mark in [("Right", "#4caf50", '<path d="M-18 0 L-5 14 L20 -14" stroke="#ffffff" strokeWidth="8" ' + NONE + '/>'),
                          ("Wrong", "#ff9800", '<path d="M-14 -14 L14 14 M14 -14 L-14 14" stroke="#ffffff" strokeWidth="8" ' + NONE + '/>')]:
    out += [f'  <symbol class="DA.Feedback{name}" frames="24">',
            f'    <child name="face" frames="1-24"><shape><ellipse cx="0" cy="0" r="40" fill="{color}"/>{mark}</shape>'
            '<key frame="1" scale="0.5"/><key frame="8" scale="1.15" tween="linear"/><key frame="14" scale="1"/></child>',
            '  </symbol>']
boxes = {"introBox": ["DA_01_02_001", "DA_01_02_002"],
         "showBox": ["DA_01_02_004", "DA_01_02_010", "nowYourTurn"],
         "goBox": ["DA_01_02_008$DA_01_02_015", "DA_01_02_005", "DA_01_02_009", "DA_01_02_011", "DA_01_02_012", "wellDone"]}
buttons = {"DA_01_02_010": "btnContinue", "DA_01_02_008$DA_01_02_015": "btnDone"}
for box, ids in boxes.items():
    out.append(f'  <symbol class="DA.{box}">')
    for i in ids:
        if i in buttons:
            out.append(f'    <child name="{i}" symbol="DA.{box}.{buttons[i]}"/>')
        else:
            out.append(f'    <child name="{i}" symbol="DA.Speech"/>')
    out.append('  </symbol>')
    for i in ids:
        if i in buttons:
            out.append(f'  <symbol class="DA.{box}.{buttons[i]}">')
            out.append('    <child name="bubble"><shape><rect x="0" y="0" w="520" h="84" r="22" fill="#ffffff" stroke="#ff8f00" strokeWidth="4"/></shape></child>')
            out.append('    <child name="txt" x="18" y="10"><text w="410" h="64" size="22" color="#3e2723" multiline="true" wordWrap="true"/></child>')
            out.append(f'    <child name="{buttons[i]}" symbol="DA.Button" x="470" y="42"/>')
            out.append('  </symbol>')
game = ['  <symbol class="com.lorvane.data.games.DA_01_02_G001" code="com.lorvane.data.games.DA_01_02_G001">',
        '    <child name="sky"><shape><rect x="0" y="0" w="800" h="600" fill="#e3f2fd"/><rect x="0" y="380" w="800" h="220" fill="#aed581"/>'
        '<ellipse cx="700" cy="70" r="36" fill="#fff176"/></shape></child>',
        f'    <child name="board"><shape><rect x="40" y="{CELL_Y - 10}" w="{CELL_X - 40 + 5 * CELL_W + 20}" h="{3 * CELL_H + 20}" r="18" fill="#fff8e1" stroke="#8d6e63" strokeWidth="4"/>'
        + "".join(f'<rect x="{CELL_X + c * CELL_W + 3}" y="{CELL_Y + r * CELL_H + 3}" w="{CELL_W - 6}" h="{CELL_H - 6}" r="10" fill="#ffffff" stroke="#d7ccc8" strokeWidth="2"/>'
                  for r in range(3) for c in range(5)) + '</shape></child>',
        '    <child name="qiche" symbol="DA.Truck" x="560" y="420"/>']
for r in range(3):
    game.append(f'    <child name="spotInfo{r}" symbol="DA.Header" x="50" y="{CELL_Y + r * CELL_H}"/>')
    for c in range(5):
        game.append(f'    <child name="spot_{r}_{c}" symbol="DA.Cell" x="{CELL_X + c * CELL_W}" y="{CELL_Y + r * CELL_H}"/>')
game.append('    <child name="step1" symbol="DA.Arrival" x="560" y="420"/>')
homes = [(80 + (k % 8) * 62, 450 + (k // 8) * 70) for k in range(15)]
for k, (x, y) in enumerate(homes):
    game.append(f'    <child name="{chr(97 + k)}" symbol="DA.Animal" x="{x}" y="{y}"/>')
game += ['    <child name="msk" x="0" y="430"><shape><rect x="0" y="0" w="800" h="170" fill="#000000" fillAlpha="0"/></shape></child>',
         '    <child name="avatar" symbol="DA.Avatar" x="720" y="200"/>',
         '    <child name="avatar_right" symbol="DA.FeedbackRight" x="720" y="200"/>',
         '    <child name="avatar_wrong" symbol="DA.FeedbackWrong" x="720" y="200"/>']
for box in boxes:
    game.append(f'    <child name="{box}" symbol="DA.{box}" x="60" y="12"/>')
game.append('  </symbol>')
out += game + ['</package>']
open(sys.argv[1] if len(sys.argv) > 1 else "content/Data/Games/DA_01_02_G001.pkg", "w").write("\n".join(out) + "\n")
