#!/usr/bin/env python3
"""Writes the art of module ME_04_03 into an app folder (content/ by default): the thermometer game
Data/Games/ME_04_03_G001.pkg and the speech clips Data/Speeches/ME_04_03_Speeches.pkg.

The game holds a scene picture (`mcPic`: the intro picture, then seven weather scenes, each with a small looping
animation "f2" ... "f8"), a big thermometer drawn to scale (`thermometer`: the column `slider` and the
scale `dial`, -20 to 100 degrees at 3 points a degree), the display `mcWenben` with the minus
(`blueButton`) and plus (`redButton`) buttons, Sunny the sun who blinks and talks (`mcSpeak`) and
cheers or wonders (`mcAnimation`), and the one speech box `goBox`.
"""
import math
import sys

from face_parts import eyes_symbol, mouth_symbol

NONE = 'fill="#000000" fillAlpha="0"'
INK = "#3e2723"

# The module's scenery, across the whole visible area: behind the game and behind the goodbye.
SCENERY = ('<rect x="-134" y="0" w="1068" h="600" fill="#e3f2fd"><linear x1="0" y1="0" x2="0" y2="600">'
           '<stop offset="0" color="#e1f5fe"/><stop offset="1" color="#fff8e1"/></linear></rect>'
           '<path d="M-134 500 Q400 450 934 500 L934 600 L-134 600 Z" fill="#c5e1a5"/>')

# ---- the thermometer: 3 points a degree; the dial's top edge is 100, one unit above its bottom edge -20
MIN, MAX, UNIT = -20, 100, 3
DIAL_Y = 93                                  # the dial's top edge, in the thermometer clip
DIAL_H = UNIT * (MAX - MIN + 1)              # 363
FOOT_Y = 500                                 # the column's foot (its origin), the bulb's centre
FULL = 420                                   # the column drawn at full height: its top at y 80
THERMO_X = 690


def level(t):
    """The y of temperature t in the thermometer clip."""
    return DIAL_Y + UNIT * (MAX - t)


def out_symbol(out, cls, body, code=None, frames=None, extra=""):
    attrs = f'class="{cls}"' + (f' code="{code}"' if code else "") + (f' frames="{frames}"' if frames else "") + extra
    out.append(f"  <symbol {attrs}>")
    out.extend("    " + line for line in body)
    out.append("  </symbol>")


def shape(name, figures, x=0, y=0, frames=None, extra=""):
    n = f' name="{name}"' if name else ""
    f = f' frames="{frames}"' if frames else ""
    return f'<child{n}{f} x="{x}" y="{y}"{extra}><shape>{figures}</shape></child>'


def text(name, content, x, y, w, h, size, color, align="left", bold=False, multiline=False):
    b = ' bold="true"' if bold else ""
    m = ' multiline="true" wordWrap="true"' if multiline else ""
    return (f'<child name="{name}" x="{x}" y="{y}"><text w="{w}" h="{h}" font="DefaultFont" size="{size}" color="{color}" '
            f'align="{align}"{b}{m} embedFonts="true">{content}</text></child>')


def thermometer():
    body = []
    # The glass tube and the bulb's rim, behind the column.
    body.append(shape("glass", f'<rect x="-18" y="68" w="36" h="420" r="18" fill="#ffffff" stroke="#90a4ae" strokeWidth="4"/>'
                      f'<ellipse cx="0" cy="{FOOT_Y}" r="32" fill="#ffffff" stroke="#90a4ae" strokeWidth="4"/>'))
    body.append(shape("track", f'<rect x="-9" y="76" w="18" h="{FOOT_Y - 76}" r="9" fill="#eceff1"/>'))
    # The column: its origin on its foot, drawn at full height (its top FULL points above its y).
    body.append(f'<child name="slider" symbol="ME.Column" x="0" y="{FOOT_Y}"/>')
    body.append(shape("bulb", f'<ellipse cx="0" cy="{FOOT_Y}" r="25" fill="#e53935"/>'
                      f'<ellipse cx="-8" cy="{FOOT_Y - 9}" rx="7" ry="5" fill="#ffffff" fillAlpha="0.55"/>'))
    body.append(shape("shine", '<rect x="-13" y="84" w="5" h="380" r="3" fill="#ffffff" fillAlpha="0.6"/>'))
    body.append(f'<child name="dial" symbol="ME.Dial" x="0" y="{DIAL_Y}"/>')
    for t in range(MIN, MAX + 1, 10):
        body.append(text(f"n{t + 100}", str(t), -86, level(t) - 13, 58, 26, 19, "#37474f", "right", bold=(t == 0)))
    # Beside the top of the tube, above the dial, clear of the star counter along the top edge.
    body.append(text("unit", "°C", 22, 58, 44, 30, 22, "#c62828", "left", bold=True))
    return body


def dial():
    # Exactly DIAL_H high (a clear strip), so that its height gives one degree: ticks every 5 degrees,
    # long ones every 10, across the tube's right edge.
    figures = [f'<rect x="10" y="0" w="30" h="{DIAL_H}" {NONE}/>']
    for t in range(MIN, MAX + 1, 5):
        y = UNIT * (MAX - t) - 1
        y = min(max(y, 0), DIAL_H - 2)
        w = 26 if t % 10 == 0 else 16
        figures.append(f'<rect x="12" y="{y}" w="{w}" h="2" fill="#37474f"/>')
    figures.append(f'<rect x="12" y="{UNIT * MAX - 1}" w="28" h="3" fill="#1565c0"/>')  # 0 degrees, where water freezes
    return [shape(None, "".join(figures))]


