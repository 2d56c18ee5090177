#!/usr/bin/env python3
"""Makes the demo cameras' movies: resources/movies/cam1.mov to cam3.mov.

Three short painted scenes of our own (a front door, a garden, a car park) with a little
motion, 640x360 at 10 frames a second, encoded as H.264 by the ffmpeg command (Debian
package "ffmpeg", needed only to change them). The demo camera views loop them. The pictures
carry no words: the camera rows show the camera's name in the user's language. Run it again
after changing a scene; the same frames come out on every run.
"""
import math
import os
import subprocess
import sys

W, H, FPS, SECONDS = 640, 360, 10, 6
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "movies")


class Frame:
    def __init__(self, colour):
        self.data = bytearray(bytes(colour) * (W * H))

    def rect(self, x, y, w, h, colour):
        x0, y0 = max(0, int(x)), max(0, int(y))
        x1, y1 = min(W, int(x + w)), min(H, int(y + h))
        if x1 <= x0 or y1 <= y0:
            return
        row = bytes(colour) * (x1 - x0)
        for yy in range(y0, y1):
            start = (yy * W + x0) * 3
            self.data[start:start + len(row)] = row

    def gradient(self, y, h, top, bottom):
        for i in range(int(h)):
            f = i / max(1, h - 1)
            c = tuple(int(top[k] + (bottom[k] - top[k]) * f) for k in range(3))
            self.rect(0, y + i, W, 1, c)

    def disc(self, cx, cy, r, colour):
        for dy in range(-int(r), int(r) + 1):
            half = int(math.sqrt(max(0, r * r - dy * dy)))
            self.rect(cx - half, cy + dy, 2 * half + 1, 1, colour)


def front_door(t):
    f = Frame((0, 0, 0))
    f.gradient(0, 90, (120, 150, 185), (170, 190, 210))
    f.rect(0, 90, W, 230, (196, 178, 150))              # wall
    for y in range(100, 320, 22):                        # brick joints
        f.rect(0, y, W, 2, (180, 160, 132))
    f.rect(250, 120, 140, 200, (92, 52, 34))             # door
    f.rect(262, 132, 116, 84, (110, 64, 42))
    f.rect(262, 226, 116, 84, (110, 64, 42))
    f.disc(365, 230, 6, (214, 182, 90))                  # handle
    f.rect(240, 110, 160, 10, (70, 70, 74))              # lintel
    glow = 200 + int(40 * math.sin(t * 3))
    f.rect(430, 150, 26, 40, (60, 60, 64))               # lamp
    f.rect(434, 156, 18, 28, (glow, glow - 20, 120))
    f.rect(0, 320, W, 40, (128, 128, 124))               # path
    f.rect(200, 320, 240, 40, (150, 150, 146))
    x = 80 + 480 * ((t / SECONDS) % 1)                   # a leaf drifting by
    f.disc(x, 60 + 230 * ((t / SECONDS) % 1) + 12 * math.sin(t * 4), 5, (170, 120, 40))
    return f


def garden(t):
    f = Frame((0, 0, 0))
    f.gradient(0, 200, (90, 150, 220), (185, 215, 240))
    f.disc(540, 60, 28, (255, 236, 150))                 # sun
    for i, cx in enumerate((80, 300)):                   # clouds
        x = (cx + t * 12 * (i + 1)) % (W + 120) - 60
        f.disc(x, 70 + 20 * i, 22, (245, 248, 252))
        f.disc(x + 26, 66 + 20 * i, 26, (245, 248, 252))
        f.disc(x + 54, 72 + 20 * i, 20, (245, 248, 252))
    f.gradient(200, 160, (88, 160, 72), (52, 112, 44))  # lawn
    f.rect(0, 196, W, 10, (120, 90, 60))                 # fence
    for x in range(0, W, 40):
        f.rect(x + 10, 168, 10, 40, (140, 108, 72))
    sway = 6 * math.sin(t * 2)
    f.rect(150, 170, 18, 120, (96, 66, 40))              # tree
    f.disc(159 + sway, 150, 52, (44, 118, 52))
    f.disc(130 + sway, 175, 36, (52, 130, 58))
    f.disc(190 + sway, 172, 38, (48, 124, 56))
    for i in range(6):                                   # flower bed
        f.disc(360 + i * 40, 300, 8, ((230, 80, 90), (240, 200, 60), (200, 120, 220))[i % 3])
    return f


def car_park(t):
    f = Frame((0, 0, 0))
    f.gradient(0, 70, (150, 160, 175), (190, 195, 205))
    f.rect(0, 70, W, 290, (92, 94, 98))                  # asphalt
    for x in range(20, W, 120):                          # bays
        f.rect(x, 90, 6, 110, (225, 225, 220))
    f.rect(0, 230, W, 4, (225, 225, 220))
    for x in range(0, W, 60):                            # lane marks
        f.rect(x, 290, 30, 5, (230, 200, 60))
    f.rect(40, 120, 70, 70, (40, 80, 150))               # parked cars
    f.rect(280, 115, 72, 75, (170, 40, 40))
    f.rect(400, 122, 70, 68, (210, 210, 205))
    x = -140 + (W + 280) * ((t / SECONDS) % 1)           # a car driving through
    f.rect(x, 255, 130, 50, (30, 120, 110))
    f.rect(x + 25, 240, 75, 20, (40, 140, 128))
    f.disc(x + 28, 305, 11, (20, 20, 20))
    f.disc(x + 102, 305, 11, (20, 20, 20))
    return f


SCENES = [("cam1", front_door), ("cam2", garden), ("cam3", car_park)]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, scene in SCENES:
        out = os.path.join(OUT, name + ".mov")
        command = ["ffmpeg", "-y", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgb24",
                   "-s", "%dx%d" % (W, H), "-r", str(FPS), "-i", "-",
                   "-c:v", "libx264", "-preset", "veryslow", "-crf", "30", "-g", str(FPS * 2),
                   "-pix_fmt", "yuv420p", "-bitexact", "-map_metadata", "-1",
                   "-movflags", "+faststart", "-f", "mov", out]
        encoder = subprocess.Popen(command, stdin=subprocess.PIPE)
        for i in range(FPS * SECONDS):
            encoder.stdin.write(scene(i / FPS).data)
        encoder.stdin.close()
        if encoder.wait() != 0:
            sys.exit("ffmpeg failed on " + name)
        print(out, os.path.getsize(out))


if __name__ == "__main__":
    main()
