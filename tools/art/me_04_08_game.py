#!/usr/bin/env python3
"""Writes content/Data/Games/ME_04_08_G001.pkg, the perimeter game of module ME_04_08, and
content/Data/Speeches/ME_04_08_Speeches.pkg, the module's slide speeches.

Nine pictures of things a child knows, each W x H units on a unit grid (a unit is 20 points); twelve
sticks of 4, 8 and 12 units marked unit by unit, coloured by the side they belong to (top red, right
blue, bottom green, left orange); the counter panel; Bruno the beaver, who blinks, talks, cheers and
thinks. The package also holds the module's root symbol, so the game starts by itself (--game).
"""
import sys

from face_parts import eyes_symbol, mouth_symbol

U = 20            # points per unit
T = 16            # thickness of a stick
CX, CY = 375, 306  # centre of every picture
SIDE_COLOURS = {"t": ("#e53935", "#ef9a9a"), "r": ("#1e88e5", "#90caf9"),
                "b": ("#43a047", "#a5d6a7"), "l": ("#fb8c00", "#ffcc80")}
LENGTHS = (4, 8, 12)

out = []
add = out.append


def text(w, h, size, colour, body="", align="center", bold=True, extra=""):
    b = ' bold="true"' if bold else ""
    return (f'<text w="{w}" h="{h}" font="DefaultFont" size="{size}" color="{colour}" align="{align}"{b}{extra}>'
            f'{body}</text>')


# ---- sticks: the drag items and the rules drawn on the pictures
def stick(side, n):
    dark, light = SIDE_COLOURS[side]
    length = n * U
    horiz = side in "tb"
    parts = []
    for k in range(n):
        fill = dark if k % 2 == 0 else light
        x, y, w, h = (k * U, 0, U, T) if horiz else (0, k * U, T, U)
        parts.append(f'<rect x="{x}" y="{y}" w="{w}" h="{h}" fill="{fill}"/>')
    w, h = (length, T) if horiz else (T, length)
    parts.append(f'<rect x="0" y="0" w="{w}" h="{h}" r="4" fill="#000000" fillAlpha="0" stroke="#5d4037" strokeWidth="2"/>')
    bx, by = (length / 2, T / 2) if horiz else (T / 2, length / 2)
    parts.append(f'<ellipse cx="{bx}" cy="{by}" r="12" fill="#ffffff" stroke="{dark}" strokeWidth="3"/>')
    add(f'  <symbol class="ME.Stick_{side}{n}">')
    add(f'    <child name="art"><shape>{"".join(parts)}</shape></child>')
    add(f'    <child name="num" x="{bx - 14}" y="{by - 11}">{text(28, 22, 15, "#263238", str(n))}</child>')
    add('  </symbol>')


for side in "trbl":
    for n in LENGTHS:
        stick(side, n)


# ---- the nine pictures
def grid(w, h, colour="#ffffff", alpha="0.55"):
    """Unit lines over a w x h unit area."""
    lines = [f'M{x * U} 0 L{x * U} {h * U}' for x in range(1, w)] + [f'M0 {y * U} L{w * U} {y * U}' for y in range(1, h)]
    return f'<path d="{" ".join(lines)}" stroke="{colour}" strokeAlpha="{alpha}" strokeWidth="1.5" fill="#000000" fillAlpha="0"/>'


def guides(w, h):
    """Dashes in each side's colour where its stick goes."""
    parts = []
    for side, (dark, _) in SIDE_COLOURS.items():
        for k in range(w if side in "tb" else h):
            if side == "t": x, y, dw, dh = k * U + 4, -T + 5, U - 8, 5
            elif side == "b": x, y, dw, dh = k * U + 4, h * U + 6, U - 8, 5
            elif side == "l": x, y, dw, dh = -T + 5, k * U + 4, 5, U - 8
            else: x, y, dw, dh = w * U + 6, k * U + 4, 5, U - 8
            parts.append(f'<rect x="{x}" y="{y}" w="{dw}" h="{dh}" r="2" fill="{dark}" fillAlpha="0.6"/>')
    return "".join(parts)