# ---- Sunny the sun: eyes that blink, a mouth that talks
def rays(r0=44, r1=60, n=12, color="#ffb300", cx=0, cy=0):
    """n pointed rays between the radii r0 and r1 round (cx, cy)."""
    figs = []
    for k in range(n):
        a = 2 * math.pi * k / n
        p = [(cx + r0 * math.cos(a - 0.13), cy + r0 * math.sin(a - 0.13)), (cx + r1 * math.cos(a), cy + r1 * math.sin(a)),
             (cx + r0 * math.cos(a + 0.13), cy + r0 * math.sin(a + 0.13))]
        figs.append('<path d="M{:.1f} {:.1f} L{:.1f} {:.1f} L{:.1f} {:.1f} Z" fill="{}"/>'.format(*p[0], *p[1], *p[2], color))
    return "".join(figs)


SUN_FACE = ('<ellipse cx="0" cy="0" r="42" fill="#ffd54f" stroke="#f57f17" strokeWidth="4"/>'
            '<ellipse cx="-24" cy="12" rx="8" ry="5" fill="#ff8a65" fillAlpha="0.7"/>'
            '<ellipse cx="24" cy="12" rx="8" ry="5" fill="#ff8a65" fillAlpha="0.7"/>')
EYES_OPEN = ('<ellipse cx="-14" cy="-8" rx="6" ry="8" fill="#3e2723"/><ellipse cx="14" cy="-8" rx="6" ry="8" fill="#3e2723"/>'
             '<ellipse cx="-12" cy="-11" r="2.5" fill="#ffffff"/><ellipse cx="16" cy="-11" r="2.5" fill="#ffffff"/>')
EYES_SHUT = f'<path d="M-20 -7 Q-14 -2 -8 -7 M8 -7 Q14 -2 20 -7" stroke="#3e2723" strokeWidth="3" {NONE}/>'
SMILE = f'<path d="M-14 12 Q0 26 14 12" stroke="#3e2723" strokeWidth="4" {NONE}/>'


def sunny_symbols(out):
    out_symbol(out, "ME.SunRays", [shape(None, rays())])
    out += eyes_symbol("ME.Eyes", EYES_OPEN, EYES_SHUT)
    out += mouth_symbol("ME.Mouth", SMILE,
                        '<ellipse cx="0" cy="15" rx="10" ry="10" fill="#b71c1c" stroke="#3e2723" strokeWidth="3"/>'
                        '<ellipse cx="0" cy="20" rx="6" ry="3.5" fill="#f48fb1"/>',
                        '<ellipse cx="0" cy="15" rx="8" ry="5" fill="#b71c1c" stroke="#3e2723" strokeWidth="3"/>',
                        '<path d="M-9 15 L9 15" stroke="#3e2723" strokeWidth="4"/>')
    out_symbol(out, "ME.Sunny", ['<child name="rays" symbol="ME.SunRays"/>', shape("face", SUN_FACE),
                                 '<child name="eyes" symbol="ME.Eyes"/>', '<child name="mouth" symbol="ME.Mouth"/>'])
    # Cheering: a hop with sparkles and a wide smile.
    sparkle = ('<path d="M0 -12 L3 -3 L12 0 L3 3 L0 12 L-3 3 L-12 0 L-3 -3 Z" fill="#fff176" stroke="#f9a825" strokeWidth="2"/>')
    hop = ('<key frame="1" y="0"/><key frame="8" y="-22" tween="easeOut"/><key frame="15" y="0" tween="easeIn"/>'
           '<key frame="22" y="-12" tween="easeOut"/><key frame="28" y="0" tween="easeIn"/>')
    right = [f'<child name="rays" frames="1-30"><shape>{rays()}</shape>'
             + hop.replace('<key frame="1" y="0"/>', '<key frame="1" y="0" rotation="0"/>')
                  .replace('<key frame="8" y="-22"', '<key frame="8" y="-22" rotation="14"')
                  .replace('<key frame="15" y="0"', '<key frame="15" y="0" rotation="28"')
                  .replace('<key frame="22" y="-12"', '<key frame="22" y="-12" rotation="42"')
                  .replace('<key frame="28" y="0"', '<key frame="28" y="0" rotation="54"') + '</child>',
             f'<child name="body" frames="1-30"><shape>{SUN_FACE}{EYES_SHUT.replace("Q-14 -2", "Q-14 -14").replace("Q14 -2", "Q14 -14")}'
             '<path d="M-16 10 Q0 32 16 10 Z" fill="#b71c1c" stroke="#3e2723" strokeWidth="3"/></shape>' + hop + '</child>']
    for k, (sx, sy, at) in enumerate([(-62, -50, 4), (60, -58, 8), (70, 20, 12), (-68, 24, 16)]):
        right.append(f'<child name="spark{k}" frames="{at}-30" x="{sx}" y="{sy}" scale="0.2"><shape>{sparkle}</shape>'
                     f'<key frame="{at}" scale="0.2"/><key frame="{at + 6}" scale="1.3" tween="easeOut"/>'
                     f'<key frame="30" scale="0.9" tween="linear"/></child>')
    right.append('<action frame="30">stop</action>')
    out_symbol(out, "ME.Cheer", right, frames=30)
    # Wondering: a tilt with a question mark.
    wrong = [f'<child name="rays" frames="1-16"><shape>{rays(color="#ffca28")}</shape></child>',
             f'<child name="body" frames="1-16"><shape>{SUN_FACE}{EYES_OPEN}'
             f'<path d="M-10 18 Q0 12 10 18" stroke="#3e2723" strokeWidth="4" {NONE}/></shape>'
             '<key frame="1" rotation="0"/><key frame="5" rotation="-12" tween="easeOut"/>'
             '<key frame="11" rotation="10" tween="easeInOut"/><key frame="16" rotation="0" tween="easeIn"/></child>',
             '<child name="ask" frames="3-16" x="52" y="-66"><text w="40" h="54" font="DefaultFont" size="44" color="#1e88e5" '
             'bold="true" align="center" embedFonts="true">?</text><key frame="3" alpha="0"/><key frame="8" alpha="1" tween="linear"/></child>',
             '<action frame="16">stop</action>']
    out_symbol(out, "ME.Wonder", wrong, frames=16)
    out_symbol(out, "ME.Feedback", ['<child name="right" frames="1" symbol="ME.Cheer"/>', '<child name="wrong" frames="2" symbol="ME.Wonder"/>',
                                    '<action frame="1">stop</action>'], frames=2)


