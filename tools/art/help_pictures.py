#!/usr/bin/env python3
"""Writes content/Data/HelpPictures.pkg: the help picture of each module, which the Help button fades
in over the lesson (the class art.HelpPicture_ + module id).

Each picture shows what to do on the module's go screen, drawn where the things sit there: over a
veil across the whole visible area (1067 wide), the thing the learner moves or taps, a yellow arrow
to where it goes, and the hand on it. The pictures carry no words, so they serve every language.

    help_pictures.py [APP_DIR]      (content/ beside tools/ by default)"""
import math
import sys
from pathlib import Path

INK = "#37474f"
ARROW = "#ffd54f"


def veil():
    return f'<rect x="-133.5" y="0" w="1067" h="600" fill="{INK}" fillAlpha="0.45"/>'


def card(x, y, w, h, fill="#ffffff", stroke="#90a4ae", r=14):
    """A rounded card centred on (x, y)."""
    return f'<rect x="{x - w / 2:.1f}" y="{y - h / 2:.1f}" w="{w}" h="{h}" r="{r}" fill="{fill}" stroke="{stroke}" strokeWidth="4"/>'


def arrow(x1, y1, x2, y2, bend=0.25):
    """A thick curved arrow from (x1, y1) to (x2, y2), bent to the left of its way by `bend` of its length."""
    dx, dy = x2 - x1, y2 - y1
    cx, cy = (x1 + x2) / 2 - dy * bend, (y1 + y2) / 2 + dx * bend
    # The head points along the curve's last tangent (from the control point to the end).
    tx, ty = x2 - cx, y2 - cy
    n = math.hypot(tx, ty) or 1
    ux, uy = tx / n, ty / n
    bx, by = x2 - ux * 30, y2 - uy * 30
    left = (bx - uy * 20, by + ux * 20)
    right = (bx + uy * 20, by - ux * 20)
    # The line stops inside the head, so its round end never shows past the point.
    ex, ey = x2 - ux * 24, y2 - uy * 24
    return (f'<path d="M{x1:.1f} {y1:.1f} Q{cx:.1f} {cy:.1f} {ex:.1f} {ey:.1f}" stroke="{INK}" strokeWidth="16" fillAlpha="0"/>'
            f'<path d="M{x1:.1f} {y1:.1f} Q{cx:.1f} {cy:.1f} {ex:.1f} {ey:.1f}" stroke="{ARROW}" strokeWidth="10" fillAlpha="0"/>'
            f'<path d="M{x2:.1f} {y2:.1f} L{left[0]:.1f} {left[1]:.1f} L{right[0]:.1f} {right[1]:.1f} Z" fill="{ARROW}" stroke="{INK}" strokeWidth="3"/>')


def ring(x, y, r):
    return f'<ellipse cx="{x}" cy="{y}" r="{r}" fillAlpha="0" stroke="{ARROW}" strokeWidth="8"/>'


def grapes(x, y, s=1.0):
    berries = [(0, -18), (-10, -8), (10, -8), (-14, 4), (0, 4), (14, 4), (-8, 16), (8, 16), (0, 27)]
    out = f'<path d="M{x:.1f} {y - 30 * s:.1f} L{x + 4 * s:.1f} {y - 42 * s:.1f}" stroke="#6d4c41" strokeWidth="4"/>'
    for bx, by in berries:
        out += f'<ellipse cx="{x + bx * s:.1f}" cy="{y + by * s:.1f}" r="{8 * s:.1f}" fill="#8e24aa" stroke="#4a148c" strokeWidth="2"/>'
    return out


def triangle(x, y, r, fill):
    pts = [(x + r * math.cos(math.radians(-90 + 120 * k)), y + 8 + r * math.sin(math.radians(-90 + 120 * k))) for k in range(3)]
    return '<path d="M' + " L".join(f"{px:.1f} {py:.1f}" for px, py in pts) + f' Z" fill="{fill}" stroke="#333333" strokeWidth="3"/>'


def cow(x, y):
    return (f'<ellipse cx="{x}" cy="{y}" rx="26" ry="22" fill="#ffffff" stroke="{INK}" strokeWidth="3"/>'
            f'<ellipse cx="{x - 10}" cy="{y - 8}" rx="7" ry="5" fill="{INK}"/>'
            f'<ellipse cx="{x}" cy="{y + 10}" rx="14" ry="8" fill="#f8bbd0"/>'
            f'<ellipse cx="{x - 9}" cy="{y - 2}" r="3" fill="{INK}"/><ellipse cx="{x + 9}" cy="{y - 2}" r="3" fill="{INK}"/>')


def hand(x, y):
    """The demonstrating hand, its fingertip on (x, y)."""
    return f'<child x="{x - 29}" y="{y - 2}"><image ref="hand"/></child>'


def shapes(*parts):
    return f'<child><shape>{"".join(parts)}</shape></child>'


def number(x, y, text, size=40, color="#5d4037"):
    return (f'<child x="{x - 40}" y="{y - size * 0.7:.1f}"><text w="80" h="{size * 1.4:.0f}" font="DefaultFont" size="{size}" '
            f'color="{color}" align="center" bold="true" embedFonts="true">{text}</text></child>')