def photo_frame(w, h):
    W, H = w * U, h * U
    return (f'<rect x="0" y="0" w="{W}" h="{H}" fill="#8d6e63"/>'
            f'<rect x="10" y="10" w="{W-20}" h="{H-20}" fill="#bbdefb"/>'
            f'<ellipse cx="{W-26}" cy="26" r="9" fill="#ffeb3b"/>'
            f'<path d="M10 {H-10} L30 {H-36} L46 {H-22} L56 {H-32} L{W-10} {H-10} Z" fill="#66bb6a"/>') + grid(w, h)


def chocolate(w, h):
    W, H = w * U, h * U
    squares = "".join(f'<rect x="{x*U+2}" y="{y*U+2}" w="{U-4}" h="{U-4}" r="3" fill="#795548"/>'
                      for x in range(w) for y in range(h))
    return (f'<rect x="0" y="0" w="{W}" h="{H}" r="4" fill="#4e342e"/>{squares}'
            f'<path d="M{W-44} 0 L{W} 0 L{W} {H} L{W-30} {H} L{W-52} {H/2} Z" fill="#d32f2f"/>'
            f'<rect x="{W-40}" y="{H/2-6}" w="30" h="12" fill="#ffffff" fillAlpha="0.7"/>')


def garden_bed(w, h):
    W, H = w * U, h * U
    plants = "".join(
        f'<path d="M{x+10} {H-8} L{x+10} {H-34}" stroke="#2e7d32" strokeWidth="3"/>'
        f'<ellipse cx="{x+10}" cy="{H-40}" r="7" fill="{["#ec407a", "#ffca28", "#ab47bc"][(x // 40) % 3]}"/>'
        f'<ellipse cx="{x+4}" cy="{H-22}" rx="6" ry="3" fill="#43a047"/>'
        for x in range(0, W, 40))
    return (f'<rect x="0" y="0" w="{W}" h="{H}" fill="#6d4c41"/><rect x="0" y="{H-20}" w="{W}" h="20" fill="#5d4037"/>'
            f'{plants}') + grid(w, h, "#ffffff", "0.35")


def book(w, h):
    W, H = w * U, h * U
    return (f'<rect x="0" y="0" w="{W}" h="{H}" r="3" fill="#3949ab"/><rect x="0" y="0" w="12" h="{H}" fill="#283593"/>'
            f'<rect x="22" y="24" w="{W-34}" h="26" r="3" fill="#fff59d"/>'
            f'<path d="M26 32 L{W-18} 32 M26 42 L{W-28} 42" stroke="#5d4037" strokeWidth="3"/>'
            f'<ellipse cx="{W/2+6}" cy="{H/2+20}" r="18" fill="#ffb74d"/>'
            f'<path d="M{W/2-8} {H/2+20} L{W/2+6} {H/2+4} L{W/2+20} {H/2+20}" stroke="#e65100" strokeWidth="3" fill="#000000" fillAlpha="0"/>') + grid(w, h)


def window(w, h):
    W, H = w * U, h * U
    return (f'<rect x="0" y="0" w="{W}" h="{H}" fill="#ffffff"/><rect x="8" y="8" w="{W-16}" h="{H-16}" fill="#81d4fa"/>'
            f'<ellipse cx="{W/3}" cy="{H/3}" rx="22" ry="12" fill="#ffffff"/>'
            f'<rect x="{W/2-4}" y="0" w="8" h="{H}" fill="#ffffff"/><rect x="0" y="{H/2-4}" w="{W}" h="8" fill="#ffffff"/>'
            f'<rect x="-6" y="{H-6}" w="{W+12}" h="8" fill="#bcaaa4"/>') + grid(w, h, "#0277bd", "0.35")


def board(w, h):
    W, H = w * U, h * U
    return (f'<rect x="0" y="0" w="{W}" h="{H}" fill="#a1887f"/><rect x="8" y="8" w="{W-16}" h="{H-16}" fill="#2e7d32"/>'
            f'<path d="M30 50 L60 50 M45 35 L45 65 M80 50 L110 50 M80 42 L110 42" stroke="#ffffff" strokeWidth="4"/>'
            f'<path d="M140 70 Q170 30 200 70" stroke="#fff59d" strokeWidth="4" fill="#000000" fillAlpha="0"/>'
            f'<rect x="{W-60}" y="{H-14}" w="30" h="6" fill="#ffffff"/>') + grid(w, h, "#ffffff", "0.3")