# ---- the scenes: 410 x 315 points, frame 1 the intro picture, frames 2 to 8 the weather
W, H = 410, 315


def sky(top, bottom):
    return f'<rect x="0" y="0" w="{W}" h="{H}" r="22" fill="{top}"><linear x1="0" y1="0" x2="0" y2="{H}"><stop offset="0" color="{top}"/><stop offset="1" color="{bottom}"/></linear></rect>'


def ground(y, color, curve=20):
    return f'<path d="M0 {y} Q{W / 2} {y - curve} {W} {y} L{W} {H - 22} Q{W} {H} {W - 22} {H} L22 {H} Q0 {H} 0 {H - 22} Z" fill="{color}"/>'


def sun(cx, cy, r=34, color="#ffca28"):
    return rays(r + 6, r + 20, 12, "#ffb300", cx, cy) + f'<ellipse cx="{cx}" cy="{cy}" r="{r}" fill="{color}"/>'


def cloud(x, y, s=1.0, color="#ffffff"):
    return "".join(f'<ellipse cx="{x + dx * s:.1f}" cy="{y + dy * s:.1f}" r="{r * s:.1f}" fill="{color}"/>'
                   for dx, dy, r in [(-26, 6, 16), (-6, -6, 22), (20, 0, 18), (36, 8, 12), (0, 10, 16)])


def tree(x, y, crown, trunk="#795548", r=42):
    return (f'<rect x="{x - 8}" y="{y - 20}" w="16" h="70" fill="{trunk}"/>'
            f'<ellipse cx="{x}" cy="{y - 40}" r="{r}" fill="{crown}"/><ellipse cx="{x - 26}" cy="{y - 20}" r="{r * 0.7:.0f}" fill="{crown}"/>'
            f'<ellipse cx="{x + 26}" cy="{y - 22}" r="{r * 0.7:.0f}" fill="{crown}"/>')


def pine(x, y, snow=False):
    s = (f'<path d="M{x} {y - 92} L{x - 20} {y - 62} L{x + 20} {y - 62} Z M{x} {y - 66} L{x - 28} {y - 30} L{x + 28} {y - 30} Z" fill="#ffffff"/>'
         if snow else "")
    return (f'<rect x="{x - 6}" y="{y - 10}" w="12" h="24" fill="#6d4c41"/>'
            f'<path d="M{x} {y - 100} L{x - 30} {y - 50} L{x + 30} {y - 50} Z M{x} {y - 72} L{x - 40} {y - 8} L{x + 40} {y - 8} Z" fill="#2e7d32"/>' + s)


def flower(x, y, petal):
    return ("".join(f'<ellipse cx="{x + 7 * math.cos(a):.1f}" cy="{y + 7 * math.sin(a):.1f}" r="6" fill="{petal}"/>'
                    for a in [2 * math.pi * k / 5 for k in range(5)]) +
            f'<ellipse cx="{x}" cy="{y}" r="5" fill="#ffeb3b"/><rect x="{x - 1.5}" y="{y + 8}" w="3" h="16" fill="#388e3c"/>')


def scene_desert():
    bg = (sky("#ffb74d", "#fff3e0") + sun(320, 70, 36, "#ffeb3b") +
          ground(222, "#f6c66b", 50) + ground(250, "#eab04f", -30) + ground(272, "#f3bd5f", 10) +
          # a cactus
          '<rect x="96" y="150" w="26" h="120" r="13" fill="#43a047" stroke="#2e7d32" strokeWidth="3"/>'
          '<path d="M96 210 L76 210 Q66 210 66 200 L66 176" stroke="#43a047" strokeWidth="16" ' + NONE + '/>'
          '<path d="M122 190 L140 190 Q150 190 150 180 L150 162" stroke="#43a047" strokeWidth="16" ' + NONE + '/>'
          # a camel's hump far away
          '<path d="M250 250 Q262 222 276 240 Q290 218 304 244 L306 252 L250 252 Z" fill="#c68642"/>')
    wave = f'<path d="M0 0 Q8 -6 16 0 T32 0 T48 0" stroke="#ffffff" strokeWidth="3" strokeAlpha="0.85" {NONE}/>'
    kids = []
    for k, (x, start) in enumerate([(170, 1), (220, 20), (200, 40), (250, 10)]):
        end = start + 40
        kids.append(f'<child name="heat{k}" frames="1-60" x="{x}" y="230"><shape>{wave}</shape>'
                    f'<key frame="1" y="230" alpha="0"/><key frame="{min(start, 59)}" y="230" alpha="0"/>'
                    f'<key frame="{min(start + 12, 59)}" y="200" alpha="0.9" tween="linear"/>'
                    f'<key frame="{min(end, 60)}" y="150" alpha="0" tween="linear"/></child>')
    kids.append(f'<child name="glow" frames="1-60" x="320" y="70"><shape><ellipse cx="0" cy="0" r="52" fill="#fff59d" fillAlpha="0.35"/></shape>'
                '<key frame="1" scale="0.9"/><key frame="30" scale="1.15" tween="easeInOut"/><key frame="60" scale="0.9" tween="easeInOut"/></child>')
    return bg, 60, kids


