#!/usr/bin/env python3
"""Tests of the benchmark tools' own decisions (run by CTest as bench_tools): which X display
the start cases take, how two runs' figures are compared, and what a run's heading says."""
import importlib.machinery
import importlib.util
import os
import pathlib
import re
import socket
import subprocess
import sys
import tempfile
import threading
import types
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.dont_write_bytecode = True
import figures  # noqa: E402
import xdisplay  # noqa: E402


def load_run_all():
    loader = importlib.machinery.SourceFileLoader("run_all", str(HERE.parent / "run-all"))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("run_all", loader))
    loader.exec_module(module)
    return module


class FakeServer:
    """A listening socket at path that answers a connection setup with reply (None: never)."""

    def __init__(self, path, reply):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(str(path))
        self.listener.listen()
        self.reply = reply
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        try:
            connection, _ = self.listener.accept()
        except OSError:
            return
        with connection:
            connection.recv(12)
            if self.reply is not None:
                connection.sendall(self.reply)
            else:
                connection.recv(1)  # holds the connection until the asker gives up

    def close(self):
        self.listener.close()


class DisplayTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.sockets = pathlib.Path(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def test_only_a_server_that_answers_counts(self):
        left = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        left.bind(str(self.sockets / "X1"))  # a socket file whose server ended
        left.close()
        self.assertTrue((self.sockets / "X1").exists())
        self.assertFalse(xdisplay.answers(1, self.sockets), "a socket left behind")
        self.assertFalse(xdisplay.answers(2, self.sockets), "no socket")
        for number, reply in ((3, b"\1"), (4, b"\0"), (5, b"\2")):
            server = FakeServer(self.sockets / f"X{number}", reply + bytes(7))
            self.assertTrue(xdisplay.answers(number, self.sockets), reply)
            server.close()
        silent = FakeServer(self.sockets / "X6", None)
        self.assertFalse(xdisplay.answers(6, self.sockets, timeout=0.2), "no X reply")
        silent.close()
        wrong = FakeServer(self.sockets / "X7", b"HTTP/1.1 400\r\n")
        self.assertFalse(xdisplay.answers(7, self.sockets), "not an X server")
        wrong.close()

    def test_a_lock_counts_while_its_process_lives(self):
        ended = subprocess.Popen(["true"])
        ended.wait()
        for number, text, holder in ((1, f"{os.getpid():>10}\n", os.getpid()),
                                     (2, f"{ended.pid:>10}\n", None),
                                     (3, "garbled", None)):
            (self.sockets / f".X{number}-lock").write_text(text)
            self.assertEqual(xdisplay.lock_holder(number, self.sockets), holder, text)
        self.assertIsNone(xdisplay.lock_holder(4, self.sockets), "no lock file")


def kept(median, low, high):
    return figures.Spread.kept(median, low, high)


class AgreementTest(unittest.TestCase):
    def test_spreads_agree_when_they_share_a_value(self):
        cases = [  # (now, before, verdict)
            ((1.22, 0.94, 1.27), (1.27, 1.27, 1.32), "yes"),  # medians outside, ranges touch
            ((1.40, 1.35, 1.45), (1.42, 1.38, 1.50), "yes"),
            ((1.40, 1.35, 1.45), (3.27, 3.00, 3.50), "NO"),
            ((1.4167, 1.4167, 1.4167), (1.4159, 1.4159, 1.4159), "yes"),  # counted once
            ((1.42, 1.42, 1.42), (1.50, 1.50, 1.50), "NO"),  # 5.6 % apart, beyond 2 %
            ((1.42, 1.42, 1.42), (1.43, 1.39, 1.41), "yes"),  # one flat, within 2 % of the other
            ((1.513, 1.512, 1.516), (1.509, 1.508, 1.510), "yes"),  # narrow, 0.3 % apart
            ((1.64, 1.62, 1.65), (1.54, 1.52, 1.55), "NO"),  # narrow, 6 % apart
        ]
        for now, before, verdict in cases:
            with self.subTest(now=now, before=before):
                self.assertEqual(figures.agreement(kept(*now), kept(*before))[0], verdict)
                self.assertEqual(figures.agreement(kept(*before), kept(*now))[0], verdict)

    def test_the_decision_says_how_it_was_taken(self):
        self.assertEqual(figures.agreement(kept(1.0, 0.9, 1.1), kept(1.05, 1.0, 1.2)),
                         ("yes", "ranges overlap"))
        self.assertEqual(figures.agreement(kept(1.0, 0.9, 1.1), kept(1.0, 0.995, 1.005)),
                         ("yes", "ranges overlap"))
        self.assertEqual(figures.agreement(kept(1.0, 1.0, 1.0), kept(2.0, 2.0, 2.0)),
                         ("NO", "ranges apart"))
        self.assertEqual(figures.agreement(kept(1.0, 1.0, 1.0), kept(1.01, 1.01, 1.01)),
                         ("yes", "ranges within +-2 % (narrow spreads)"))
        self.assertEqual(figures.agreement(kept(1.0, 0.9, 1.1), figures.Spread([]))[0], "-")

    def test_rows_compare_ratios_and_absolute_rows_their_goal(self):
        run_all = load_run_all()
        limit = run_all.Goal(limit_ms=100)
        # The bare window's start moved from 113 to 161 ms: the ratios still agree.
        start_now = {"ratio": [1.27, 1.27, 1.32], "figure": [204, 200, 210]}
        start_before = {"ratio": [1.22, 0.94, 1.27], "figure": [138, 130, 145]}
        self.assertEqual(run_all.agreement(run_all.Goal(1.5), "ms", start_now, start_before),
                         ("yes", "ratios: ranges overlap"))
        # No baseline: figures apart, both well within their limit.
        fast = {"ratio": [None] * 3, "figure": [9.8, 9.0, 10.5]}
        slow = {"ratio": [None] * 3, "figure": [14.0, 12.0, 17.9]}
        self.assertEqual(run_all.agreement(limit, "ms", fast, slow),
                         ("yes", "figures: ranges apart; goal decided alike (yes)"))
        beyond = {"ratio": [None] * 3, "figure": [150, 120, 180]}
        self.assertEqual(run_all.agreement(limit, "ms", fast, beyond)[0], "NO")
        self.assertEqual(run_all.agreement(limit, "ms", fast, None)[0], "-")

    def test_an_earlier_run_that_has_not_ended_leaves_the_table_uncompared(self):
        run_all = load_run_all()
        with tempfile.TemporaryDirectory() as folder:
            kept = pathlib.Path(folder) / "figures.json"
            self.assertIsNone(run_all.read_against(kept))
            kept.write_text('{"Local files / Profile read": {}}')
            self.assertEqual(run_all.read_against(kept), {"Local files / Profile read": {}})
        self.assertIsNone(run_all.read_against(None))

    def test_indented_rows_are_kept_under_their_own_row(self):
        keys = [key for key, row in load_run_all().keyed_rows() if row[1]]
        self.assertEqual(len(keys), len(set(keys)))
        self.assertIn("Large pages / Menu behind a poll of 10,000 status lines / the longest of "
                      "them", keys)
        self.assertIn("Memory (resident, 3 s after the window shows) / Start screen", keys)


class FilterTest(unittest.TestCase):
    def test_a_program_runs_exactly_the_benchmarks_its_rows_show(self):
        run_all = load_run_all()
        named = run_all.benchmarks_of_rows()
        self.assertNotIn("startup", named)
        self.assertNotIn("instructions", named)
        # A growth row names both sizes; a row's baseline is in the same program.
        self.assertIn("BM_LoadValueCache/100000/iterations:100", named["LargeFiles"])
        self.assertIn("BM_LoadValueCache/1000000/iterations:4", named["LargeFiles"])
        self.assertIn("BM_PageDown/45000/0/iterations:300", named["PageBuild"])
        for program, names in named.items():
            pattern = re.compile(run_all.benchmark_filter(names))
            for name in names:
                with self.subTest(name=name):
                    self.assertTrue(pattern.search(name))
                    # Not a benchmark whose name only begins or ends like it.
                    self.assertFalse(pattern.search(name + "0"))
                    self.assertFalse(pattern.search("x" + name))
        page_build = re.compile(run_all.benchmark_filter(named["PageBuild"]))
        for unshown in ("BM_BuildAndShowPage/1000/iterations:4", "BM_PageDown/10000/0",
                        "BM_Refresh/10000"):
            self.assertFalse(page_build.search(unshown), unshown)

    def test_only_programs_with_rows_run(self):
        run_all = load_run_all()
        with tempfile.TemporaryDirectory() as folder:
            bench = pathlib.Path(folder) / "bench"
            bench.mkdir()
            for name in ("PageBuild", "OptionLookup"):
                (bench / f"{name}.cpp").write_text("")
            run_all.ROOT = pathlib.Path(folder)
            run_all.subprocess = types.SimpleNamespace(run=lambda *a, **k: None,
                                                       DEVNULL=None)
            self.assertEqual(run_all.build(), ["PageBuild"])


class RoundsTest(unittest.TestCase):
    def test_the_repetitions_are_shared_among_the_rounds(self):
        cases = [  # (repetitions, rounds, shares)
            (9, 3, [3, 3, 3]),
            (5, 3, [2, 2, 1]),
            (2, 3, [1, 1]),  # no round without a repetition
            (9, 1, [9]),
            (4, 0, [4]),
        ]
        shares = load_run_all().shares
        for repetitions, rounds, expected in cases:
            with self.subTest(repetitions=repetitions, rounds=rounds):
                self.assertEqual(shares(repetitions, rounds), expected)


class HeadingTest(unittest.TestCase):
    def test_the_heading_names_what_ran(self):
        run_all = load_run_all()
        load = (3.0, 2.0, 1.0)
        cases = [  # (no_start, programs, said, not said)
            (True, ["PageBuild"], "9 repetitions (in 3 rounds over the run) of 1 benchmark "
             "programs", "starts"),
            (False, [], "5 starts of each start case", "repetitions"),
            (False, ["PageBuild", "LargeFiles"], "9 repetitions (in 3 rounds over the run) of 2 "
             "benchmark programs and 5 starts of each start case", None),
        ]
        for no_start, programs, said, not_said in cases:
            args = types.SimpleNamespace(repetitions=9, rounds=3, start_runs=5,
                                         no_start=no_start)
            text = run_all.heading(args, programs, load, load)
            self.assertIn(said, text)
            if not_said:
                self.assertNotIn(not_said, text)


if __name__ == "__main__":
    unittest.main()