def door(w, h):
    W, H = w * U, h * U
    return (f'<rect x="0" y="0" w="{W}" h="{H}" fill="#a0522d"/>'
            f'<rect x="12" y="14" w="{W-24}" h="{H/2-24}" r="4" fill="#8b4513"/>'
            f'<rect x="12" y="{H/2+6}" w="{W-24}" h="{H/2-22}" r="4" fill="#8b4513"/>'
            f'<ellipse cx="{W-14}" cy="{H/2}" r="6" fill="#ffd54f" stroke="#8d6e63" strokeWidth="2"/>') + grid(w, h, "#ffffff", "0.35")


def rug(w, h):
    W, H = w * U, h * U
    fringe = "".join(f'<path d="M{x} 0 L{x} -6 M{x} {H} L{x} {H+6}" stroke="#ffcc80" strokeWidth="2"/>' for x in range(4, W, 8))
    return (f'<rect x="0" y="0" w="{W}" h="{H}" fill="#c62828"/><rect x="12" y="12" w="{W-24}" h="{H-24}" fill="#ef6c00"/>'
            f'<path d="M{W/2} 40 L{W-30} {H/2} L{W/2} {H-40} L30 {H/2} Z" fill="#ffca28"/>'
            f'<ellipse cx="{W/2}" cy="{H/2}" r="18" fill="#c62828"/>{fringe}') + grid(w, h, "#ffffff", "0.35")


def pool(w, h):
    W, H = w * U, h * U
    waves = "".join(f'<path d="M20 {y} Q50 {y-10} 80 {y} Q110 {y+10} 140 {y} Q170 {y-10} 200 {y}" stroke="#e1f5fe" strokeWidth="3" fill="#000000" fillAlpha="0"/>'
                    for y in (60, 120, 180))
    return (f'<rect x="0" y="0" w="{W}" h="{H}" fill="#b0bec5"/><rect x="8" y="8" w="{W-16}" h="{H-16}" fill="#29b6f6"/>{waves}'
            f'<path d="M{W-40} 8 L{W-40} 50 M{W-24} 8 L{W-24} 50 M{W-40} 22 L{W-24} 22 M{W-40} 38 L{W-24} 38" stroke="#eceff1" strokeWidth="4"/>'
            f'<ellipse cx="60" cy="{H-60}" r="16" fill="#ff7043"/><ellipse cx="60" cy="{H-60}" r="7" fill="#29b6f6"/>') + grid(w, h, "#ffffff", "0.45")


# frame: (W, H, drawing)
PICTURES = [(4, 4, photo_frame), (8, 4, chocolate), (12, 4, garden_bed), (4, 8, book), (8, 8, window),
            (12, 8, board), (4, 12, door), (8, 12, rug), (12, 12, pool)]

for w, h, draw in PICTURES:
    add(f'  <symbol class="ME.Pic{w}x{h}">')
    add(f'    <child name="guides"><shape>{guides(w, h)}</shape></child>')
    add(f'    <child name="thing"><shape>{draw(w, h)}</shape></child>')
    add(f'    <child name="edge"><shape><rect x="0" y="0" w="{w*U}" h="{h*U}" fill="#000000" fillAlpha="0" stroke="#3e2723" strokeWidth="2"/></shape></child>')
    add('  </symbol>')

add(f'  <symbol class="ME.Picture" frames="{len(PICTURES)}">')
add('    <action frame="1">stop</action>')
for frame, (w, h, _) in enumerate(PICTURES, 1):
    x0, y0 = CX - w * U // 2, CY - h * U // 2
    add(f'    <child name="mc{w}x{h}" symbol="ME.Pic{w}x{h}" frames="{frame}" x="{x0}" y="{y0}"/>')
    add(f'    <child name="rulet" symbol="ME.Stick_t{w}" frames="{frame}" x="{x0}" y="{y0 - T}"/>')
    add(f'    <child name="ruler" symbol="ME.Stick_r{h}" frames="{frame}" x="{x0 + w * U}" y="{y0}"/>')
    add(f'    <child name="ruleb" symbol="ME.Stick_b{w}" frames="{frame}" x="{x0}" y="{y0 + h * U}"/>')
    add(f'    <child name="rulel" symbol="ME.Stick_l{h}" frames="{frame}" x="{x0 - T}" y="{y0}"/>')
add('  </symbol>')