def scene_pond():
    bg = (sky("#b3e5fc", "#e1f5fe") + cloud(90, 60, 1.1) + cloud(300, 48, 0.8) + ground(200, "#fafafa", 16) +
          '<ellipse cx="205" cy="250" rx="150" ry="42" fill="#b3e5fc" stroke="#81d4fa" strokeWidth="4"/>'
          f'<path d="M110 246 L160 238 M230 262 L290 252 M170 262 L200 258" stroke="#ffffff" strokeWidth="4" {NONE}/>'
          f'<path d="M40 200 L40 120 M40 150 L20 128 M40 140 L62 116" stroke="#6d4c41" strokeWidth="7" {NONE}/>'
          '<ellipse cx="370" cy="206" rx="26" ry="10" fill="#e0e0e0"/>')
    duck = ('<ellipse cx="0" cy="0" rx="22" ry="14" fill="#fff59d" stroke="#f9a825" strokeWidth="2"/>'
            '<ellipse cx="16" cy="-14" r="10" fill="#fff59d" stroke="#f9a825" strokeWidth="2"/>'
            '<path d="M24 -14 L34 -11 L24 -8 Z" fill="#ff9800"/><ellipse cx="18" cy="-17" r="2" fill="#3e2723"/>'
            '<path d="M-6 14 L-6 20 M6 14 L6 20" stroke="#ff9800" strokeWidth="3"/>')
    kids = [f'<child name="duck" frames="1-80" x="130" y="228"><shape>{duck}</shape>'
            '<key frame="1" x="130"/><key frame="40" x="270" tween="easeInOut"/><key frame="41" x="270" scaleX="-1"/>'
            '<key frame="80" x="130" scaleX="-1" tween="easeInOut"/></child>']
    star = '<path d="M0 -7 L2 -2 L7 0 L2 2 L0 7 L-2 2 L-7 0 L-2 -2 Z" fill="#ffffff"/>'
    for k, (x, y, at) in enumerate([(150, 244, 1), (250, 256, 25), (300, 240, 50)]):
        kids.append(f'<child name="twinkle{k}" frames="1-80" x="{x}" y="{y}"><shape>{star}</shape>'
                    f'<key frame="1" alpha="0"/><key frame="{at}" alpha="0"/><key frame="{at + 10}" alpha="1" tween="linear"/>'
                    f'<key frame="{min(at + 20, 80)}" alpha="0" tween="linear"/></child>')
    return bg, 80, kids


def scene_park():
    bg = (sky("#81d4fa", "#e1f5fe") + sun(60, 56, 26) + cloud(290, 60, 0.9) + ground(210, "#8bc34a", 24) +
          tree(330, 190, "#66bb6a") +
          '<rect x="70" y="236" w="110" h="10" r="4" fill="#8d6e63"/><rect x="70" y="216" w="110" h="8" r="4" fill="#8d6e63"/>'
          '<rect x="80" y="246" w="8" h="24" fill="#6d4c41"/><rect x="162" y="246" w="8" h="24" fill="#6d4c41"/>'
          + flower(40, 270, "#f06292") + flower(220, 282, "#ba68c8") + flower(260, 262, "#ff8a65") + flower(380, 280, "#f06292"))
    wing = '<ellipse cx="-13" cy="0" rx="14" ry="18" fill="#ff7043"/><ellipse cx="13" cy="0" rx="14" ry="18" fill="#ffa726"/>'
    kids = ['<child name="butterfly" frames="1-90" x="120" y="150" symbol="ME.Butterfly">'
            '<key frame="1" x="120" y="150"/><key frame="30" x="200" y="120" tween="easeInOut"/>'
            '<key frame="60" x="250" y="170" tween="easeInOut"/><key frame="90" x="120" y="150" tween="easeInOut"/></child>']
    return bg, 90, kids, ("ME.Butterfly", 8, [f'<child name="wings" frames="1-8"><shape>{wing}'
                                               '<rect x="-3" y="-15" w="6" h="30" r="3" fill="#4e342e"/></shape>'
                                               '<key frame="1" scaleX="1"/><key frame="4" scaleX="0.25" tween="linear"/>'
                                               '<key frame="8" scaleX="1" tween="linear"/></child>'])


