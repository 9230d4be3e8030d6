#!/usr/bin/env python3
"""punycode --jobs: on several threads, the same output, reports, line numbers and exit status
as on one, however the input arrives; standard input among NAMEs; a line that memory cannot
hold; a coprocess still answered.

usage: JobsTest.py PATH-TO-punycode [unittest arguments, e.g. a test class name]

PUNYCODE_SANITIZE, when set (the sanitizer build), skips the test that limits memory.
"""
import os
import random
import resource
import subprocess
import sys
import tempfile
import threading
import unittest

BINARY = None
DEADLINE = 120  # seconds for any one run; a hang fails the test instead of stalling CI
POO = "\U0001F4A9".encode()
UUML = "\u00FC".encode()
SANITIZED = bool(os.environ.get("PUNYCODE_SANITIZE"))


def run(*args, stdin=b""):
    done = subprocess.run([BINARY, *args], input=stdin, capture_output=True, timeout=DEADLINE)
    return done.returncode, done.stdout, done.stderr


def run_from_file(*args, stdin):
    with tempfile.TemporaryFile() as source:
        source.write(stdin)
        source.seek(0)
        done = subprocess.run([BINARY, *args], stdin=source, capture_output=True,
                              timeout=DEADLINE)
    return done.returncode, done.stdout, done.stderr


