#!/usr/bin/env python3
"""Writes the demo's statistics samples, resources/demo/demostats1 to demostats5.

Deterministic: the same curves every run. Each set is a run of "<dpoint>" elements
(time, mean, min, max) inside "<data>", closed by "</statgroup>", of the size,
spacing, time range and range of mean values the demo controller announces.
Run from the repository root: tools/make_demo_stats.py
"""
import math
import os

# set: (points, spacing, first time, lowest mean, highest mean, first mean, kind, indent)
SETS = {
    1: (287, 900, 1368513900, 8.8, 17.12, 9.12, "temperature", "  "),
    2: (365, 3600, 1367460000, 7.84, 24.75, 8.8, "temperature", "\t"),
    3: (287, 900, 1368509400, 0.079, 1.306, None, "use", "    "),
    4: (263, 3600, 1367823600, 0.0, 1.525, None, "gain", " "),
    5: (263, 3600, 1367823600, 0.0, 3.971, None, "use", "\t\t"),
}


class Noise:
    """A small linear congruential generator: the same numbers on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return self.state / 2147483648.0 - 0.5


def raw_curve(kind, times, noise):
    values = []
    for t in times:
        hour = (t % 86400) / 3600.0
        day = t / 86400.0
        if kind == "temperature":
            # Coolest before dawn, warmest mid-afternoon, a slow warming trend.
            v = math.sin((hour - 9.0) / 24.0 * 2 * math.pi) + 0.6 * math.sin(day / 5.0)
            v += 0.05 * noise.next()
        elif kind == "gain":
            # Solar gain: nothing at night, a bell in daylight, clouds now and then.
            light = math.sin((hour - 6.0) / 15.0 * math.pi)
            v = max(0.0, light) * (0.75 + 0.25 * math.sin(day * 1.7)) * (1 + 0.2 * noise.next())
            v = max(0.0, v)
        else:
            # Household use: a base load, a morning peak and a larger evening peak.
            v = 0.1 + 0.5 * math.exp(-((hour - 7.5) ** 2) / 1.5)
            v += 1.0 * math.exp(-((hour - 18.5) ** 2) / 3.0)
            v += 0.15 * abs(noise.next())
        values.append(v)
    return values


def scaled(values, low, high):
    lo, hi = min(values), max(values)
    return [low + (v - lo) * (high - low) / (hi - lo) for v in values]


def eased_start(raw, first_mean, low, high, ease=8):
    """Starts the curve at the value that scales to first_mean and eases it into the
    curve over a few points, staying inside the range of the rest of the curve."""
    lo, hi = min(raw[ease:]), max(raw[ease:])
    start = lo + (first_mean - low) * (hi - lo) / (high - low)
    eased = list(raw)
    for n in range(ease):
        weight = n / ease
        eased[n] = min(hi, max(lo, start * (1 - weight) + raw[n] * weight))
    return eased


def make_set(number):
    points, spacing, first, low, high, first_mean, kind, indent = SETS[number]
    times = [first + n * spacing for n in range(points)]
    noise = Noise(number * 7919)
    raw = raw_curve(kind, times, noise)
    if first_mean is not None:
        raw = eased_start(raw, first_mean, low, high)
    means = scaled(raw, low, high)
    rows = []
    for n, (t, mean) in enumerate(zip(times, means)):
        if n == 0 and first_mean is not None:
            mean, spread = first_mean, 0.0
        else:
            spread = (0.4 if kind == "temperature" else 0.08 * high) * (0.5 + abs(noise.next()))
        mean = round(mean, 6)
        low_value = max(0.0, mean - spread) if kind != "temperature" else mean - spread
        high_value = mean + spread
        rows.append(
            f"{indent}<dpoint><time>{t}</time><mean>{mean:.6f}</mean>"
            f"<min>{low_value:.6f}</min><max>{high_value:.6f}</max></dpoint>\n"
        )
    return "<data>\n" + "".join(rows) + "</data>\n</statgroup>\n"


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "resources", "demo")
    os.makedirs(folder, exist_ok=True)
    for number in SETS:
        with open(os.path.join(folder, f"demostats{number}"), "w", encoding="ascii", newline="\n") as f:
            f.write(make_set(number))


if __name__ == "__main__":
    main()
