#!/usr/bin/env python3
"""Writes content/Data/Games/GE_02_07_G001.pkg: the shapes-into-bins game of module GE_02_07.

Stage layout (800 x 600; the title and the star counter take the top 56 points, the control bar the
bottom 62): Ollie the owl and the speech bubble at the top, the waiting place in the middle, the five
bins above the control bar, each with a small picture of what it takes. The shape waits off-stage on
the left until it slides in."""
import math, sys

from face_parts import eyes_symbol, mouth_symbol

COLORS = ["#e8543a", "#3a8ee8", "#f2b632", "#4caf50", "#9c5fd6", "#ff7fb0", "#26b5b0", "#ff9a3c"]

def poly(points, fill, stroke="#333333"):
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points) + " Z"
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" strokeWidth="3"/>'

def regular(n, r, cx=0, cy=0, turn=-90):
    return [(cx + r * math.cos(math.radians(turn + 360 * k / n)), cy + r * math.sin(math.radians(turn + 360 * k / n))) for k in range(n)]

def star(r, cx=0, cy=0):
    return [(cx + (r if k % 2 == 0 else r * 0.45) * math.cos(math.radians(-90 + 36 * k)),
             cy + (r if k % 2 == 0 else r * 0.45) * math.sin(math.radians(-90 + 36 * k))) for k in range(10)]

# Each shape is centred on (0, 0), about 90 points across. Categories by bin:
# spot1 triangles, spot2 stars, spot3 squares and rectangles, spot4 circles and ovals, spot5 hexagons.
def shape(frame):
    c = COLORS[frame % len(COLORS)]
    if frame in (3, 7, 13, 14):
        return poly({3: regular(3, 48, 0, 8), 7: [(-45, 35), (45, 35), (-45, -40)], 13: [(-50, 35), (50, 35), (0, -25)], 14: regular(3, 38, 0, 6, 90)}[frame], c)
    if frame in (4, 5):
        return poly(star(48 if frame == 4 else 36), c)
    if frame in (9, 10, 11, 12):
        w, h = {9: (80, 80), 10: (96, 56), 11: (56, 56), 12: (40, 90)}[frame]
        return f'<rect x="{-w/2}" y="{-h/2}" w="{w}" h="{h}" fill="{c}" stroke="#333333" strokeWidth="3"/>'
    if frame in (1, 2, 6, 16):
        rx, ry = {1: (45, 45), 2: (30, 30), 6: (50, 32), 16: (28, 44)}[frame]
        return f'<ellipse cx="0" cy="0" rx="{rx}" ry="{ry}" fill="{c}" stroke="#333333" strokeWidth="3"/>'
    return poly(regular(6, 46 if frame == 8 else 32, 0, 0, 0), c)

BINS = {1: 3, 2: 4, 3: 9, 4: 1, 5: 8}
BIN_X = [40, 190, 340, 490, 640]
BIN_Y = 388
WAIT = (400, 272)
OWL = (-128, 58, 0.7)
SPEECHES = {
    "introBox": [f"GE_02_07_00{k}" for k in range(1, 9)],
    "showBox": ["GE_02_07_009", "GE_02_07_010", "GE_02_07_011", "GE_02_07_012", "nowYourTurn"],
    "goBox": ["GE_02_07_013", "GE_02_07_014", "GE_02_07_015", "GE_02_07_016"],
}

out = ['<package main="com.lorvane.data.DataLoadBase" frameRate="30">',
       '  <!-- Shapes into five bins: triangles, stars, squares and rectangles, circles and ovals, hexagons. -->',
       '  <symbol class="com.lorvane.activities.GE_02_07" code="com.lorvane.activities.ActivityRoot"/>',
       '  <image id="geOwl" file="../../art/owl.svg"/>']
out.append('  <symbol class="GE.Shape" frames="16">')
for f in range(1, 17):
    out.append(f'    <child name="s{f}" frames="{f}"><shape>{shape(f)}</shape></child>')
out.append('  </symbol>')
for k, f in BINS.items():
    out.append(f'  <symbol class="GE.Bin{k}">')
    out.append('    <child name="art"><shape><path d="M0 0 L120 0 L108 130 L12 130 Z" fill="#fff4d6" stroke="#8a6d2b" strokeWidth="4"/>'
               '<rect x="-6" y="-10" w="132" h="16" r="6" fill="#c98b2b" stroke="#8a6d2b" strokeWidth="3"/>'
               '<ellipse cx="60" cy="76" r="38" fill="#ffffff" stroke="#e0c48a" strokeWidth="3"/></shape></child>')
    out.append(f'    <child name="label" x="60" y="76" scale="0.58"><shape>{shape(f)}</shape></child>')
    out.append('  </symbol>')
for k, f in BINS.items():
    out.append(f'  <symbol class="GE.Category{k}" frames="2">')
    out.append(f'    <child name="glow" frames="2"><shape><rect x="-58" y="-58" w="116" h="116" r="18" fill="#fff59d" stroke="#f2b632" strokeWidth="5"/></shape></child>')
    out.append(f'    <child name="pic"><shape>{shape(f)}</shape></child>')
    out.append('  </symbol>')
out.append('  <symbol class="GE.Speech">')
out.append('    <child name="bubble"><shape><rect x="0" y="0" w="620" h="112" r="18" fill="#fffbe6" stroke="#f2b01e" strokeWidth="3"/>'
           '<path d="M0 40 L-24 58 L0 70 Z" fill="#fffbe6" stroke="#f2b01e" strokeWidth="3"/><rect x="-2" y="38" w="8" h="34" fill="#fffbe6"/></shape></child>')