def run_trickled(*args, stdin, seed):
    """Standard input a pipe fed in pieces of random sizes, so that reads end anywhere and
    blocks are cut short whenever the input has nothing more to give."""
    rng = random.Random(seed)
    outputs = {}
    with subprocess.Popen([BINARY, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE) as process:
        readers = [threading.Thread(target=lambda name=name: outputs.update(
            {name: getattr(process, name).read()})) for name in ("stdout", "stderr")]
        for reader in readers:
            reader.start()
        position = 0
        while position < len(stdin):
            size = rng.choice((1, 7, 300, 5000, 70000, 400000))
            process.stdin.write(stdin[position:position + size])
            process.stdin.flush()
            position += size
        process.stdin.close()
        for reader in readers:
            reader.join(DEADLINE)
        return process.wait(timeout=DEADLINE), outputs["stdout"], outputs["stderr"]


def mixed_lines(count, seed):
    """Lines of every kind the command meets: good names, names in error, bad UTF-8, zero
    bytes, Punycode text good and bad, empty lines, CR LF endings, and lines of a few KiB
    that a small --max-line streams through."""
    rng = random.Random(seed)
    kinds = [lambda: b"b" + UUML + b"cher%d.de" % rng.randrange(1000),
             lambda: b"example%d.com" % rng.randrange(1000),
             lambda: POO + b".la",
             lambda: b"xn--bcher-kva.de",
             lambda: b"xn--99999999999.de",  # P4 towards Unicode
             lambda: "\u05D0a.example".encode(),  # breaks the Bidi rule
             lambda: b"\xFF\xFE" + b"x" * rng.randrange(3),
             lambda: b"a\x00b." + UUML,
             lambda: b"bcher-kva",
             lambda: b"",
             lambda: "\u0436".encode() * rng.randrange(1500, 3000),  # past --max-line=4K
             lambda: b"\r"]
    weights = [30, 30, 10, 10, 4, 4, 4, 2, 5, 3, 1, 1]
    lines = []
    for _ in range(count):
        line = rng.choices(kinds, weights)[0]()
        lines.append(line + rng.choice((b"\n", b"\n", b"\n", b"\r\n")))
    return b"".join(lines)


class TestSameAsOneThread(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # About 3 MB: a dozen blocks; the last line without its ending.
        cls.stdin = mixed_lines(120000, seed=22) + b"last." + UUML + b"\r"

    def test_every_mode_gives_the_output_and_reports_of_one_thread(self):
        for mode in (["-a"], ["-u"], ["-e"], ["-d"], ["--raw", "-a"], ["--raw", "-u"],
                     ["--strict", "-a"], ["--display"], ["--display", "--explain"],
                     ["--skeleton"], ["--url"], ["--email"], ["--idna2008"],
                     ["--register", "-u"]):
            args = [*mode, "--max-line=4K"]
            want = run_from_file(*args, "-j", "1", stdin=self.stdin)
            self.assertEqual(want[0], 1)
            self.assertGreater(want[2].count(b"\n"), 1000)
            for jobs in ("2", "3", "0"):
                with self.subTest(mode=mode, jobs=jobs):
                    got = run_from_file(*args, "--jobs", jobs, stdin=self.stdin)
                    self.assertEqual(got[0], want[0])
                    self.assertEqual(got[2], want[2])  # compared first: the shorter diff
                    self.assertEqual(got[1], want[1])

    def test_however_the_input_arrives(self):
        want = run_from_file("--max-line=4K", stdin=self.stdin)
        for seed in range(3):
            with self.subTest(seed=seed):
                self.assertEqual(run_trickled("--max-line=4K", "-j", "4", stdin=self.stdin,
                                              seed=seed), want)

    def test_lines_longer_than_a_block_are_held_whole_or_streamed_by_the_limit(self):
        long_line = UUML * (600 << 10)  # 1.2 MB, past a block
        stdin = b"a." + UUML + b"\n" + long_line + b"\n\xC3\n" + long_line + b"x\n" + UUML
        for limit in ("16M", "1M"):
            with self.subTest(limit=limit):
                self.assertEqual(run_from_file("-j", "3", "--max-line", limit, stdin=stdin),
                                 run_from_file("--max-line", limit, stdin=stdin))
        code, out, err = run_from_file("-j", "3", stdin=stdin)
        self.assertEqual(err, b"punycode: line 3, byte 1: not valid UTF-8\n")
        self.assertEqual(out.count(b"\n"), 4)

    def test_names_and_standard_input_keep_their_numbers(self):
        stdin = b"\n".join([b"ok.de"] * 50000 + [b"\xFF", UUML]) + b"\n"
        self.assertEqual(run("-j", "4", b"\xC3", "-", "x", "-", stdin=stdin),
                         run(b"\xC3", "-", "x", "-", stdin=stdin))
        code, out, err = run("-j", "4", b"\xC3", "-", stdin=stdin)
        self.assertEqual(err, b"punycode: name 1, byte 1: not valid UTF-8\n"
                              b"punycode: line 50001, byte 1: not valid UTF-8\n")
        self.assertTrue(out.endswith(b"\xFF\nxn--tda\n"))

    def test_explanations_alone_do_not_fail(self):
        # A Cyrillic letter among Latin ones keeps its "xn--" form, and --explain says why.
        stdin = ("\u0430pple.com\n" * 20000).encode()
        want = run_from_file("--display", "--explain", stdin=stdin)
        self.assertEqual((want[0], want[2].count(b"\n")), (0, 20000))
        self.assertEqual(run_from_file("--display", "--explain", "-j", "3", stdin=stdin), want)

    def test_empty_and_tiny_inputs(self):
        for stdin in (b"", b"\n", b"\r", b"\r\n", UUML, b"\xFF\r\n\xFF"):
            with self.subTest(stdin=stdin):
                self.assertEqual(run("-j", "8", stdin=stdin), run(stdin=stdin))

    def test_an_output_that_fails_is_reported_once(self):
        with open("/dev/full", "wb") as full:
            done = subprocess.run([BINARY, "-j", "4"], input=b"b\xC3\xBCcher.de\n" * 500000,
                                  stdout=full, stderr=subprocess.PIPE, timeout=DEADLINE)
        self.assertEqual((done.returncode, done.stderr),
                         (1, b"punycode: cannot write output: No space left on device\n"))


def run_limited(*args, stdin, limit):
    """As run, with the address space capped at limit bytes."""
    def cap():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    done = subprocess.run([BINARY, *args], input=stdin, capture_output=True, timeout=DEADLINE,
                          preexec_fn=cap)
    return done.returncode, done.stdout, done.stderr


def idle_peak(*args):
    """The address-space peak of the command waiting for its second line."""
    with subprocess.Popen([BINARY, *args], stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE) as process:
        process.stdin.write(b"x\n")
        process.stdin.flush()
        process.stdout.readline()
        with open("/proc/%d/status" % process.pid) as status:
            peak = [int(line.split()[1]) * 1024 for line in status if line.startswith("VmPeak")]
        process.stdin.close()
        process.wait(timeout=DEADLINE)
    return peak[0]


@unittest.skipIf(SANITIZED, "an address-sanitized program reserves terabytes of address space")
class TestMemory(unittest.TestCase):
    def test_a_line_that_memory_cannot_hold_is_copied_and_nothing_else_is_lost(self):
        # The idle peak of two threads holds their stacks and their malloc arenas.
        idle = idle_peak("-j", "2")
        size = 8 << 20
        line = "\u0436".encode() * (size // 2)
        before = [UUML + b".n%d" % j for j in range(20000)]
        stdin = b"\n".join(before + [line, b"b" + UUML + b"cher"]) + b"\n"
        want_before = run("-j", "2", stdin=b"\n".join(before) + b"\n")[1]
        want = want_before + line + b"\nxn--bcher-kva\n"
        for share in (2, 0.5):
            with self.subTest(share=share):
                self.assertEqual(run_limited("-j", "2", stdin=stdin, limit=idle + int(share * size)),
                                 (1, want, b"punycode: line 20001: too long to convert\n"))


class TestInteractive(unittest.TestCase):
    def test_a_coprocess_gets_each_answer_before_it_sends_the_next_line(self):
        for args in (["-j", "4"], ["-j", "4", "--line-buffered"]):
            with self.subTest(args=args):
                self.converse(args)

    def converse(self, args):
        with subprocess.Popen([BINARY, *args], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE) as process:
            try:
                for name, answer in ((b"b" + UUML + b"cher.de", b"xn--bcher-kva.de"),
                                     (b"\xFF", b"\xFF"), (UUML, b"xn--tda")):
                    process.stdin.write(name + b"\n")
                    process.stdin.flush()
                    # readline blocks: a command that held the answer back would hang here,
                    # and the test's deadline would fail it.
                    self.assertEqual(process.stdout.readline(), answer + b"\n")
                process.stdin.close()
                self.assertEqual(process.wait(timeout=DEADLINE), 1)
                self.assertEqual(process.stderr.read(),
                                 b"punycode: line 2, byte 1: not valid UTF-8\n")
            except BaseException:
                process.kill()
                raise


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
