#!/usr/bin/env python3
"""Draws the application icon: a toroidal core with a copper winding.

Two drawings: velmora.svg for 48 px and up, and velmora-small.svg with
fewer, bolder turns so that the winding stays readable at 16 and 32 px.
Renders the PNGs with rsvg-convert.
"""
import math
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
C = 128  # centre of the 256 x 256 canvas


def pt(r, a):
    return (C + r * math.cos(a), C + r * math.sin(a))


def circle(r):
    return f"M {C - r} {C} a {r} {r} 0 1 0 {2 * r} 0 a {r} {r} 0 1 0 {-2 * r} 0 Z"


def drawing(ro, ri, turns, span, outline, turn_outline, lead_w, overhang, half_in, half_out,
            highlight):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    out.append(
        f'  <defs>\n'
        f'    <radialGradient id="core" cx="{C}" cy="{C}" r="{ro}" gradientUnits="userSpaceOnUse">\n'
        f'      <stop offset="{ri / ro:.3f}" stop-color="#30353d"/>\n'
        f'      <stop offset="{(ri + ro) / 2 / ro:.3f}" stop-color="#6b7480"/>\n'
        f'      <stop offset="1" stop-color="#30353d"/>\n'
        f'    </radialGradient>\n'
        f'  </defs>')
    out.append(f'  <path fill="url(#core)" stroke="#14171b" stroke-width="{outline + 1.5}" '
               f'fill-rule="evenodd" d="{circle(ro)} {circle(ri)}"/>')
    # The winding leaves a gap at the bottom where both leads come out.
    first = math.radians(90 + 45 + span)
    last = math.radians(90 + 360 - 45 - span)
    angles = [first + (last - first) * k / (turns - 1) for k in range(turns)]
    for a, side in ((angles[0], -1), (angles[-1], 1)):
        x, y = pt(ro + overhang - 2, a)
        d = f"M {x:.1f} {y:.1f} L {x + side * 6:.1f} 248"
        out.append(f'  <path d="{d}" stroke="#6b300c" stroke-width="{lead_w + 2 * turn_outline}" '
                   f'stroke-linecap="round" fill="none"/>')
        out.append(f'  <path d="{d}" stroke="#e07b32" stroke-width="{lead_w}" '
                   f'stroke-linecap="round" fill="none"/>')
    # Each turn is a strip across the ring's face, narrower inside the hole
    # where the turns crowd together.
    for a in angles:
        wi = math.radians(half_in)
        wo = math.radians(half_out)
        p = [pt(ri - overhang, a - wi), pt(ro + overhang, a - wo),
             pt(ro + overhang, a + wo), pt(ri - overhang, a + wi)]
        d = "M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in p) + " Z"
        out.append(f'  <path d="{d}" fill="#e07b32" stroke="#6b300c" '
                   f'stroke-width="{turn_outline}" stroke-linejoin="round"/>')
        if highlight:
            h1 = pt(ri - 2, a - wi * 0.3)
            h2 = pt(ro + 2, a - wo * 0.3)
            out.append(f'  <path d="M {h1[0]:.1f} {h1[1]:.1f} L {h2[0]:.1f} {h2[1]:.1f}" '
                       f'stroke="#f7c08a" stroke-width="3" stroke-linecap="round"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    big = drawing(ro=98, ri=46, turns=9, span=22, outline=4.5, turn_outline=4.5, lead_w=12,
                  overhang=7, half_in=7.5, half_out=4.6, highlight=True)
    small = drawing(ro=104, ri=44, turns=5, span=20, outline=9, turn_outline=4, lead_w=20,
                    overhang=8, half_in=13, half_out=8, highlight=False)
    with open(os.path.join(HERE, "velmora.svg"), "w") as f:
        f.write(big)
    with open(os.path.join(HERE, "velmora-small.svg"), "w") as f:
        f.write(small)
    for size in (16, 32, 48, 64, 128, 256):
        src = "velmora-small.svg" if size <= 32 else "velmora.svg"
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size),
                        os.path.join(HERE, src), "-o",
                        os.path.join(HERE, f"velmora-{size}.png")], check=True)


if __name__ == "__main__":
    main()