def scene_picnic():
    checks = "".join(f'<rect x="{120 + 30 * i}" y="{236 + 15 * j}" w="15" h="15" fill="#ffffff" fillAlpha="0.8"/>'
                     for i in range(6) for j in range(4) if (i + j) % 2 == 0)
    bg = (sky("#90caf9", "#e3f2fd") + sun(360, 50, 24) + cloud(120, 56, 0.8) + ground(200, "#9ccc65", 16) +
          '<path d="M110 236 L310 236 L330 300 L90 300 Z" fill="#e53935"/>' + checks +
          '<rect x="250" y="206" w="56" h="38" r="6" fill="#a1887f" stroke="#6d4c41" strokeWidth="3"/>'
          f'<path d="M256 208 Q278 180 300 208" stroke="#6d4c41" strokeWidth="4" {NONE}/>'
          '<ellipse cx="160" cy="262" r="11" fill="#c62828"/><rect x="158" y="248" w="3" h="6" fill="#5d4037"/>'
          '<ellipse cx="200" cy="270" rx="16" ry="8" fill="#fff176" stroke="#f9a825" strokeWidth="2"/>')
    kite = ('<path d="M0 -26 L18 0 L0 26 L-18 0 Z" fill="#ab47bc" stroke="#6a1b9a" strokeWidth="2"/>'
            '<path d="M0 -26 L0 26 M-18 0 L18 0" stroke="#6a1b9a" strokeWidth="2"/>'
            f'<path d="M0 26 Q8 40 0 52 Q-8 64 0 76" stroke="#6a1b9a" strokeWidth="2" {NONE}/>')
    kids = [f'<child name="kite" frames="1-60" x="90" y="90"><shape>{kite}</shape>'
            '<key frame="1" y="90" rotation="-8"/><key frame="30" y="76" rotation="8" tween="easeInOut"/>'
            '<key frame="60" y="90" rotation="-8" tween="easeInOut"/></child>']
    return bg, 60, kids


def scene_snow():
    bg = (sky("#90a4ae", "#cfd8dc") + ground(190, "#ffffff", 20) + pine(50, 230, True) + pine(370, 220, True) +
          # a snowman with a scarf and a carrot nose
          '<ellipse cx="210" cy="250" r="46" fill="#ffffff" stroke="#b0bec5" strokeWidth="3"/>'
          '<ellipse cx="210" cy="178" r="32" fill="#ffffff" stroke="#b0bec5" strokeWidth="3"/>'
          '<rect x="184" y="202" w="52" h="12" r="6" fill="#e53935"/><rect x="220" y="206" w="12" h="34" r="5" fill="#e53935"/>'
          '<ellipse cx="200" cy="170" r="4" fill="#263238"/><ellipse cx="220" cy="170" r="4" fill="#263238"/>'
          '<path d="M210 180 L234 186 L210 190 Z" fill="#ff9800"/>'
          '<rect x="186" y="130" w="48" h="12" fill="#37474f"/><rect x="194" y="104" w="32" h="30" fill="#37474f"/>'
          '<ellipse cx="210" cy="240" r="4" fill="#263238"/><ellipse cx="210" cy="258" r="4" fill="#263238"/>')
    flake = (f'<path d="M0 -8 L0 8 M-7 -4 L7 4 M-7 4 L7 -4" stroke="#ffffff" strokeWidth="3" {NONE}/>')
    kids = []
    for k, (x, at) in enumerate([(30, 1), (90, 18), (150, 35), (260, 8), (320, 26), (380, 44), (120, 52), (300, 60)]):
        kids.append(f'<child name="flake{k}" frames="1-90" x="{x}" y="20"><shape>{flake}</shape>'
                    f'<key frame="1" y="20" alpha="0"/><key frame="{at}" y="20" alpha="0"/>'
                    f'<key frame="{at + 4}" y="32" alpha="1" tween="linear"/><key frame="{min(at + 30, 90)}" x="{x + 12}" y="290" alpha="1" tween="linear"/>'
                    + (f'<key frame="{min(at + 31, 90)}" alpha="0"/>' if at + 31 <= 90 else "") + '</child>')
    return bg, 90, kids


def scene_rain():
    bg = (sky("#78909c", "#b0bec5") + cloud(110, 50, 1.3, "#eceff1") + cloud(300, 44, 1.1, "#eceff1") + ground(220, "#a1887f", 12) +
          tree(340, 200, "#ef6c00", r=38) +
          '<ellipse cx="150" cy="276" rx="70" ry="14" fill="#90a4ae"/>'
          '<path d="M70 190 Q110 140 150 190 Z" fill="#1e88e5"/>'
          f'<path d="M110 160 L110 240 Q110 250 100 248" stroke="#37474f" strokeWidth="4" {NONE}/>'
          '<ellipse cx="240" cy="262" rx="10" ry="6" fill="#ff8f00"/><ellipse cx="40" cy="282" rx="10" ry="6" fill="#d84315"/>')
    drop = '<rect x="-1.5" y="-9" w="3" h="18" r="1.5" fill="#e3f2fd"/>'
    kids = []
    for k, (x, at) in enumerate([(40, 1), (90, 8), (180, 4), (230, 12), (280, 2), (390, 10), (20, 15), (320, 6)]):
        kids.append(f'<child name="drop{k}" frames="1-30" x="{x}" y="90"><shape>{drop}</shape>'
                    f'<key frame="1" y="90"/><key frame="{at}" y="90"/><key frame="{min(at + 14, 30)}" x="{x - 10}" y="250" tween="linear"/></child>')
    leaf = '<path d="M0 -8 Q9 0 0 8 Q-9 0 0 -8 Z" fill="#ff7043" stroke="#bf360c" strokeWidth="1"/>'
    kids.append(f'<child name="leaf" frames="1-30" x="330" y="190"><shape>{leaf}</shape>'
                '<key frame="1" y="190" rotation="-30"/><key frame="15" x="318" y="214" rotation="30" tween="easeInOut"/>'
                '<key frame="30" x="330" y="190" rotation="-30" tween="easeInOut"/></child>')
    return bg, 30, kids