def al_03_01():
    # A picture from the row at the top into the box that shows the same picture.
    box = card(220, 455, 200, 130, "#d7a86e", "#8d6e63", 10) + card(220, 455, 100, 100)
    return [shapes(veil(), box, grapes(220, 458, 1.1), card(461, 263, 104, 104), grapes(461, 266, 1.1),
                   arrow(440, 300, 270, 410, 0.2)), hand(470, 280)]


def ge_02_07():
    # The waiting shape into the bin that takes its kind (a triangle into the triangles' bin).
    bin1 = (f'<path d="M34 392 L166 392 L154 520 L46 520 Z" fill="#4fc3f7" stroke="#0277bd" strokeWidth="4"/>'
            + card(100, 458, 64, 54) + triangle(100, 454, 20, "#e8543a"))
    return [shapes(veil(), bin1, triangle(400, 264, 48, "#e8543a"), arrow(370, 300, 130, 385, 0.25)), hand(410, 290)]


def da_01_02():
    # An animal picture into the first free place of its row on the graph, then the green check.
    row = card(120, 273, 76, 56, "#8d6e63", "#5d4037", 10) + cow(120, 273) + "".join(card(185 + 64 * k, 273, 56, 56) for k in range(5))
    check = (f'<ellipse cx="735" cy="110" r="30" fill="#43a047" stroke="#ffffff" strokeWidth="4"/>'
             f'<path d="M720 110 L731 122 L752 98" stroke="#ffffff" strokeWidth="7" fillAlpha="0"/>' + ring(735, 110, 40))
    return [shapes(veil(), row, cow(281, 440), arrow(270, 405, 190, 310, -0.25), check), hand(290, 458)]


def no_02_01():
    # A number card into a place of the number sentence.
    slots = "".join(card(205 + 180 * k, 250, 100, 100, "#ffffff", "#1e88e5", 12) for k in range(3))
    signs = (f'<path d="M284 266 L306 266 M295 255 L295 277" stroke="#e64a19" strokeWidth="6"/>'
             f'<path d="M463 258 L487 258 M463 272 L487 272" stroke="#e64a19" strokeWidth="6"/>')
    return [shapes(veil(), slots, signs, card(355, 440, 100, 100, "#ffb74d", "#b26a00", 12), arrow(330, 395, 215, 305, -0.3)),
            number(355, 440, "9"), hand(370, 460)]


def me_04_03():
    # Read the red line of the thermometer (at 20, where the game's scale has 20), set its number on the
    # display with plus and minus, then Done.
    thermo = (f'<rect x="672" y="68" w="36" h="420" r="18" fill="#ffffff" stroke="#90a4ae" strokeWidth="4"/>'
              f'<rect x="681" y="338" w="18" h="142" r="9" fill="#e53935"/><ellipse cx="690" cy="488" r="28" fill="#e53935"/>'
              + ring(690, 338, 26))
    display = card(520, 250, 150, 80, "#fffde7", "#1565c0", 14)
    buttons = (f'<ellipse cx="476" cy="340" r="30" fill="#1e88e5"/><path d="M461 340 L491 340" stroke="#ffffff" strokeWidth="8"/>'
               f'<ellipse cx="564" cy="340" r="30" fill="#e53935"/><path d="M549 340 L579 340 M564 325 L564 355" stroke="#ffffff" strokeWidth="8"/>')
    return [shapes(veil(), thermo, display, buttons, arrow(660, 334, 600, 266, 0.2)), number(515, 250, "20", 40, "#0d47a1"),
            hand(566, 345)]


def me_04_08():
    # A stick as long as a side of the shape onto that side.
    shape = card(400, 305, 90, 90, "#81d4fa", "#5d4037", 2)
    stick = (f'<rect x="72" y="215" w="18" h="90" r="6" fill="#ff9800" stroke="#5d4037" strokeWidth="3"/>'
             f'<rect x="348" y="260" w="14" h="90" r="5" fill="#ff9800" fillAlpha="0.35" stroke="#ffd54f" strokeWidth="4"/>')
    return [shapes(veil(), shape, stick, arrow(100, 250, 335, 300, -0.25)), hand(81, 275)]


PICTURES = {"AL_03_01": al_03_01, "GE_02_07": ge_02_07, "DA_01_02": da_01_02,
            "NO_02_01": no_02_01, "ME_04_03": me_04_03, "ME_04_08": me_04_08}


def main():
    app = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "content"
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<!-- Written by tools/art/help_pictures.py: the help picture of each module, faded in over the lesson by',
           '     the Help button. -->',
           '<package frameRate="30">',
           '  <image id="hand" file="../art/hand.svg"/>']
    for module, draw in PICTURES.items():
        out.append(f'  <symbol class="art.HelpPicture_{module}">')
        out += ["    " + part for part in draw()]
        out.append("  </symbol>")
    out.append("</package>")
    (app / "Data" / "HelpPictures.pkg").write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