# ---- the spots: transparent areas around where each side lies on every picture (a dropped stick goes
# to the spot it covers most; they overlap only at the corners)
SPOTS = {"leftSpot": (CX - 150, CY - 120, 122, 240), "rightSpot": (CX + 28, CY - 120, 122, 240),
         "topSpot": (CX - 120, CY - 146, 240, 118), "botSpot": (CX - 120, CY + 28, 240, 118)}
for spot, (x, y, w, h) in SPOTS.items():
    add(f'  <symbol class="ME.{spot}">')
    add(f'    <child name="area"><shape><rect x="0" y="0" w="{w}" h="{h}" fill="#000000" fillAlpha="0"/></shape></child>')
    add('  </symbol>')

# ---- the counter panel
arrow_up = '<path d="M32 8 L48 30 L16 30 Z" fill="#ffffff"/>'
arrow_down = '<path d="M32 32 L48 10 L16 10 Z" fill="#ffffff"/>'
pressed_up = '<path d="M32 12 L48 34 L16 34 Z" fill="#b2dfdb"/>'
pressed_down = '<path d="M32 36 L48 14 L16 14 Z" fill="#b2dfdb"/>'
for name, (a1, a2) in {"ME.UpBtn": (arrow_up, pressed_up), "ME.DownBtn": (arrow_down, pressed_down)}.items():
    add(f'  <symbol class="{name}" frames="2">')
    add('    <action frame="1">stop</action>')
    add(f'    <child frames="1"><shape><rect x="0" y="4" w="64" h="40" r="12" fill="#00695c"/><rect x="0" y="0" w="64" h="40" r="12" fill="#26a69a" stroke="#ffffff" strokeWidth="3"/>{a1}</shape></child>')
    add(f'    <child frames="2"><shape><rect x="0" y="4" w="64" h="40" r="12" fill="#004d40" stroke="#ffffff" strokeWidth="3"/>{a2}</shape></child>')
    add('  </symbol>')
add('  <symbol class="ME.Number">')
add('    <child name="bg"><shape><rect x="0" y="0" w="36" h="36" r="8" fill="#ffffff" stroke="#80cbc4" strokeWidth="2"/></shape></child>')
add(f'    <child name="txt" x="0" y="5">{text(36, 28, 20, "#004d40")}</child>')
add('  </symbol>')
add('  <symbol class="ME.Sum">')
add('    <child name="bg"><shape><rect x="0" y="0" w="124" h="92" r="14" fill="#ffffff" stroke="#00897b" strokeWidth="4"/></shape></child>')
add(f'    <child name="txt" x="0" y="14">{text(124, 64, 52, "#004d40", "0")}</child>')
add('  </symbol>')
add('  <symbol class="ME.Units">')
add(f'    <child name="txt">{text(220, 26, 17, "#00695c", "units all the way around", bold=False)}</child>')
add('  </symbol>')
add('  <symbol class="ME.Perimeter">')
add('    <child name="card"><shape><rect x="0" y="6" w="236" h="236" r="20" fill="#00695c" fillAlpha="0.35"/>'
    '<rect x="0" y="0" w="236" h="236" r="20" fill="#e0f2f1" stroke="#00897b" strokeWidth="4"/></shape></child>')
add(f'    <child name="txt" x="8" y="8">{text(220, 30, 22, "#004d40", "Perimeter")}</child>')
for k in range(4):
    add(f'    <child name="add{k + 1}" symbol="ME.Number" x="{10 + k * 56}" y="48"/>')
    if k < 3:
        add(f'    <child x="{46 + k * 56}" y="50">{text(20, 30, 22, "#004d40", "+")}</child>')
add(f'    <child x="10" y="120">{text(24, 40, 32, "#004d40", "=")}</child>')
add('    <child name="sum" symbol="ME.Sum" x="36" y="96"/>')
add('    <child name="upBtn" symbol="ME.UpBtn" x="166" y="96"/>')
add('    <child name="downBtn" symbol="ME.DownBtn" x="166" y="146"/>')
add('    <child name="units" symbol="ME.Units" x="8" y="200"/>')
add('  </symbol>')