def scene_beach():
    bg = (sky("#4fc3f7", "#e1f5fe") + sun(70, 60, 30) + cloud(300, 50, 0.8) +
          f'<rect x="0" y="150" w="{W}" h="90" fill="#0288d1"/>' + ground(230, "#ffe082", 8) +
          # a palm tree and a beach ball
          f'<path d="M340 300 Q330 230 350 170" stroke="#8d6e63" strokeWidth="12" {NONE}/>'
          '<path d="M350 170 Q310 150 290 176 Q320 160 350 170 Q340 130 310 120 Q350 132 350 170 Q380 136 404 150 Q370 150 350 170 Q390 170 404 200 Q370 176 350 170 Z" fill="#43a047"/>'
          '<ellipse cx="120" cy="270" r="22" fill="#ffffff" stroke="#e53935" strokeWidth="3"/>'
          '<path d="M120 248 Q104 270 120 292 Z" fill="#e53935"/><path d="M120 248 Q136 270 120 292 Z" fill="#1e88e5"/>')
    wave = f'<path d="M10 0 Q30 -8 50 0 T90 0 T130 0 T170 0 T210 0 T250 0 T290 0" stroke="#b3e5fc" strokeWidth="4" {NONE}/>'
    boat = ('<path d="M-30 0 L30 0 L20 14 L-20 14 Z" fill="#8d6e63"/><path d="M0 -44 L0 0 L28 -6 Z" fill="#ffffff"/>'
            '<rect x="-2" y="-46" w="3" h="46" fill="#5d4037"/>')
    kids = [f'<child name="wave1" frames="1-60" x="30" y="190"><shape>{wave}</shape>'
            '<key frame="1" y="190"/><key frame="30" y="196" tween="easeInOut"/><key frame="60" y="190" tween="easeInOut"/></child>',
            f'<child name="wave2" frames="1-60" x="70" y="214"><shape>{wave}</shape>'
            '<key frame="1" y="216"/><key frame="30" y="210" tween="easeInOut"/><key frame="60" y="216" tween="easeInOut"/></child>',
            f'<child name="boat" frames="1-60" x="230" y="178"><shape>{boat}</shape>'
            '<key frame="1" rotation="-4" y="178"/><key frame="30" rotation="4" y="182" tween="easeInOut"/>'
            '<key frame="60" rotation="-4" y="178" tween="easeInOut"/></child>']
    return bg, 60, kids


def scene_intro():
    # Hot and cold: a summer hill under the sun beside a snowy one under snowflakes.
    return (sky("#ffe0b2", "#e3f2fd") +
            f'<path d="M{W / 2} 0 L{W} 0 L{W} {H - 22} Q{W} {H} {W - 22} {H} L{W / 2} {H} Z" fill="#bbdefb"/>' +
            sun(100, 90, 40) + ground(230, "#aed581", 30).replace(f'L{W} {H - 22} Q{W} {H} {W - 22} {H}', f'L{W / 2} {H}') +
            f'<path d="M{W / 2} 222 Q{W * 0.75} 196 {W} 222 L{W} {H - 22} Q{W} {H} {W - 22} {H} L{W / 2} {H} Z" fill="#ffffff"/>' +
            flower(60, 270, "#f06292") + flower(140, 282, "#ffb74d") +
            "".join(f'<path d="M{x} {y - 14} L{x} {y + 14} M{x - 12} {y - 7} L{x + 12} {y + 7} M{x - 12} {y + 7} L{x + 12} {y - 7}" '
                    f'stroke="#ffffff" strokeWidth="4"/>' for x, y in [(270, 70), (350, 120), (300, 160), (380, 60)]) +
            pine(330, 300, True))


def bubble(h, w=610, down_at=None):
    """A speech bubble whose tail points left to Sunny, or down to him at x `down_at`."""
    tail = ('<path d="M2 50 L-26 70 L2 72 Z" fill="#ffffff" stroke="#f5a623" strokeWidth="4"/>'
            '<rect x="-1" y="52" w="8" h="18" fill="#ffffff"/>' if down_at is None else
            f'<path d="M{down_at - 16} {h - 2} L{down_at + 4} {h + 30} L{down_at + 14} {h - 2} Z" fill="#ffffff" stroke="#f5a623" strokeWidth="4"/>'
            f'<rect x="{down_at - 14}" y="{h - 7}" w="26" h="8" fill="#ffffff"/>')
    return f'<rect x="0" y="0" w="{w}" h="{h}" r="22" fill="#ffffff" stroke="#f5a623" strokeWidth="4"/>' + tail