out.append('    <child name="txt" x="18" y="10"><text w="584" h="96" font="DefaultFont" size="24" color="#263238" multiline="true" wordWrap="true"/></child>')
out.append('  </symbol>')
out.append('  <symbol class="GE.Feedback" frames="2">')
out.append('    <child name="m" symbol="GE.FeedbackMotion"/>')
out.append('    <child name="good" frames="1"><shape><ellipse cx="0" cy="0" r="44" fill="#4caf50"/><path d="M-22 0 L-6 18 L24 -16" stroke="#ffffff" strokeWidth="9" fill="#000000" fillAlpha="0"/></shape></child>')
out.append('    <child name="bad" frames="2"><shape><ellipse cx="0" cy="0" r="44" fill="#ff9a3c"/><path d="M-16 -16 L16 16 M16 -16 L-16 16" stroke="#ffffff" strokeWidth="9" fill="#000000" fillAlpha="0"/></shape></child>')
out.append('  </symbol>')
out.append('  <symbol class="GE.FeedbackMotion" frames="20">')
out.append('    <child name="ring" frames="1-20"><shape><ellipse cx="0" cy="0" r="54" fill="#000000" fillAlpha="0" stroke="#fff59d" strokeWidth="6"/></shape>'
           '<key frame="1" scale="0.6"/><key frame="20" scale="1.3" tween="linear"/></child>')
out.append('    <action frame="20">stop</action>')
out.append('  </symbol>')
out += eyes_symbol("GE.OwlEyes",
                   '<ellipse cx="-24" cy="0" r="9" fill="#37474f"/><ellipse cx="24" cy="0" r="9" fill="#37474f"/><ellipse cx="-20.9" cy="-3.2" r="2.7" fill="#ffffff"/><ellipse cx="27.2" cy="-3.2" r="2.7" fill="#ffffff"/>',
                   '<path d="M-33 0 Q-24 6.3 -15 0 M15 0 Q24 6.3 33 0" stroke="#37474f" strokeWidth="3" fillAlpha="0"/>')
out += mouth_symbol("GE.OwlMouth",
                    '<path d="M-9 0 Q0 8.1 9 0" stroke="#37474f" strokeWidth="3" fillAlpha="0"/>',
                    '<ellipse cx="0" cy="2" rx="7.2" ry="7.2" fill="#c62828" stroke="#37474f" strokeWidth="2"/><ellipse cx="0" cy="4" rx="4" ry="2.7" fill="#f48fb1"/>',
                    '<ellipse cx="0" cy="1" rx="5.4" ry="3.2" fill="#c62828" stroke="#37474f" strokeWidth="2"/>',
                    '<path d="M-6.3 1 L6.3 1" stroke="#37474f" strokeWidth="3"/>')
out.append('  <symbol class="GE.Owl">')
out.append('    <child><image ref="geOwl"/></child>')
out.append('    <child name="eyes" symbol="GE.OwlEyes" x="80" y="74"/>')
out.append('    <child name="mouth" symbol="GE.OwlMouth" x="80" y="114"/>')
out.append('  </symbol>')
out.append('  <symbol class="com.lorvane.data.games.GE_02_07_G001" code="com.lorvane.data.games.GE_02_07_G001">')
out.append('    <child name="sky"><shape><rect x="-134" y="0" w="1068" h="600" fill="#eaf6ff"/><ellipse cx="120" cy="420" rx="330" ry="44" fill="#cdeccf"/>'
           '<ellipse cx="690" cy="426" rx="340" ry="50" fill="#cdeccf"/><rect x="-134" y="430" w="1068" h="170" fill="#cdeccf"/>'
           '</shape></child>')
for k in range(1, 6):
    out.append(f'    <child name="spot{k}" symbol="GE.Bin{k}" x="{BIN_X[k-1]}" y="{BIN_Y}"/>')
for k in range(1, 6):
    out.append(f'    <child name="mc{k}" symbol="GE.Category{k}" x="{BIN_X[k-1] + 60}" y="300"/>')
out.append(f'    <child name="endMc" x="{WAIT[0]}" y="{WAIT[1]}"><shape><rect x="-50" y="-50" w="100" h="100" fill="#000000" fillAlpha="0"/></shape></child>')
out.append(f'    <child name="avatar" symbol="GE.Owl" x="{OWL[0]}" y="{OWL[1]}" scale="{OWL[2]}"/>')
out.append(f'    <child name="avatar_mc" symbol="GE.Feedback" x="{OWL[0] + 80 * OWL[2]:.0f}" y="{OWL[1] + 90 * OWL[2]:.0f}"/>')
for boxName, ids in SPEECHES.items():
    out.append(f'    <child name="{boxName}" symbol="GE.{boxName}" x="52" y="66"/>')
out.append(f'    <child name="dragMc" symbol="GE.Shape" x="-240" y="{WAIT[1]}"/>')
out.append('  </symbol>')
for boxName, ids in SPEECHES.items():
    out.append(f'  <symbol class="GE.{boxName}">')
    for i in ids:
        out.append(f'    <child name="{i}" symbol="GE.Speech"/>')
    out.append('  </symbol>')
out.append('</package>')
open(sys.argv[1] if len(sys.argv) > 1 else "content/Data/Games/GE_02_07_G001.pkg", "w").write("\n".join(out) + "\n")