# ---- Bruno the beaver
BODY = ('<ellipse cx="34" cy="30" rx="26" ry="12" fill="#5d4037" stroke="#3e2723" strokeWidth="2"/>'
        '<path d="M16 26 L52 34 M18 34 L50 26" stroke="#3e2723" strokeWidth="1.5"/>'
        '<ellipse cx="0" cy="18" rx="34" ry="32" fill="#8d6e63" stroke="#4e342e" strokeWidth="3"/>'
        '<ellipse cx="0" cy="26" rx="20" ry="20" fill="#d7ccc8"/>'
        '<ellipse cx="-26" cy="-34" r="9" fill="#6d4c41"/><ellipse cx="26" cy="-34" r="9" fill="#6d4c41"/>'
        '<ellipse cx="0" cy="-14" rx="32" ry="28" fill="#a1887f" stroke="#4e342e" strokeWidth="3"/>'
        '<ellipse cx="0" cy="-2" rx="16" ry="11" fill="#d7ccc8"/>'
        '<ellipse cx="0" cy="-8" rx="6" ry="4" fill="#3e2723"/>'
        '<ellipse cx="-20" cy="-2" rx="5" ry="3" fill="#ff8a65" fillAlpha="0.6"/><ellipse cx="20" cy="-2" rx="5" ry="3" fill="#ff8a65" fillAlpha="0.6"/>')
TEETH = '<rect x="-5" y="6" w="10" h="9" fill="#ffffff" stroke="#4e342e" strokeWidth="1.5"/><path d="M0 6 L0 15" stroke="#4e342e" strokeWidth="1"/>'

BRUNO_EYES = ('<ellipse cx="-12" cy="0" r="6" fill="#1b1b1b"/><ellipse cx="12" cy="0" r="6" fill="#1b1b1b"/>'
              '<ellipse cx="-10" cy="-2" r="2" fill="#ffffff"/><ellipse cx="14" cy="-2" r="2" fill="#ffffff"/>',
              '<path d="M-18 0 Q-12 4 -6 0 M6 0 Q12 4 18 0" stroke="#1b1b1b" strokeWidth="3" fill="#000000" fillAlpha="0"/>')
BRUNO_MOUTH = ('<path d="M-9 0 Q0 6 9 0" stroke="#3e2723" strokeWidth="3" fill="#000000" fillAlpha="0"/>',
               '<ellipse cx="0" cy="4" rx="8" ry="8" fill="#b71c1c" stroke="#3e2723" strokeWidth="2"/>',
               '<ellipse cx="0" cy="2" rx="7" ry="4" fill="#b71c1c" stroke="#3e2723" strokeWidth="2"/>',
               '<path d="M-7 1 L7 1" stroke="#3e2723" strokeWidth="3"/>')
out += eyes_symbol("ME.Eyes", *BRUNO_EYES) + mouth_symbol("ME.Mouth", *BRUNO_MOUTH)
add('  <symbol class="ME.Beaver">')
add(f'    <child name="body"><shape>{BODY}</shape></child>')
add('    <child name="eyes" symbol="ME.Eyes" x="0" y="-22"/>')
add('    <child name="mouth" symbol="ME.Mouth" x="0" y="2"/>')
add(f'    <child name="teeth"><shape>{TEETH}</shape></child>')
add('  </symbol>')
add('  <symbol class="ME.Cheer" frames="24">')
add('    <child name="b" symbol="ME.Beaver"><key frame="1" y="0"/><key frame="6" y="-26" tween="easeOut"/><key frame="12" y="0" tween="easeIn"/>'
    '<key frame="18" y="-18" tween="easeOut"/><key frame="24" y="0" tween="easeIn"/></child>')
add('    <child name="smile"><shape><path d="M-12 0 Q0 14 12 0" stroke="#3e2723" strokeWidth="3" fill="#b71c1c"/></shape>'
    '<key frame="1" y="2"/><key frame="6" y="-24" tween="easeOut"/><key frame="12" y="2" tween="easeIn"/><key frame="18" y="-16" tween="easeOut"/><key frame="24" y="2" tween="easeIn"/></child>')
for k, (sx, sy) in enumerate([(-52, -50), (50, -56), (0, -76)]):
    add(f'    <child name="star{k}" x="{sx}" y="{sy}"><shape><path d="M0 -12 L4 -4 L12 0 L4 4 L0 12 L-4 4 L-12 0 L-4 -4 Z" fill="#ffd600" stroke="#f9a825" strokeWidth="2"/></shape>'
        f'<key frame="1" scale="0.2"/><key frame="{8 + 4 * k}" scale="1.3" tween="easeOut"/><key frame="24" scale="0.8" tween="easeIn"/></child>')