def speeches_package():
    """The module's speech clips, one frame label per slide: Sunny's bubble on the intro (the game's own
    Sunny is hidden there) and at goodbye, and the prompts to tap the Next button (none on the goodbye, which has
    no Next button)."""
    sun = rays() + SUN_FACE + EYES_OPEN + SMILE
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<!-- Made by tools/art/me_04_03_game.py: edit the script, not this file. -->',
           '<package frameRate="30">']
    out_symbol(out, "me03.IntroBubble", [shape("sunny", sun, -76, 66), shape("bubble", bubble(118)),
                                         text("txt", "speech", 22, 8, 568, 106, 20, INK, multiline=True)])
    # The goodbye's bubble on the scenery, which comes with the speech clip and so lies under it.
    out_symbol(out, "me03.Scenery", [shape("bg", SCENERY)])
    out_symbol(out, "me03.ByeBubble", ['<child symbol="me03.Scenery" x="-90" y="-72"/>',
                                       shape("sunny", sun, 300, 300, extra=' scale="1.6"'), shape("bubble", bubble(118, down_at=300)),
                                       text("txt", "speech", 22, 10, 568, 100, 21, INK, multiline=True)])
    out_symbol(out, "me03.Prompt", [shape("bg", '<rect x="0" y="0" w="500" h="44" r="22" fill="#e3f2fd" stroke="#1e88e5" strokeWidth="3"/>'),
                                    text("txt", "prompt", 12, 8, 476, 30, 20, "#0d47a1", "center")])
    # The self-reflection slide's prompt, beside the record panel above the Next button: the Next button
    # or the door the panel's arrow shows (the slider makes the door leave at once).
    out_symbol(out, "me03.SidePrompt", [shape("bg", '<rect x="0" y="0" w="216" h="180" r="22" fill="#e3f2fd" stroke="#1e88e5" strokeWidth="3"/>'),
                                        text("txt", "prompt", 10, 8, 196, 100, 20, "#0d47a1", "center", multiline=True)])
    # Below the prompt, in its box: the door, which the panel's arrow shows.
    out_symbol(out, "me03.SideNote", [text("srOrExit", "note", 10, 106, 196, 70, 20, "#0d47a1", "center", multiline=True)])
    out_symbol(out, "com.lorvane.data.speeches.ME_04_03_Speeches", [
        '<label frame="1" name="intro"/><label frame="2" name="show"/><label frame="3" name="go"/>',
        '<label frame="4" name="reflect"/><label frame="5" name="sum"/><label frame="6" name="end"/>',
        '<child name="ME_04_03_001" symbol="me03.IntroBubble" frames="1" x="14" y="52"/>',
        '<child name="ME_04_03_009" symbol="me03.ByeBubble" frames="6" x="90" y="72"/>',
        '<child name="clickBtnBelow$1" symbol="me03.Prompt" frames="1-2" x="150" y="494"/>',
        '<child name="clickBtnBelow$4" symbol="me03.Prompt" frames="3" x="40" y="100"/>',
        '<child name="clickBtnBelow$2" symbol="me03.SidePrompt" frames="4" x="711" y="320"/>',
        '<child name="srOrExit" symbol="me03.SideNote" frames="4" x="711" y="320"/>',
        '<child name="clickBtnBelow$3" symbol="me03.Prompt" frames="5" x="150" y="480"/>'],
        code="com.lorvane.data.SpeechesRoot", frames=6)
    out.append("</package>")
    return out


