"""Medians and spreads of repeated measures, shared by bench/run-all and bench/startup-run.

A figure is the median of its repetitions, printed with its spread: the range from the first
to the third quartile (the middle half of the repetitions). A ratio to a bare baseline is taken
repetition by repetition, each measure against the baseline measured beside it (in the same
iterations, or in the same turn of starts), and its median and spread are those of these
ratios: a load of the machine that weighs on both alike leaves it where it is.
"""


def quantile(values, q):
    """The q-quantile of values, interpolated between the two nearest ones."""
    ordered = sorted(values)
    if not ordered:
        return None
    at = (len(ordered) - 1) * q
    low = int(at)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (at - low)


class Spread:
    """The median of values and the range of their middle half; None for no values."""

    def __init__(self, values):
        values = [v for v in values if v is not None]
        self.count = len(values)
        self.median = quantile(values, 0.5)
        self.low = quantile(values, 0.25)
        self.high = quantile(values, 0.75)

    @classmethod
    def kept(cls, median, low, high):
        """A spread as figures.json keeps it: [median, low, high] (None: no values)."""
        spread = cls([])
        if None not in (median, low, high):
            spread.count, spread.median, spread.low, spread.high = 2, median, low, high
        return spread

    def __bool__(self):
        return self.count > 0

    def overlaps(self, other):
        """Whether the middle halves of two spreads share a value."""
        return bool(self) and bool(other) and self.low <= other.high and other.low <= self.high


# A measure of less spread than this, relative (counted once, alike in every repetition, or
# nearly so), stands for the range this far around its median when two runs are compared: the
# repetitions of one run share its process and its moment, and the runs differ by more than that
# (a start's instructions under callgrind by a few in ten thousand, a resident memory by a few
# pages).
TOLERANCE = 0.02


def agreement(now, before, tolerance=TOLERANCE):
    """Whether two runs' spreads of one measure agree: ("yes" or "NO", how it was decided).
    They agree when their middle halves share a value, or else when they do once each is
    widened to at least the relative tolerance around its median."""
    if not now or not before:
        return "-", "not in both runs"

    def meet(reach1, reach2):
        return reach1[0] <= reach2[1] and reach2[0] <= reach1[1]

    def widened(spread):
        return (min(spread.low, spread.median * (1 - tolerance)),
                max(spread.high, spread.median * (1 + tolerance)))

    if meet((now.low, now.high), (before.low, before.high)):
        return "yes", "ranges overlap"
    if meet(widened(now), widened(before)):
        return "yes", f"ranges within +-{tolerance * 100:g} % (narrow spreads)"
    return "NO", "ranges apart"


def ratios(figures, baselines):
    """Each figure divided by the baseline measured beside it (by position)."""
    return [f / b for f, b in zip(figures, baselines)
            if f is not None and b is not None and b > 0]


def verdict(spread, limit):
    """Whether a spread meets an upper limit: "yes" when all of its middle half lies within
    it, "NO" when all of it lies beyond, "near" when the limit lies inside it."""
    if not spread or limit is None:
        return ""
    if spread.high <= limit:
        return "yes"
    if spread.low > limit:
        return "NO"
    return "near"


def number(value, unit):
    """A value for the table in its unit ("ms", "MB", "%", "x", "M", "/s")."""
    if value is None:
        return "-"
    if unit == "x":
        return f"{value:.2f}x"
    if unit == "%":
        return f"{value:.2f} %"
    if unit == "M":
        return f"{value:.1f} M"
    if unit == "MB":
        return f"{value:.1f} MB"
    if unit == "/s":
        return f"{value:.2f}/s"
    return f"{value:.3g} ms" if value < 100 else f"{value:.0f} ms"


def with_spread(spread, unit):
    """"median (low-high)" in unit; "-" without values, the median alone for one value."""
    if not spread:
        return "-"
    if spread.count == 1:
        return number(spread.median, unit)
    low, high = number(spread.low, unit), number(spread.high, unit)
    # The unit once, after the range.
    suffix = {"x": "x", "%": " %", "M": " M", "MB": " MB", "ms": " ms", "/s": "/s"}.get(unit, "")
    if suffix and low.endswith(suffix) and high.endswith(suffix):
        low = low[: -len(suffix)]
    return f"{number(spread.median, unit)} ({low}-{high})"