add('    <action frame="24">stop</action>')
add('  </symbol>')
add('  <symbol class="ME.Think" frames="24">')
add('    <child name="b" symbol="ME.Beaver"><key frame="1" rotation="0"/><key frame="8" rotation="-10" tween="easeInOut"/>'
    '<key frame="16" rotation="8" tween="easeInOut"/><key frame="24" rotation="0" tween="easeInOut"/></child>')
add(f'    <child name="mark" x="44" y="-58">{text(30, 40, 34, "#6a1b9a", "?")}<key frame="1" scale="0.4"/><key frame="10" scale="1.2" tween="easeOut"/><key frame="24" scale="1" tween="easeIn"/></child>')
add('    <action frame="24">stop</action>')
add('  </symbol>')
add('  <symbol class="ME.Feedback" frames="2">')
add('    <child name="m" frames="1" symbol="ME.Cheer"/>')
add('    <child name="m" frames="2" symbol="ME.Think"/>')
add('    <action frame="1">stop</action>')
add('  </symbol>')

# ---- the speech clips and their buttons
add('  <symbol class="ME.DoneBtn" code="com.lorvane.data.games.BtnDone2" frames="3">')
add('    <label frame="1" name="_up"/><label frame="2" name="_over"/><label frame="3" name="_down"/>')
add('    <action frame="1">stop</action>')
add('    <child frames="1-2"><shape><rect x="-42" y="-20" w="84" h="44" r="22" fill="#2e7d32"/><rect x="-42" y="-24" w="84" h="44" r="22" fill="#66bb6a" stroke="#ffffff" strokeWidth="3"/>'
    '<path d="M-14 -3 L-4 8 L15 -12" stroke="#ffffff" strokeWidth="6" fill="#000000" fillAlpha="0"/></shape></child>')
add('    <child frames="3"><shape><rect x="-42" y="-20" w="84" h="44" r="22" fill="#2e7d32" stroke="#ffffff" strokeWidth="3"/>'
    '<path d="M-14 1 L-4 12 L15 -8" stroke="#ffffff" strokeWidth="6" fill="#000000" fillAlpha="0"/></shape></child>')
add('  </symbol>')
add('  <symbol class="ME.ContinueBtn" code="com.lorvane.data.games.BtnContinue" frames="3">')
add('    <label frame="1" name="_up"/><label frame="2" name="_over"/><label frame="3" name="_down"/>')
add('    <action frame="1">stop</action>')
add('    <child frames="1-2"><shape><rect x="-42" y="-20" w="84" h="44" r="22" fill="#1565c0"/><rect x="-42" y="-24" w="84" h="44" r="22" fill="#42a5f5" stroke="#ffffff" strokeWidth="3"/>'
    '<path d="M-10 -14 L12 -2 L-10 10 Z" fill="#ffffff"/></shape></child>')
add('    <child frames="3"><shape><rect x="-42" y="-20" w="84" h="44" r="22" fill="#1565c0" stroke="#ffffff" strokeWidth="3"/>'
    '<path d="M-10 -10 L12 2 L-10 14 Z" fill="#ffffff"/></shape></child>')
add('  </symbol>')
BUBBLE = ('<rect x="0" y="0" w="{w}" h="108" r="20" fill="#fffde7" stroke="#8d6e63" strokeWidth="3"/>'
          '<path d="M0 34 L-22 50 L0 60 Z" fill="#fffde7" stroke="#8d6e63" strokeWidth="3"/><rect x="-1" y="32" w="8" h="30" fill="#fffde7"/>')
BOX_AT = (126, 58)
# The Done of the counter phase sits under the counter panel, clear of every stick of the trays.
COUNTER_DONE = (740 - BOX_AT[0], 478 - BOX_AT[1])
SPEECHES = {
    "introBox": [],
    "showBox": [("ME_04_08_003", "SpeechContinue"), ("ME_04_08_004", "SpeechContinue")],
    "goBox": [("ME_04_08_007", "SpeechDone"), ("ME_04_08_008", "SpeechDoneBelow"), ("fantastic", "Speech"),
              ("ME_04_08_005", "Speech"), ("ME_04_08_006", "Speech"), ("ME_04_08_002", "Speech")],
}
W = 600
for kind, name, button, at in (("Speech", None, None, None), ("SpeechDone", "btnDone", "ME.DoneBtn", (W - 62, 56)),
                               ("SpeechDoneBelow", "btnDone", "ME.DoneBtn", COUNTER_DONE),
                               ("SpeechContinue", "btnContinue", "ME.ContinueBtn", (W - 62, 56))):
    add(f'  <symbol class="ME.{kind}">')
    add(f'    <child name="bubble"><shape>{BUBBLE.format(w=W)}</shape></child>')
    tw = W - 36 - (110 if at and at[1] < 100 else 0)
    field = text(tw, 98, 20, "#3e2723", "", align="left", bold=False, extra=' multiline="true" wordWrap="true"')
    add(f'    <child name="txt" x="18" y="5">{field}</child>')
    if button:
        add(f'    <child name="{name}" symbol="{button}" x="{at[0]}" y="{at[1]}"/>')
    add('  </symbol>')