def main():
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<!-- Made by tools/art/me_04_03_game.py: edit the script, not this file. -->',
           '<package main="com.lorvane.data.DataLoadBase" frameRate="30">',
           '  <!-- The module root, so that the game package starts by itself (--game ME_04_03_G001). -->',
           '  <symbol class="com.lorvane.activities.ME_04_03" code="com.lorvane.activities.ActivityRoot"/>']

    # ---- buttons of the speech clips, and the game's own plus and minus
    for cls, code, fill, icon in [("ME.Done", "com.lorvane.data.games.BtnDone2", "#43a047",
                                   f'<path d="M-14 0 L-4 10 L15 -11" stroke="#ffffff" strokeWidth="7" {NONE}/>'),
                                  ("ME.Continue", "com.lorvane.data.games.BtnContinue", "#1e88e5",
                                   f'<path d="M-14 -11 L-2 0 L-14 11 M2 -11 L14 0 L2 11" stroke="#ffffff" strokeWidth="6" {NONE}/>')]:
        face = (f'<rect x="-46" y="-19" w="92" h="44" r="22" fill="#263238" fillAlpha="0.25"/>'
                f'<rect x="-46" y="-22" w="92" h="44" r="22" fill="{fill}" stroke="#ffffff" strokeWidth="3"/>{icon}')
        out_symbol(out, cls, ['<label frame="1" name="_up"/><label frame="2" name="_over"/><label frame="3" name="_down"/>',
                              '<action frame="1">stop</action>',
                              f'<child name="face" frames="1-3"><shape>{face}</shape><key frame="1" scale="1"/>'
                              '<key frame="2" scale="1.08"><color redOffset="24" greenOffset="24" blueOffset="24"/></key>'
                              '<key frame="3" scale="0.94"><color redOffset="-24" greenOffset="-24" blueOffset="-24"/></key></child>',
                              f'<child name="hit" frames="1-3"><shape><rect x="-46" y="-22" w="92" h="44" {NONE}/></shape></child>'],
                   code=code, frames=3)
    for cls, fill, dark, sign in [("ME.Plus", "#e53935", "#b71c1c", "M31 14 L31 44 M16 29 L46 29"),
                                  ("ME.Minus", "#1e88e5", "#0d47a1", "M16 29 L46 29")]:
        button = (f'<rect x="0" y="4" w="62" h="56" r="16" fill="{dark}"/>'
                  f'<rect x="0" y="0" w="62" h="56" r="16" fill="{fill}" stroke="#ffffff" strokeWidth="3"/>'
                  f'<path d="{sign}" stroke="#ffffff" strokeWidth="9"/>')
        pressed = (f'<rect x="0" y="4" w="62" h="56" r="16" fill="{dark}" stroke="#ffffff" strokeWidth="3"/>'
                   f'<path d="{sign.replace(" 14 ", " 18 ").replace(" 29", " 33").replace(" 44", " 48")}" stroke="#ffffff" strokeWidth="9"/>')
        out_symbol(out, cls, ['<action frame="1">stop</action>', shape("up", button, frames="1"), shape("down", pressed, frames="2")], frames=2)
    out_symbol(out, "ME.Display", [shape("box", '<rect x="0" y="0" w="150" h="84" r="18" fill="#fffde7" stroke="#1565c0" strokeWidth="5"/>'),
                                   text("txt", "0", 8, 8, 96, 66, 50, "#0d47a1", "right", bold=True),
                                   text("unit", "°C", 104, 18, 42, 40, 26, "#c62828", "left", bold=True)])

    # ---- the thermometer
    out_symbol(out, "ME.Column", [shape(None, f'<rect x="-9" y="-{FULL}" w="18" h="{FULL}" r="9" fill="#e53935"/>'
                                              f'<rect x="-5" y="-{FULL - 6}" w="4" h="{FULL - 12}" r="2" fill="#ff8a80"/>')])
    out_symbol(out, "ME.Dial", dial())
    out_symbol(out, "ME.Thermometer", thermometer())

    # ---- Sunny
    sunny_symbols(out)

    # ---- the scenes, each frame with its looping animation "f" + frame
    pic = ['<action frame="1">stop</action>',
           shape("frame1", scene_intro(), frames="1")]
    extra_symbols = []
    for frame, make in enumerate([scene_desert, scene_pond, scene_park, scene_picnic, scene_snow, scene_rain, scene_beach], start=2):
        made = make()
        bg, length, kids = made[:3]
        if len(made) > 3:
            extra_symbols.append(made[3])
        pic.append(shape(f"bg{frame}", bg, frames=str(frame)))
        pic.append(f'<child name="f{frame}" symbol="ME.Scene{frame}" frames="{frame}"/>')
        extra_symbols.append((f"ME.Scene{frame}", length, kids))
    pic.append(shape("border", f'<rect x="0" y="0" w="{W}" h="{H}" r="22" {NONE} stroke="#ffffff" strokeWidth="6"/>'
                              f'<rect x="-4" y="-4" w="{W + 8}" h="{H + 8}" r="25" {NONE} stroke="#8d6e63" strokeWidth="3"/>'))
    for cls, length, kids in extra_symbols:
        out_symbol(out, cls, kids, frames=length)
    out_symbol(out, "ME.Picture", pic, frames=8)

    # ---- the speech box: one clip per speech, named by its first id; Done and Continue at (70, 50)
    plain = [shape("bubble", bubble(116)), text("txt", "", 22, 8, 568, 104, 20, INK, multiline=True)]
    with_button = lambda button: [shape("bubble", bubble(116)), text("txt", "", 130, 8, 462, 104, 20, INK, multiline=True),
                                  f'<child name="{button}" symbol="{"ME.Done" if button == "btnDone" else "ME.Continue"}" x="70" y="50"/>']
    speeches = [("ME_04_03_003", None), ("ME_04_03_004", "btnContinue"), ("ME_04_03_005", None), ("ME_04_03_006", "btnDone"),
                ("ME_04_03_007", None), ("nowYourTurn", None), ("ME_04_03_008", "btnDone"), ("fantastic", None),
                ("ME_04_03_002", None), ("clickBtnShow", None)]
    for sid, button in speeches:
        out_symbol(out, f"ME.Speech.{sid}", with_button(button) if button else plain)
    out_symbol(out, "ME.goBox", [f'<child name="{sid}" symbol="ME.Speech.{sid}"/>' for sid, _ in speeches])

    # ---- the game clip
    out_symbol(out, "com.lorvane.data.games.ME_04_03_G001", [
        shape("bg", SCENERY),
        '<child name="mcPic" symbol="ME.Picture" x="10" y="174"/>',
        f'<child name="thermometer" symbol="ME.Thermometer" x="{THERMO_X}" y="0"/>',
        '<child name="mcWenben" symbol="ME.Display" x="445" y="205"/>',
        '<child name="blueButton" symbol="ME.Minus" x="445" y="310"/>',
        '<child name="redButton" symbol="ME.Plus" x="533" y="310"/>',
        '<child name="mcSpeak" symbol="ME.Sunny" x="-62" y="118"/>',
        '<child name="mcAnimation" symbol="ME.Feedback" x="-62" y="118"/>',
        '<child name="goBox" symbol="ME.goBox" x="14" y="52"/>'],
        code="com.lorvane.data.games.ME_04_03_G001")
    out.append("</package>")
    app = sys.argv[1] if len(sys.argv) > 1 else "content"
    for path, lines in [(f"{app}/Data/Games/ME_04_03_G001.pkg", out), (f"{app}/Data/Speeches/ME_04_03_Speeches.pkg", speeches_package())]:
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