for box, speeches in SPEECHES.items():
    add(f'  <symbol class="ME.{box}">')
    for sid, kind in speeches:
        add(f'    <child name="{sid}" symbol="ME.{kind}"/>')
    add('  </symbol>')

# ---- the game clip
# The wall and the floor across the whole visible area (1067 wide, centred on the stage): behind the
# game and behind the goodbye.
SCENERY = ('<rect x="-134" y="0" w="1068" h="600" fill="#fff8e1"/>'
           '<rect x="-134" y="440" w="1068" h="160" fill="#d7ccc8"/><rect x="-134" y="440" w="1068" h="6" fill="#bcaaa4"/>')
add('  <symbol class="com.lorvane.data.games.ME_04_08_G001" code="com.lorvane.data.games.ME_04_08_G001">')
add('    <child name="bg"><shape>' + SCENERY +
    f'<rect x="{CX - 150}" y="{CY - 138}" w="300" h="276" r="24" fill="#ffffff" fillAlpha="0.7"/></shape></child>')
add('    <child name="picture" symbol="ME.Picture"/>')
for spot, (x, y, _, _) in SPOTS.items():
    add(f'    <child name="{spot}" symbol="ME.{spot}" x="{x}" y="{y}"/>')
add('    <child name="perimeter" symbol="ME.Perimeter" x="548" y="186"/>')
# the trays: vertical sticks to the left and right of the picture, horizontal ones below it
for k, n in enumerate(LENGTHS):
    add(f'    <child name="l{n}" symbol="ME.Stick_l{n}" x="{36 + k * 38}" y="180"/>')
    add(f'    <child name="r{n}" symbol="ME.Stick_r{n}" x="{652 + k * 38}" y="180"/>')
x = 130
for n in LENGTHS:
    add(f'    <child name="t{n}" symbol="ME.Stick_t{n}" x="{x}" y="452"/>')
    add(f'    <child name="b{n}" symbol="ME.Stick_b{n}" x="{x}" y="492"/>')
    x += n * U + 30
add('    <child name="avatar" symbol="ME.Beaver" x="62" y="112"/>')
add('    <child name="avatar_mc" symbol="ME.Feedback" x="62" y="112"/>')
for box in SPEECHES:
    add(f'    <child name="{box}" symbol="ME.{box}" x="{BOX_AT[0]}" y="{BOX_AT[1]}"/>')
add('  </symbol>')

header = ['<?xml version="1.0" encoding="utf-8"?>',
          '<!-- Made by tools/art/me_04_08_game.py: the perimeter game of ME_04_08 and the module root. -->',
          '<package main="com.lorvane.data.DataLoadBase" frameRate="30">',
          '  <symbol class="com.lorvane.activities.ME_04_08" code="com.lorvane.activities.ActivityRoot"/>']
folder = sys.argv[1] if len(sys.argv) > 1 else "content"
open(f"{folder}/Data/Games/ME_04_08_G001.pkg", "w").write("\n".join(header + out + ["</package>"]) + "\n")

# ---- the slide speeches: Bruno beside the bubble where the game does not show him (intro, goodbye),
# and the prompt to tap the Next button where the slide leaves room for it (none on the goodbye, which has no
# Next button)
sp = ['<?xml version="1.0" encoding="utf-8"?>',
      '<!-- Made by tools/art/me_04_08_game.py: the slide speeches of ME_04_08, one frame label per slide. The',
      '     game\'s own speeches are in its game clip. -->',
      '<package frameRate="30">']
sp += eyes_symbol("me8.Eyes", *BRUNO_EYES) + mouth_symbol("me8.Mouth", *BRUNO_MOUTH)
sp += ['  <symbol class="me8.Beaver">', f'    <child name="body"><shape>{BODY}</shape></child>',
       '    <child name="eyes" symbol="me8.Eyes" x="0" y="-22"/>', '    <child name="mouth" symbol="me8.Mouth" x="0" y="2"/>',
       f'    <child name="teeth"><shape>{TEETH}</shape></child>', '  </symbol>']
field = text(564, 98, 20, "#3e2723", "speech", align="left", bold=False, extra=' multiline="true" wordWrap="true"')
sp += ['  <symbol class="me8.Scenery">', '    <child><shape>' + SCENERY + '</shape></child>', '  </symbol>']
# The goodbye's speech comes with the scenery, so that it lies under the bubble and Bruno.
BRUNO = ['    <child name="bruno" symbol="me8.Beaver" x="-64" y="58"/>']
SCENE = ['    <child symbol="me8.Scenery" x="-126" y="-72"/>']
for name, bruno in (("me8.Speech", []), ("me8.BrunoSpeech", BRUNO), ("me8.ByeSpeech", SCENE + BRUNO)):
    sp += [f'  <symbol class="{name}">'] + bruno + [f'    <child name="bubble"><shape>{BUBBLE.format(w=600)}</shape></child>',
                                                     f'    <child name="txt" x="18" y="5">{field}</child>', '  </symbol>']
sp += ['  <symbol class="me8.Prompt">',
       '    <child name="bg"><shape><rect x="0" y="0" w="500" h="44" r="22" fill="#e0f2f1" stroke="#00897b" strokeWidth="3"/></shape></child>',
       '    <child name="txt" x="12" y="8">' + text(476, 30, 20, "#004d40", "prompt", bold=False) + '</child>', '  </symbol>']
# the self-reflection slide's prompt, beside the record panel above the Next button: the Next button or
# the door the panel's arrow shows (the slider makes the door leave at once)
sp += ['  <symbol class="me8.SidePrompt">',
       '    <child name="bg"><shape><rect x="0" y="0" w="216" h="180" r="22" fill="#e3f2fd" stroke="#1e88e5" strokeWidth="3"/></shape></child>',
       '    <child name="txt" x="10" y="8">' + text(196, 100, 20, "#0d47a1", "prompt", bold=False,
                                                    extra=' multiline="true" wordWrap="true"') + '</child>', '  </symbol>']
# below the prompt, in its box: the door, which the panel's arrow shows
sp += ['  <symbol class="me8.SideNote">',
       '    <child name="srOrExit" x="10" y="106">' + text(196, 70, 20, "#0d47a1", "note", bold=False,
                                                         extra=' multiline="true" wordWrap="true"') + '</child>', '  </symbol>']
sp += ['  <symbol class="com.lorvane.data.speeches.ME_04_08_Speeches" code="com.lorvane.data.SpeechesRoot" frames="6">',
       '    <label frame="1" name="intro"/><label frame="2" name="show"/><label frame="3" name="go"/>',
       '    <label frame="4" name="reflect"/><label frame="5" name="sum"/><label frame="6" name="end"/>',
       '    <child name="ME_04_08_001" symbol="me8.BrunoSpeech" frames="1" x="126" y="58"/>',
       '    <child name="ME_04_08_010" symbol="me8.Speech" frames="2" x="126" y="58"/>',
       '    <child name="ME_04_08_011" symbol="me8.ByeSpeech" frames="6" x="126" y="72"/>',
       '    <child name="clickBtnBelow$1" symbol="me8.Prompt" frames="1" x="150" y="290"/>',
       '    <child name="clickBtnBelow$2" symbol="me8.Prompt" frames="2" x="150" y="440"/>',
       '    <child name="clickBtnBelow$5" symbol="me8.Prompt" frames="3" x="150" y="100"/>',
       '    <child name="clickBtnBelow$3" symbol="me8.SidePrompt" frames="4" x="711" y="320"/>',
       '    <child name="srOrExit" symbol="me8.SideNote" frames="4" x="711" y="320"/>',
       '    <child name="clickBtnBelow$4" symbol="me8.Prompt" frames="5" x="150" y="466"/>',
       '  </symbol>', '</package>']
open(f"{folder}/Data/Speeches/ME_04_08_Speeches.pkg", "w").write("\n".join(sp) + "\n")
